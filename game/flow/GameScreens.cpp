/*
 * Carries out what the rest of the game asks of its screens: opening and closing views and popups,
 * changing procedure, showing toasts and finding a level's place in check mode. InstallGameScreens
 * hands one shared object to the managers, popups and flow interfaces, which then need not know
 * the concrete views. Calls that go to App::UI() open nothing while there is no UI. The check mode
 * cursor lives in GameCheckModel, not here.
 */
#include "game/flow/GameScreens.h"

#include <any>
#include <utility>

#include "features/common/Toast.h"
#include "features/common/ToastUI.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/Define.h"
#include "game/data/OffsetAnimationComp.h"
#include "game/flow/ProcedureCheckMode.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/flow/ProcedureRoom.h"
#include "game/home/LoadingPopup.h"
#include "game/home/LoadingView.h"
#include "game/home/LoginView.h"
#include "game/home/SettingView.h"
#include "game/home/RatingPopups.h"
#include "game/home/SmallPopups.h"
#include "game/play/GameCollectHintsPopup.h"
#include "game/play/GameFailedPopup.h"
#include "game/play/GameLvPlayedPopup.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/protocol/NetManager.h"
#include "game/tools/CheatManager.h"
#include "game/tools/CheckModeComp.h"
#include "game/tools/GameCheckModel.h"
#include "game/tools/CheatView.h"
#include "services/ads/AdManager.h"

namespace Marigold {

using Loom::App;

void GameScreens::OpenLoadingView() {
  if (auto* ui = App::UI()) ui->OpenSync<LoadingView>();
}

void GameScreens::SetLoadingProgress(float progress) {
  // Progress is dropped when no loading view is found; this call does not open one.
  if (auto* view = App::UI() ? App::UI()->GetUI<LoadingView>() : nullptr) view->SetProgress(progress);
}

void GameScreens::CloseLoadingView() {
  if (auto* ui = App::UI()) ui->Close<LoadingView>();
}

IGameScreen* GameScreens::OpenGameView() {
  auto* ui = App::UI();
  // Null without a UI, so the caller has to check the result.
  return ui ? ui->OpenSync<GameView>() : nullptr;
}

void GameScreens::CloseGameView(std::function<void()> callback) {
  // Without a UI there is nothing to close, so the callback runs at once; otherwise a flow waiting
  // for it would never continue.
  if (auto* ui = App::UI())
    ui->Close<GameView>(std::move(callback), true);
  else if (callback)
    callback();
}

void GameScreens::OpenGameFailedPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<GameFailedPopup>();
}

void GameScreens::OpenToastPopup(const std::string& text) {
  // The text is copied into the std::any as a std::string, so it must be read back as exactly that
  // type.
  if (auto* ui = App::UI()) ui->OpenSync<ToastPopup>({std::any(text)});
}

void GameScreens::OpenGameSuccessView() {
  if (auto* ui = App::UI()) ui->OpenSync<GameSuccessView>();
}

void GameScreens::OpenGameHardStartPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<GameHardStartPopup>();
}

void GameScreens::OpenGameHardEndPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<GameHardEndPopup>();
}

void GameScreens::OpenSettingView(bool fromLevel) {
  if (auto* ui = App::UI()) ui->OpenSync<SettingView>({std::any(fromLevel)});
}

bool GameScreens::IsQuickPatch() { return CheatManager::Instance().IsQuickPatch(); }

bool GameScreens::IsShowRaycastArea() { return CheatManager::Instance().IsShowRaycastArea(); }
bool GameScreens::ShowRate() { return RateModel::Instance().ShowRate() != RateType::None; }

bool GameScreens::IsRatePromptOpen() const {
  auto* ui = App::UI();
  return ui && (ui->GetUI<RatingUsPopup>() || ui->GetUI<RatingUsLowScorePopup>() || ui->GetUI<GoodThanksPopup>() ||
                ui->GetUI<ScorePopup>());
}

void GameScreens::OpenRatingUsPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<RatingUsPopup>();
}

void GameScreens::OpenHintsPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<HintsPopup>();
}

void GameScreens::ShowCheckModePanel(Engine::Node* panel, const LevelConfigData& level) {
  // The panel gets its own copy of the level, so it does not depend on how long the caller's
  // object lives.
  if (panel) CheckModeComp::Attach(*panel, std::make_shared<LevelConfigData>(level));
}

// The cursor goes on the entry after the reviewed level (the chosen one when the model names
// one): past the end after the last entry, so that the next button never replays it.
CheckModePlace GameScreens::LocateCheckModeLevel(const LevelConfigData& played) {
  auto& model = GameCheckModel::Instance();
  const auto& list = model.GetCurLevelCfgList();
  // Gives the one-based position of the last entry with this id, or 0 when there is none: in a
  // list A, B, A the id A gives 3 and C gives 0.
  auto lastPlace = [&list](const std::string& assetId) {
    int position = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->assetId == assetId) position = static_cast<int>(i) + 1;
    return position;
  };
  CheckModePlace place{.position = lastPlace(played.assetId), .count = static_cast<int>(list.size())};
  // A one-based position doubles as the zero-based index of the following entry: with three
  // entries and the second one played, position 2 makes curIdx 2, the third entry. After the third
  // it is 3, equal to count; an id not in the list gives 0, the first entry.
  model.curIdx = model.curCfg ? lastPlace(model.curCfg->assetId) : place.position;
  place.cursor = model.curIdx;
  return place;
}

LevelConfigPtr GameScreens::NextCheckModeLevel() { return GameCheckModel::Instance().GetNextLevelCfg(); }

void GameScreens::EnterHome(const Loom::ObjectArray& args) { App::ChangeProcedure<ProcedureMainPlay>(args); }

void GameScreens::EnterLevel(const GameplayParam& param) { App::ChangeProcedure<ProcedureGamePlay>({std::any(param)}); }

void GameScreens::EnterRoom() { App::ChangeProcedure<ProcedureRoom>(); }

// The empty braces can only match the overload that takes arguments, so this does not call itself.
void GameScreens::EnterCheckMode() { EnterCheckMode({}); }

void GameScreens::EnterCheckMode(const Loom::ObjectArray& args) { App::ChangeProcedure<ProcedureCheckMode>(args); }

void GameScreens::OpenCollectHintsPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<GameCollectHintsPopup>();
}

void GameScreens::OpenCollectHintsNofullPopup() {
  // Opened asynchronously and not awaited, so the popup may not be there yet when this returns.
  if (auto* ui = App::UI()) ui->OpenAsync<GameCollectHintsNofullPopup>().Forget();
}

void GameScreens::OpenLvPlayedPopup(const LevelConfigPtr& level) {
  if (auto* ui = App::UI()) ui->OpenSync<GameLvPlayedPopup>({std::any(level)});
}

void GameScreens::OpenCheatView() { CheatView::Open(); }

void GameScreens::ShowToast(const std::string& text, float duration, HomeToastPosition position) {
  using RevadadIvi::Common::ToastPosition;
  // Any position other than MiddleCenter is shown at the bottom.
  RevadadIvi::Common::Toast::Show(
      text, duration, RevadadIvi::Common::ToastColor::Black,
      position == HomeToastPosition::MiddleCenter ? ToastPosition::MiddleCenter : ToastPosition::BottomCenter);
}

bool GameScreens::IsGameSuccessViewOpen() { return App::UI() && App::UI()->GetUI<GameSuccessView>(); }

void GameScreens::OpenLoginView() {
  if (auto* ui = App::UI()) ui->OpenSync<LoginView>();
}

void GameScreens::ShowToolToast(const std::string& text) {
  using namespace RevadadIvi::Common;
  Toast::Show(text, ToastColor::Black, ToastPosition::MiddleCenter);
}

void InstallGameScreens() {
  // Most installers below receive a plain pointer to this object, so it is static to outlive the
  // call; calling again hands out the same object.
  static GameScreens screens;
  RevadadIvi::Common::ToastUI::RegisterComponentType();
  OffsetAnimationComp::RegisterComponentType();
  // The wait view is handed over as a shared pointer, so it needs no static of its own.
  AdManager::SetWaitView(std::make_shared<LoadingPopupWaitView>());
  NetManager::SetScreens(&screens);
  ToolToast::Install(&screens);
  GamePlayManager::Instance().SetScreens(&screens);
  IGameFlow::Install(&screens);
  IHomeScreens::Install(&screens);
  GameSuccessView::SetScreens(&screens);
  RateModel::SetRatingPopups(&screens);
}

}  // namespace Marigold
