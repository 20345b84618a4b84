#pragma once
// The game's first procedure, entered once by Root: keeps the screen awake, installs the button
// feedback (click sound, light haptic), starts the home music unless it is muted, loads the level
// catalogue, sets the language and hands over to the first level (a new player) or to the home
// screen; last it removes the start-up splash.
#include "framework/core/App.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Task.h"

namespace Marigold {

class ProcedureGameEntry : public Loom::FsmState<Loom::App> {
 public:
  static constexpr const char* kSplashPath = "UIRoot/Splash";
  static constexpr const char* kClickStartEvent = "qv_clickstart";

  void OnEnter(const Loom::ObjectArray& args) override;
  Engine::Task<void> StartUpGameLogic();
  Engine::Task<void> LoadConfig();

  // The feedback of every wired button.
  static void OnButtonClick(Loom::Utility::BtnSoundType sound, Loom::Utility::BtnVibrationType vibration);

 private:
  static void InstallButtonFeedback();
  static void EnterFirstProcedure();
  static void DestroySplash();
};

}  // namespace Marigold
