#pragma once
// One level. Element 0 of the argument array is a GameplayParam; its check-mode flag goes into the
// procedure data ("is_checkmode") for the views. Entering starts the level (or goes home when the
// param names none); leaving closes the level's overlays and disposes the level, and the switch
// completes when the level has been disposed.
#include <functional>

#include "framework/core/App.h"
#include "game/data/GameplayParam.h"

namespace Marigold {

class ProcedureGamePlay : public Loom::FsmState<Loom::App> {
 public:
  // Seam: the level manager and the level's overlay views are not built yet. Until they are, the
  // level is driven through these hooks; an unset hook does nothing (dispose: completes at once).
  struct LevelHooks {
    std::function<void()> initialize;                                // GamePlayManager::Initialize
    std::function<void(const LevelConfigPtr&)> startGame;            // GamePlayManager::StartGame(row)
    std::function<void(int levelIdx)> startGameByIndex;              // GamePlayManager::StartGame(levelIdx)
    std::function<void(std::function<void()> onDisposed)> dispose;   // GamePlayManager::Dispose(callback)
    // UIKit::Close<SettingView> (animated), Close<GameSuccessView> (immediately),
    // Close<HintsPopup> (animated), in this order.
    std::function<void()> closeOverlays;
  };
  static LevelHooks& Level();

  void OnEnter(const Loom::ObjectArray& args) override;
  void OnLeave(std::function<void()> callback) override;
  void EnterScene(const GameplayParam& param);

  // Element 0 as a GameplayParam; a missing or mistyped one is logged and read as "no level".
  static GameplayParam ReadParam(const Loom::ObjectArray& args);

 private:
  static void PlayLevelMusic();
};

}  // namespace Marigold
