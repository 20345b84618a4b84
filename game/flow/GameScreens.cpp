#include "game/flow/GameScreens.h"

#include <any>
#include <utility>

#include "features/common/ToastUI.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/OffsetAnimationComp.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/home/LoadingPopup.h"
#include "game/home/LoadingView.h"
#include "game/home/LoginView.h"
#include "game/home/SmallPopups.h"
#include "game/play/GameFailedPopup.h"
#include "game/play/GameLvPlayedPopup.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/protocol/NetManager.h"
#include "services/ads/AdManager.h"
#include "game/tools/CheatManager.h"

namespace Marigold {

using Loom::App;

void GameScreens::OpenLoadingView() {
  if (auto* ui = App::UI()) ui->OpenSync<LoadingView>();
}

void GameScreens::SetLoadingProgress(float progress) {
  if (auto* view = App::UI() ? App::UI()->GetUI<LoadingView>() : nullptr) view->SetProgress(progress);
}

void GameScreens::CloseLoadingView() {
  if (auto* ui = App::UI()) ui->Close<LoadingView>();
}

IGameScreen* GameScreens::OpenGameView() {
  auto* ui = App::UI();
  return ui ? ui->OpenSync<GameView>() : nullptr;
}

void GameScreens::CloseGameView(std::function<void()> callback) {
  if (auto* ui = App::UI())
    ui->Close<GameView>(std::move(callback), true);
  else if (callback)
    callback();
}

void GameScreens::OpenGameFailedPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<GameFailedPopup>();
}

void GameScreens::OpenToastPopup(const std::string& text) {
  if (auto* ui = App::UI()) ui->OpenSync<ToastPopup>({std::any(text)});
}

// The result screen and the settings panel open here once they are built.
void GameScreens::OpenGameSuccessView() { Loom::LogKit::W("GameScreens: the result screen is not built"); }

void GameScreens::OpenGameHardStartPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<GameHardStartPopup>();
}

void GameScreens::OpenGameHardEndPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<GameHardEndPopup>();
}

void GameScreens::OpenSettingView(bool fromLevel) {
  Loom::LogKit::W(std::string("GameScreens: the settings panel is not built (from a level: ") +
                  (fromLevel ? "true" : "false") + ")");
}

// The first-level guide answers these once it is built; until then no level is guided.
bool GameScreens::IsGuideComplete() { return true; }

bool GameScreens::IsTutorialLevel() { return false; }

void GameScreens::TryTriggerTutorial() {}

bool GameScreens::IsCanSelectPatchItemCell() { return true; }

bool GameScreens::IsQuickPatch() { return CheatManager::Instance().IsQuickPatch(); }

bool GameScreens::IsShowRaycastArea() { return CheatManager::Instance().IsShowRaycastArea(); }

void GameScreens::EnterHome(const Loom::ObjectArray& args) { App::ChangeProcedure<ProcedureMainPlay>(args); }

void GameScreens::EnterLevel(const GameplayParam& param) { App::ChangeProcedure<ProcedureGamePlay>({std::any(param)}); }

void InstallGameScreens() {
  static GameScreens screens;
  RevadadIvi::Common::ToastUI::RegisterComponentType();
  OffsetAnimationComp::RegisterComponentType();
  AdManager::SetWaitView(std::make_shared<LoadingPopupWaitView>());
  NetManager::SetLoginViewOpener([] {
    if (auto* ui = App::UI()) ui->OpenSync<LoginView>();
  });
  GamePlayManager::Instance().SetScreens(&screens);
  IGameFlow::Install(&screens);
}

}  // namespace Marigold
