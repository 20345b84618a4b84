#pragma once
// The game's first procedure, entered once by Root: keeps the screen awake, installs the button
// feedback (click sound, light haptic), starts the home music unless it is muted, loads the level
// catalogue, sets the language and hands over to the first level (a new player) or to the home
// screen; last it removes the start-up splash. While the catalogue takes longer than a moment the
// loading view shows; when the player's generation cannot be had (the download has a deadline) a
// cached or the built-in catalogue is used, and when none can, the network message shows and the
// load is tried again.
#include <memory>

#include "framework/core/App.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Task.h"

namespace Marigold {

class ProcedureGameEntry : public Loom::FsmState<Loom::App> {
 public:
  static constexpr const char* kSplashPath = "UIRoot/Splash";
  static constexpr const char* kClickStartEvent = "qv_clickstart";
  static constexpr double kLoadingViewDelaySeconds = 0.5;
  static constexpr double kCatalogueRetrySeconds = 5;
  static constexpr int kCatalogueRetries = 1;

  void OnEnter(const Loom::ObjectArray& args) override;
  Engine::Task<void> StartUpGameLogic();
  Engine::Task<void> LoadConfig();

  // The feedback of every wired button.
  static void OnButtonClick(Loom::Utility::BtnSoundType sound, Loom::Utility::BtnVibrationType vibration);

 private:
  struct CatalogueWait {
    bool waiting = true;
    bool shown = false;
  };
  static Engine::Task<bool> LoadAnyCatalogue();
  static Engine::Task<void> ShowLoadingViewWhileWaiting(std::shared_ptr<CatalogueWait> wait);
  static void InstallButtonFeedback();
  static void EnterFirstProcedure();
  static void PrepareLevelScreens();
  static void DestroySplash();
};

}  // namespace Marigold
