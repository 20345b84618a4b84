/*
 * Saves the display's frame under "screenshots" in the build folder, or in the working folder when
 * MARIGOLD_BUILD_DIR is unset.
 */
#include "tests/platform/ui/UiHarness.h"

#include <cstdlib>
#include <filesystem>

namespace UiTest {

std::string Harness::SaveScreenshot(const std::string& fileName) const {
  const char* build = std::getenv("MARIGOLD_BUILD_DIR");
  std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "screenshots";
  std::filesystem::create_directories(dir);
  std::string path = (dir / fileName).string();
  // Without a display nothing is written, yet the path is returned.
  if (display) display->SaveScreenshot(path);
  return path;
}

}  // namespace UiTest
