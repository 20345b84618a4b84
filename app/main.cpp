// The game executable: parses flags, boots the engine, installs the game and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"
#include "framework/core/LogKit.h"
#include "framework/res/RunContentHost.h"
#include "framework/res/ProcedureLauncher.h"
#include "framework/samples/SampleProcedures.h"
#include "game/flow/InstallGame.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/render/ErrorBox.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/UiSystem.h"

namespace {

// The game cannot start: said on stderr and, where there is a screen, in a window the player sees.
int Refuse(const Options& options, const std::string& error) {
  std::fprintf(stderr, "marigold: %s\n", error.c_str());
  if (!options.offscreen) Engine::ShowErrorBox("Marigold", "The game cannot start:\n" + error);
  return 1;
}

int Run(const Options& options) {
  if (!options.dataDir.empty()) Engine::Paths::SetPersistentDataPath(options.dataDir);
  if (std::string error; !Engine::Paths::ClaimPersistentDataPath(error)) return Refuse(options, error);
  Loom::SetRunContentHost(options.contentHost);
  if (options.log) Engine::SetLogLevel(Engine::LogLevel::Info);
  if (options.offscreen) {
    // No window and no sound device: SDL's dummy drivers (unless the caller chose others).
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  Engine::Runtime runtime({.virtualClock = options.offscreen});
  auto display =
      Engine::Display::Open({.offscreen = options.offscreen, .width = options.width, .height = options.height});
  if (!display) return 1;
  Engine::RegisterRenderDecoders();
  Engine::RegisterAudioDecoders();
  Engine::UiSystem ui(display.get());
  Engine::AudioSystem::Open();

  if (!options.sample.empty()) {
    // A framework sample follows the launcher in place of the game.
    Marigold::RegisterSampleComponentTypes();
    Loom::ProcedureLauncher::SetNextProcedure(Marigold::SampleProcedure(options.sample));
  }
  Engine::NodePtr app = Marigold::InstallGame(
      {.logger = options.log ? std::make_shared<Loom::ConsoleLogger>() : std::shared_ptr<Loom::ILogger>()});

  if (options.frames >= 0) {
    for (int i = 0; i < options.frames && !runtime.QuitRequested(); ++i) {
      if (i + 1 == options.frames && !options.screenshot.empty()) display->RequestScreenshot(options.screenshot);
      runtime.Step(1);
    }
  } else {
    runtime.Run();
  }
  Engine::Prefs::FlushIfDirty();  // a quit through the runtime has saved them already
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
  if (!options->sample.empty() && !Marigold::SampleProcedure(options->sample)) {
    std::fprintf(stderr, "marigold: no sample is named %s\n%s", options->sample.c_str(), kUsage);
    return 2;
  }
  return Run(*options);
}
