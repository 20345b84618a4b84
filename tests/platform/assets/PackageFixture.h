#pragma once
// What the package tests stand on: packages built by our own packing tool from a content folder,
// a runtime on the virtual clock in a fresh data folder, and a logger that keeps every line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/res/HTXOR.h"
#include "platform/assets/Assets.h"
#include "platform/core/MainThread.h"
#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"
#include "tools/pack/Pack.h"

namespace AssetsTest {

namespace fs = std::filesystem;
using namespace Engine::Assets;

inline const fs::path kContent = MARIGOLD_TEST_CONTENT;
constexpr Loom::HTXORKeys kKeys{0x5a, 0xc3};

class CaptureLogger : public ILogger {
 public:
  void Log(std::string_view m) override { lines.push_back("info: " + std::string(m)); }
  void Warning(std::string_view m) override { lines.push_back("warning: " + std::string(m)); }
  void Error(std::string_view m) override { lines.push_back("error: " + std::string(m)); }
  void Exception(const std::exception& e) override { lines.push_back(std::string("exception: ") + e.what()); }
  bool Contains(std::string_view text) const {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// The built-in query of a test: these files of these packages are built in.
class ListedBuiltins : public IBuildinQueryServices {
 public:
  explicit ListedBuiltins(std::set<std::string> files) : _files(std::move(files)) {}
  bool Query(const std::string& package, const std::string& file, const std::string&) override {
    return _files.count(package + "/" + file) > 0;
  }

 private:
  std::set<std::string> _files;
};

// Addresses "<host>/Bundles/Android/<package>/<file>" on a main and a fallback host.
class HostAddresses : public IRemoteServices {
 public:
  HostAddresses(std::string main, std::string fallback, std::string package)
      : _main(std::move(main)), _fallback(std::move(fallback)), _package(std::move(package)) {}
  std::string GetRemoteMainURL(const std::string& file) override { return Url(_main, file); }
  std::string GetRemoteFallbackURL(const std::string& file) override { return Url(_fallback, file); }

 private:
  std::string Url(const std::string& host, const std::string& file) const {
    return host + "/Bundles/Android/" + _package + "/" + file;
  }
  std::string _main, _fallback, _package;
};

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::MainThread::MarkCurrentAsMain();
    logger = std::make_shared<CaptureLogger>();
    Initialize(logger);
    Engine::Paths::SetBuiltinPath(Builtin());
  }
  void TearDown() override {
    Shutdown();
    SetLogger(nullptr);
    Engine::Paths::SetBuiltinPath({});
  }

  fs::path Builtin() const { return out.Path() / "builtin"; }
  fs::path Cdn() const { return out.Path() / "cdn"; }
  fs::path CdnFile(const std::string& package, const std::string& file) const {
    return Cdn() / "Bundles" / "Android" / package / file;
  }

  // Packs the roots into Builtin() and Cdn() with the test keys.
  void Pack(std::vector<fs::path> roots = {kContent}) {
    Tools::Pack::PackOptions options{std::move(roots), Builtin(), Cdn(), std::make_shared<Loom::EncryptoHTXOR>(kKeys)};
    auto result = Tools::Pack::BuildPackages(options);
    ASSERT_TRUE(result.ok) << result.error;
  }

  // Creates the package and runs its initialisation to its end.
  std::shared_ptr<ResourcePackage> Init(const std::string& name, InitializeParameters parameters,
                                        EOperationStatus expected = EOperationStatus::Succeed) {
    auto package = CreatePackage(name);
    EXPECT_NE(package, nullptr);
    if (!package) return nullptr;
    auto init = package->InitializeAsync(std::move(parameters));
    EXPECT_TRUE(PumpUntil([&] { return init->IsDone(); }));
    EXPECT_EQ(init->Status(), expected) << init->Error();
    return package;
  }

  std::shared_ptr<ResourcePackage> InitOffline(const std::string& name, Loom::HTXORKeys keys = kKeys) {
    return Init(name, OfflinePlayModeParameters{std::make_shared<Loom::DecryptoHTXOR>(keys)});
  }

  // One frame: the runtime's (main-thread queue, tasks), then the operations.
  void Frame() {
    runtime.Step();
    UpdateOperations();
  }

  // Runs frames until `done` holds; between frames it gives the HTTP worker time to answer.
  template <class Done>
  bool PumpUntil(Done done, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frame();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  TestSupport::TestRuntime runtime;
  TestSupport::TempDir out;
  std::shared_ptr<CaptureLogger> logger;
};

}  // namespace AssetsTest
