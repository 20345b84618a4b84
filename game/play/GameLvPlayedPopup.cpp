/*
 * Fills the replay popup for one level and sends the player back into that level. CreateLogic
 * keeps the level from the open arguments; Start then loads its picture and compares its saved
 * patch lists to choose the visible start button. Both start buttons lead to OnStart, which hands
 * the level to the game flow and closes the popup. The hard-level popup adds a sound when it is
 * entered.
 */
#include "game/play/GameLvPlayedPopup.h"

#include <any>

#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/AudioExtension.h"
#include "game/data/GameFlow.h"
#include "game/data/GameplayParam.h"
#include "game/play/LevelSprites.h"
#include "game/play/HistoryData.h"
#include "platform/core/Node.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace Marigold {

using Loom::App;

std::unique_ptr<Loom::BaseLogic> GameLvPlayedPopup::CreateLogic(const Loom::ObjectArray& args) {
  // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
  // argument leaves the level unset and Start and OnStart return early.
  if (!args.empty())
    if (const auto* level = std::any_cast<LevelConfigPtr>(&args[0])) _levelConfigData = *level;
  return nullptr;
}

void GameLvPlayedPopup::ScriptGenerator() {
  img_base = Engine::Ref<Engine::Image>(FindChildComponent<Engine::Image>("root/img_base"));
  btn_continue = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_continue"));
  btn_continue_1 = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_continue_1"));
  btn_close = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_close"));
}

void GameLvPlayedPopup::Start() {
  TranslatedView::Start();
  if (!_levelConfigData) return;
  if (auto* res = App::Res(); res && img_base) {
    auto sprite = res->LoadAsset<Engine::Sprite>(LevelSprites::BasePicturePath(_levelConfigData->assetId), ResTag,
                                                 _levelConfigData->GetLevelPackage());
    if (sprite) {
      img_base->SetSprite(sprite);
      // Takes its size from the sprite, so it has to follow SetSprite.
      img_base->SetNativeSize();
    }
  }
  HistoryPtr history = HistoryManager::Instance().LoadHistoryData(*_levelConfigData);
  // Without saved progress neither button is switched, and both keep the state the prefab gave
  // them.
  if (!history) return;
  // With 12 patches in the level, 12 removed shows btn_continue, while 7 removed shows
  // btn_continue_1.
  const bool complete = history->allPatchList.size() == history->removedPatchList.size();
  if (btn_continue) btn_continue->Owner().SetActive(complete);
  if (btn_continue_1) btn_continue_1->Owner().SetActive(!complete);
}

void GameLvPlayedPopup::AddEvent() {
  using Loom::Utility::UIButton;
  UIButton::AddButtonListener(btn_continue.Get(), [this] { OnStart(); });
  UIButton::AddButtonListener(btn_continue_1.Get(), [this] { OnStart(); });
  CloseOnClick(btn_close.Get());
}

void GameLvPlayedPopup::OnStart() {
  if (!_levelConfigData) return;
  GameplayParam param;
  param.isCheckMode = false;
  param.levelConfig = _levelConfigData;
  param.levelIdx = _levelConfigData->levelIdx;
  GoToLevel(param);
  // Closing comes last, so no member of the popup is used after it.
  App::UI()->Close<GameLvPlayedPopup>();
}

void GameHardStartPopup::OnEnter() {
  UIView::OnEnter();
  AudioExtension::PlayEffect(App::Audio(), Sound);
}

}  // namespace Marigold
