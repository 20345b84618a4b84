// The game executable: parses flags, boots the engine and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"
#include "features/slidergame/SliderGameMgr.h"
#include "game/flow/Root.h"
#include "game/flow/RatingServices.h"
#include "game/flow/GameScreens.h"
#include "services/ads/ADConfig.h"
#include "services/analytics/CustomeEventMgr.h"
#include "services/hub/ThirdSDK.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/ProcedureLauncher.h"
#include "framework/net/HttpKit.h"
#include "framework/net/MailKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/UiSystem.h"

namespace {

int Run(const Options& options) {
  if (!options.dataDir.empty()) Engine::Paths::SetPersistentDataPath(options.dataDir);
  if (options.log) Engine::SetLogLevel(Engine::LogLevel::Info);
  if (options.offscreen) {
    // No window and no sound device: SDL's dummy drivers (unless the caller chose others).
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  Engine::Runtime runtime({.virtualClock = options.offscreen});
  Engine::Display display({.offscreen = options.offscreen, .width = options.width, .height = options.height});
  Engine::RegisterRenderDecoders();
  Loom::RegisterUiComponents();  // the engine's UI components and the framework's
  Engine::UiSystem ui(&display);
  Engine::AudioSystem::Open();

  // The framework's kits and the component types that templates name.
  Loom::App::RegisterComponentType();
  Marigold::Root::RegisterComponentTypes();
  // The game's services that live beside the root's library join its start-up order here.
  Third::CustomeEventMgr::Register();
  Marigold::InstallRatingServices();
  Marigold::InstallGameScreens();
  auto& pending = Marigold::Root::Pending();
  pending.registerAdConfig = [] { Third::ThirdSDK::RegisterRemoteConfig<Bramble::ADConfig>(); };
  pending.sliderGameMgr = [] { RevadadIvi::SliderGame::SliderGameMgr::Instance().Initialize(); };
  Loom::ProcedureLauncher::InstallInApp();
  Loom::UIKit::InstallInApp();
  Loom::HttpKit::InstallInApp();
  Loom::LingoKit::InstallInApp();
  Loom::MailKit::InstallInApp();
  if (options.log) Loom::App::SetStartUpLogger(std::make_shared<Loom::ConsoleLogger>());
  // The application object: creates the kits and enters the launcher, which loads the root template.
  Engine::NodePtr app = Engine::Node::Create("App");
  app->AddComponent<Loom::App>("Marigold");

  if (options.frames >= 0) {
    for (int i = 0; i < options.frames && !runtime.QuitRequested(); ++i) {
      if (i + 1 == options.frames && !options.screenshot.empty()) display.RequestScreenshot(options.screenshot);
      runtime.Step(1);
    }
  } else {
    runtime.Run();
  }
  Engine::Prefs::Save();
  Engine::AudioSystem::Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "marigold: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  return Run(*options);
}
