// The game executable: parses flags, boots the engine and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Runtime.h"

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
  if (!options->dataDir.empty()) Engine::Paths::SetPersistentDataPath(options->dataDir);
  if (options->log) Engine::SetLogLevel(Engine::LogLevel::Info);

  Engine::Runtime runtime({.virtualClock = options->offscreen});
  if (options->frames >= 0) {
    if (options->offscreen)
      runtime.Step(options->frames);
    else
      for (int i = 0; i < options->frames && !runtime.QuitRequested(); ++i) runtime.Step(1);
  } else {
    runtime.Run();
  }
  Engine::Prefs::Save();
  return 0;
}
