#include "game/flow/GameScreens.h"

#include <any>
#include <utility>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/home/LoadingView.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"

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

void GameScreens::OpenGameFailedPopup() { Loom::LogKit::W("GameScreens: the out-of-hearts popup is not built"); }

void GameScreens::OpenToastPopup(const std::string& text) { Loom::LogKit::W("GameScreens: toast: " + text); }

bool GameScreens::IsGuideComplete() { return true; }

void GameScreens::EnterHome(const Loom::ObjectArray& args) { App::ChangeProcedure<ProcedureMainPlay>(args); }

void GameScreens::EnterLevel(const GameplayParam& param) { App::ChangeProcedure<ProcedureGamePlay>({std::any(param)}); }

void InstallGameScreens() {
  static GameScreens screens;
  GamePlayManager::Instance().SetScreens(&screens);
  IGameFlow::Install(&screens);
}

}  // namespace Marigold
