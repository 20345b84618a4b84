#pragma once
// What the start-up and resource-kit tests stand on: the real settings file (for the scrambling
// keys) and packages built by our packing tool into a temporary built-in folder and content-host
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/core/Define.h"
#include "framework/res/BuildinQueryServices.h"
#include "framework/res/GameSetting.h"
#include "framework/res/HTXOR.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"
#include "tools/pack/Pack.h"

namespace StartupTest {

namespace fs = std::filesystem;

inline const fs::path kSourceDir = MARIGOLD_SOURCE_DIR;
// The build's generated content (the UI sprite kit among it), the second asset root the build packs.
inline fs::path GeneratedAssets() {
  const char* build = std::getenv("MARIGOLD_BUILD_DIR");
  return fs::path(build ? build : ".") / "generated-assets";
}
inline const fs::path kKitContent = MARIGOLD_STARTUP_CONTENT;

// The settings file the build packs with, so that packing and loading use the same keys.
inline void UseTheGameSettingsFile() {
  ::setenv("MARIGOLD_SETTINGS", (kSourceDir / "assets/Resources/Settings.json").c_str(), 1);
  Engine::Settings::Reload();
  Loom::Define::Crypto::Reload();
}

// A built-in folder and a content-host folder made by the packing tool from asset roots.
class PackedContent {
 public:
  fs::path Builtin() const { return _dir.Path() / "builtin"; }
  fs::path Cdn() const { return _dir.Path() / "cdn"; }

  // Packs the roots and makes the built-in folder the game's; the settings asset and the built-in
  // file manifest are read afresh.
  void Pack(std::vector<fs::path> roots) {
    Tools::Pack::PackOptions options{std::move(roots), Builtin(), Cdn(), std::make_shared<Loom::EncryptoHTXOR>()};
    const auto result = Tools::Pack::BuildPackages(options);
    ASSERT_TRUE(result.ok) << result.error;
    Engine::Paths::SetBuiltinPath(Builtin());
    Forget();
  }
  ~PackedContent() {
    Engine::Paths::SetBuiltinPath({});
    Forget();
  }

  static void Forget() {
    Loom::GameSettingData::Reload();
    Loom::StreamingAssetsHelper::Reset();
  }

 private:
  TestSupport::TempDir _dir;
};

}  // namespace StartupTest
