#pragma once
// One level. Element 0 of the argument array is a GameplayParam; its check-mode flag goes into the
// procedure data ("is_checkmode") for the views. Entering initialises the level manager and starts
// the level (or goes home when the param names none); leaving closes the level's overlays and
// disposes the level, and the switch completes when the play screen has closed.
#include <functional>

#include "framework/core/App.h"
#include "game/data/GameplayParam.h"

namespace Marigold {

class ProcedureGamePlay : public Loom::FsmState<Loom::App> {
 public:
  void OnEnter(const Loom::ObjectArray& args) override;
  void OnLeave(std::function<void()> callback) override;
  void EnterScene(const GameplayParam& param);

  // Element 0 as a GameplayParam; a missing or mistyped one is logged and read as "no level".
  static GameplayParam ReadParam(const Loom::ObjectArray& args);

 private:
  static void PlayLevelMusic();
  static void CloseLevelOverlays();
};

}  // namespace Marigold
