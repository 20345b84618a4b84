// Entry point of every test program: offscreen SDL drivers, the build folder for fixtures, and a
// desktop link opener that opens nothing, so that no test starts a browser or a mail client.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

void UseQuietLinkOpener() {
  const std::filesystem::path dir = std::filesystem::path(MARIGOLD_BUILD_DIR) / "test-bin";
  const std::filesystem::path opener = dir / "xdg-open";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!std::filesystem::exists(opener)) {
    const std::filesystem::path part = dir / ("xdg-open." + std::to_string(::getpid()));
    std::ofstream(part) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(part, std::filesystem::perms::owner_all, error);
    std::filesystem::rename(part, opener, error);
  }
  const char* path = std::getenv("PATH");
  ::setenv("PATH", (dir.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("MARIGOLD_BUILD_DIR", MARIGOLD_BUILD_DIR, 0);
  UseQuietLinkOpener();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
