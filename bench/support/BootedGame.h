#pragma once
// The game as the executable boots it, offscreen at 1080 x 1920, on a data folder of its own: what
// the benchmarks that play the whole game stand on. The members go in the reverse order of their
// making, the runtime last. BootedEngine is the same without the game.
#include <filesystem>
#include <memory>

#include "game/flow/InstallGame.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/UiSystem.h"

namespace BenchSupport {

struct BootedEngine {
  BootedEngine(const std::filesystem::path& builtin, const std::filesystem::path& data, bool virtualClock)
      : runtime(Engine::RuntimeOptions{.virtualClock = virtualClock}) {
    Engine::Paths::SetPersistentDataPath(data);
    Engine::Paths::SetBuiltinPath(builtin);
    Engine::Settings::Reload();
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    Engine::RegisterRenderDecoders();
    ui = std::make_unique<Engine::UiSystem>(display.get());
    Engine::AudioSystem::Open();
  }

  Engine::Runtime runtime;
  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
};

struct BootedGame : BootedEngine {
  BootedGame(const std::filesystem::path& builtin, const std::filesystem::path& data, bool virtualClock)
      : BootedEngine(builtin, data, virtualClock), app(Marigold::InstallGame()) {}

  Engine::NodePtr app;
};

}  // namespace BenchSupport
