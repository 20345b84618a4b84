#pragma once
// The build folder the tests run from (MARIGOLD_BUILD_DIR, which every test program's main sets):
// the generated assets, the packed content, the screenshots.
#include <cstdlib>
#include <filesystem>

namespace TestSupport {

inline std::filesystem::path BuildDir() {
  const char* build = std::getenv("MARIGOLD_BUILD_DIR");
  return build ? std::filesystem::path(build) : std::filesystem::path(".");
}

}  // namespace TestSupport
