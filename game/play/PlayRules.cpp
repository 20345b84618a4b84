/*
 * Changes the hint stock through PlayerDataManager and the hearts through GamePlayManager. Nothing
 * is cached here: each rule reads the current number, computes the new one and writes it back, so
 * screens see the change the next time they ask.
 */
#include "game/play/PlayRules.h"

#include <algorithm>
#include <string>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/HistoryData.h"
#include "services/common/GameDefine.h"

namespace Marigold {

namespace {

PlayerDataManager& Player() { return PlayerDataManager::Instance(); }

}  // namespace

int PlayRules::Hints() { return Player().HintsNumber(); }

bool PlayRules::CanUseHint() { return Hints() > 0 || GameGuideManager::IsTutorialLevel(); }

void PlayRules::UseHint() {
  if (GameGuideManager::IsTutorialLevel()) return;
  // The stock is written before the event goes out, so a listener that reads it finds the reduced
  // number. Nothing here checks for an empty stock; ask CanUseHint first.
  Player().SetHintsNumber(Hints() - 1);
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent<std::string>(Third::GameDefine::Event::EventUseItem, "hint");
  GamePlayManager& manager = GamePlayManager::Instance();
  GamePlayModel* model = manager.GetGamePlayModel();
  // The spend is reported even without a running level, then with a null level.
  manager.Services().SpendVirtualCurrency(model ? model->GetLevelData().get() : nullptr);
}

void PlayRules::GrantHints(int count) { Player().SetHintsNumber(Hints() + count); }

void PlayRules::ClaimHints(int claimed, int gained) {
  // With 3 unclaimed and 5 claimed the rest is 0, while `gained` is added in full.
  Player().SetUnclaimedHintsNumber(std::max(0, Player().UnclaimedHintsNumber() - claimed));
  GrantHints(gained);
}

int PlayRules::ClaimAllUnclaimedHints() {
  // Read before the reset below, since the count is needed for both the grant and the result.
  const int unclaimed = Player().UnclaimedHintsNumber();
  GrantHints(unclaimed);
  Player().SetUnclaimedHintsNumber(0);
  return unclaimed;
}

void PlayRules::CreditUnclaimedHints(int count) { SetUnclaimedHints(Player().UnclaimedHintsNumber() + count); }

void PlayRules::SetHints(int count) { Player().SetHintsNumber(count); }

void PlayRules::SetUnclaimedHints(int count) { Player().SetUnclaimedHintsNumber(count); }

int PlayRules::MaxHearts() { return HistoryManager::MaxHp(); }

void PlayRules::LoseHeart() {
  GamePlayManager& manager = GamePlayManager::Instance();
  manager.AddHp(-1);
  if (GamePlayModel* model = manager.GetGamePlayModel()) model->ResetComboNumber();
}

// Added to the hearts left and held to the maximum by the level's history.
void PlayRules::Revive() { GamePlayManager::Instance().AddHp(MaxHearts()); }

}  // namespace Marigold
