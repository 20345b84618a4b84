#pragma once
// Command-line flags of the game executable.
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool offscreen = false;
  int frames = -1;  // run this many frames and exit; -1 runs until the window closes
  std::string dataDir;
  bool log = false;
  int width = 0, height = 0;  // 0: the display's default
  std::string screenshot;
  std::string contentHost;  // this run's content host (absolute http or https, no trailing "/"); "" keeps the settings'
  std::string sample;       // a framework sample to run in place of the game; "" runs the game
  bool help = false;
};

// Parses argv; on an error fills `error` and returns nothing.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
extern const char* const kUsage;
