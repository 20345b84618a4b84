#pragma once
// What the tests on the build's own packages stand on: the build's settings and built-in folder
// (bin/builtin), its content-host folder (cdn) served at "/Bundles" by a content host on
// 127.0.0.1, and a runtime on the virtual clock. A test is skipped when the packages are not built.
//
//   class LevelTest : public TestSupport::PackedContentTest {
//     void SetUp() override {
//       PackedContentTest::SetUp();
//       if (IsSkipped() || HasFatalFailure()) return;
//       StartApp({.res = &Loom::ResKit::Maker()});   // the game settings now name the host
//       InitDefaultPackage();
//     }
//   };
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "framework/core/KitMaker.h"
#include "platform/core/Node.h"
#include "tests/support/BuildDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestRuntime.h"

namespace TestSupport {

class PackedContentTest : public ::testing::Test {
 public:
  static std::filesystem::path Builtin() { return BuildDir() / "bin" / "builtin"; }
  static std::filesystem::path Cdn() { return BuildDir() / "cdn"; }
  // The generated assets the packages were built from.
  static std::filesystem::path Generated() { return BuildDir() / "generated-assets/Marigold/Bundles"; }

 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the application object ("Marigold", no launch procedure) with these kits and points
  // both content-host URLs of the game settings at the host.
  Engine::NodePtr StartApp(const Loom::KitMakers& kits);
  // Initialises the built-in default package and makes it the default, as the launcher does.
  void InitDefaultPackage();

  LogCapture logs;
  LoopbackServer host;
  TestRuntime runtime;

 private:
  bool _prepared = false;  // past the check for the packages: TearDown puts the settings back
  std::optional<ScopedEnv> _settings;
};

}  // namespace TestSupport
