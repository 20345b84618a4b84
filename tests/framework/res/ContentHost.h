#pragma once
// What the end-to-end download tests stand on: packages built by our packing tool from a content
// folder written by the test, served by a main and a fallback content host on 127.0.0.1; a built-in
// folder with the settings asset naming those hosts; the application object (for local storage)
// on a runtime on the virtual clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/res/BuildinQueryServices.h"
#include "framework/res/GameSetting.h"
#include "framework/res/HTXOR.h"
#include "framework/res/ResKit.h"
#include "platform/assets/Assets.h"
#include "platform/core/MainThread.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"
#include "tools/pack/Pack.h"

namespace DownloadsTest {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The content of one generation of every package (a package's version is its generation).
inline Json Catalogue(const std::string& levelGeneration) {
  return Json{
      {"defaultPackage", "DefaultPackage"},
      {"packages",
       Json::array({
           {{"name", "DefaultPackage"}, {"generation", "1"}, {"builtin", true}, {"folders", {"Assets/Test/Configs"}}},
           {{"name", "ArtPackage_7"},
            {"generation", levelGeneration},
            {"builtin", false},
            {"folders", {"Assets/Test/Levels/7/Texture", "Assets/Test/Levels/7/Atlas"}}},
           {{"name", "ArtPackage_8"}, {"generation", "1"}, {"builtin", true}, {"folders", {"Assets/Test/Levels/8"}}},
           {{"name", "ConfigPackage"}, {"generation", "4"}, {"builtin", false}, {"folders", {"Assets/Test/Tables"}}},
       })}};
}

inline const char* kMainline = R"([["7","2","1",""],["8","1","1","hard"]])";
inline const char* kItems = R"({"data":[[1,"coin",10],[2,"hint",2]]})";

class ContentHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::MainThread::MarkCurrentAsMain();
    Engine::Settings::OverrideForTests(Json{{"crypto", {{"htxor_head_key", 90}, {"htxor_tail_key", 195}}}});
    Loom::Define::Crypto::Reload();
    Engine::Paths::SetBuiltinPath(Builtin());
    Loom::GameSettingData::Reload();
    Loom::StreamingAssetsHelper::Reset();
    WriteContent(Content(), "2", "level seven, generation 2");
    Pack({Content()}, Cdn(), Builtin());
    ASSERT_TRUE(main.ServeFolder("/Bundles", Cdn() / "Bundles"));
    ASSERT_TRUE(fallback.ServeFolder("/spare/Bundles", Cdn() / "Bundles"));
    WriteGameSetting();
    Loom::App::SetStartUpLogger(logs.Get());
    Loom::App::SetKitMakers({.res = &Loom::ResKit::Maker()});
    Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold");
  }

  void TearDown() override {
    Engine::Assets::Shutdown();
    Loom::App::SetStartUpLogger(nullptr);
    Loom::GameSettingData::Reload();
    Loom::StreamingAssetsHelper::Reset();
    Engine::Paths::SetBuiltinPath({});
    Engine::Settings::Reload();
    Loom::Define::Crypto::Reload();
  }

  fs::path Content(const std::string& name = "content") const { return out.Path() / name; }
  fs::path Builtin() const { return out.Path() / "builtin"; }
  fs::path Cdn() const { return out.Path() / "cdn"; }
  fs::path CdnFolder(const std::string& package) const { return Cdn() / "Bundles" / "Android" / package; }

  // The asset folders of one content root; the level's text differs between generations.
  void WriteContent(const fs::path& root, const std::string& levelGeneration, const std::string& levelText) const {
    auto write = [&](const std::string& relative, const std::string& text) {
      ASSERT_TRUE(Engine::Files::WriteAtomic(root / relative, text));
    };
    write("packages.json", Catalogue(levelGeneration).dump(2));
    write("Test/Configs/Mainline.json", kMainline);
    write("Test/Levels/7/Texture/base.txt", levelText);
    write("Test/Levels/7/Atlas/patch.txt", std::string(3000, 'p'));
    write("Test/Levels/8/PatchDB.json", R"({"patchDict":{}})");
    write("Test/Tables/Items.json", kItems);
  }

  // Packs with the scrambling keys the game reads from its settings.
  void Pack(std::vector<fs::path> roots, const fs::path& cdn, const fs::path& builtin) {
    Tools::Pack::PackOptions options{std::move(roots), builtin, cdn,
                                     std::make_shared<Loom::EncryptoHTXOR>(Loom::HTXORKeys::FromSettings())};
    auto result = Tools::Pack::BuildPackages(options);
    ASSERT_TRUE(result.ok) << result.error;
  }

  // The settings asset: both content hosts and the built-in packages' rows.
  void WriteGameSetting(Json extraRows = Json::array()) {
    Json rows = Json::array(
        {{{"packageName", "DefaultPackage"}, {"playMode", 1}, {"generation", "1"}, {"vantryVersion", "1"}}});
    for (auto& row : extraRows) rows.push_back(row);
    Json setting{{"builtinPackageList", rows},
                 {"defaultPackageName", "DefaultPackage"},
                 {"builtinInfo", Json::array({{{"key", "MainlineGeneration"}, {"value", "1"}}})},
                 {"cdnUrl", main.BaseUrl()},
                 {"cdnUrlFallback", fallback.Url("/spare")}};
    ASSERT_TRUE(Engine::Files::WriteAtomic(Builtin() / "Resources" / "GameSetting.json", setting.dump(2)));
    Loom::GameSettingData::Reload();
  }

  // Initialises the default package from the built-in folder, as the launcher does.
  void InitDefaultPackage() {
    auto init = Loom::App::Res()->InitOfflinePackage("DefaultPackage");
    ASSERT_NE(init, nullptr);
    ASSERT_TRUE(runtime.StepUntil([&] { return init->IsDone(); }));
    ASSERT_EQ(init->Status(), Engine::Assets::EOperationStatus::Succeed) << init->Error();
    Loom::App::Res()->SetDefaultPackage(Loom::App::Res()->TryGetPackage("DefaultPackage"));
  }

  TestSupport::LogCapture logs;
  TestSupport::TempDir out;
  TestSupport::LoopbackServer main;
  TestSupport::LoopbackServer fallback;
  TestSupport::TestRuntime runtime;
};

}  // namespace DownloadsTest
