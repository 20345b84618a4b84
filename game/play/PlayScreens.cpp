/*
 * Connects the level controller to the real play screen and the game's procedures.
 * InstallPlayScreens fills in hooks for GamePlayManager and, in the other direction, gives
 * ProcedureGamePlay the functions that drive the manager.
 */
#include "game/play/PlayScreens.h"

#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"

namespace Marigold {

// Overwrites three of the hooks passed in and keeps the others as the caller set them.
void InstallPlayScreens(GamePlayManager::Hooks hooks) {
  hooks.openGameView = []() -> IGameScreen* {
    auto* ui = Loom::App::UI();
    return ui ? ui->OpenSync<GameView>() : nullptr;
  };
  hooks.closeGameView = [](std::function<void()> callback) {
    // Without a UI there is nothing to close, but the callback still runs so that the caller's
    // sequence goes on.
    if (auto* ui = Loom::App::UI()) ui->Close<GameView>(std::move(callback), true);
    else if (callback) callback();
  };
  hooks.goHome = [] { Loom::App::ChangeProcedure<ProcedureMainPlay>(); };
  GamePlayManager::Instance().SetHooks(std::move(hooks));

  auto& level = ProcedureGamePlay::Level();
  level.initialize = [] { GamePlayManager::Instance().Initialize(); };
  level.startGame = [](const LevelConfigPtr& row) { GamePlayManager::Instance().StartGame(row); };
  level.startGameByIndex = [](int levelIdx) { GamePlayManager::Instance().StartGame(levelIdx); };
  level.dispose = [](std::function<void()> onDisposed) { GamePlayManager::Instance().Dispose(std::move(onDisposed)); };
}

}  // namespace Marigold
