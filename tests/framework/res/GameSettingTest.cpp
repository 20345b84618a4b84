#include "framework/res/GameSetting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/res/RunContentHost.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace {

using Loom::GameSetting;
using Loom::GameSettingData;

constexpr const char* kSetting = R"({
  "platformSetting": {"package": "com.example.game"},
  "appInfo": {"appVersion": "1.2.0", "appBuildCode": "42"},
  "buildPipeline": 2,
  "builtinPackageList": [
    {"packageName": "DefaultPackage", "playMode": 1, "generation": "7", "vantryVersion": "v7"},
    {"packageName": "ConfigPackage", "playMode": 2, "generation": "3", "vantryVersion": "v3"},
    {"packageName": "DefaultPackage", "playMode": 0, "generation": "8", "vantryVersion": "v8"}
  ],
  "defaultPackageName": "DefaultPackage",
  "builtinInfo": [{"key": "MainlineGeneration", "value": "12"}, {"key": "MainlineGeneration", "value": "13"}],
  "hostUrl": "https://gate.example",
  "cdnUrl": "https://cdn.example",
  "cdnUrlFallback": "https://cdn2.example",
  "AssociateDomains": ["example.com"]
})";

// A runtime with the application object (for local storage) and a built-in folder of our own.
class GameSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Paths::SetBuiltinPath(builtin.Path());
    GameSettingData::Reload();
    Loom::App::SetStartUpLogger(logs.Get());
    StartApp();
  }
  void TearDown() override {
    Loom::SetRunContentHost("");
    Loom::App::SetStartUpLogger(nullptr);
    GameSettingData::Reload();
    Engine::Paths::SetBuiltinPath({});
  }
  void StartApp() { Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold"); }
  void WriteSetting(const std::string& text) { builtin.Write("Resources/GameSetting.json", text); }
  // A new process on the same data folder.
  void Restart() {
    runtime.Restart();
    GameSettingData::Reload();
    StartApp();
  }

  TestSupport::TempDir builtin;
  TestSupport::TestRuntime runtime;
  TestSupport::LogCapture logs;
};

TEST_F(GameSettingTest, AMissingOrBrokenAssetIsNullOnEveryAccessUntilItAppears) {
  EXPECT_EQ(GameSettingData::Setting(), nullptr);
  EXPECT_EQ(GameSettingData::GetHost(), "");
  EXPECT_EQ(GameSettingData::GetGatewayUrl(), std::nullopt);
  WriteSetting("{\"cdnUrl\": ");
  EXPECT_EQ(GameSettingData::Setting(), nullptr);
  EXPECT_EQ(logs.Count('E', "需要在Resources创建GameSetting文件"), 4);
  WriteSetting(kSetting);
  ASSERT_NE(GameSettingData::Setting(), nullptr);
  EXPECT_EQ(GameSettingData::Setting(), GameSettingData::Setting());
}

TEST_F(GameSettingTest, ReadsEveryField) {
  WriteSetting(kSetting);
  const GameSetting& s = *GameSettingData::Setting();
  EXPECT_EQ(s.platformSetting.package, "com.example.game");
  EXPECT_EQ(s.platformSetting.company, "tessaly");  // the default of a missing field
  EXPECT_EQ(s.appInfo.appBuildCode, "42");
  EXPECT_EQ(s.buildPipeline, 2);
  EXPECT_EQ(s.builtinPackageList.size(), 3u);
  EXPECT_EQ(s.AssociateDomains, std::vector<std::string>{"example.com"});
  EXPECT_EQ(GameSettingData::GetGatewayUrl(), "https://gate.example/idle/gateway");
}

TEST_F(GameSettingTest, PackageRowsByNameFirstRowWins) {
  WriteSetting(kSetting);
  GameSetting& s = *GameSettingData::Setting();
  const auto* byDefault = s.GetDefaultPackageElement("");
  ASSERT_NE(byDefault, nullptr);
  EXPECT_EQ(byDefault->generation, "7");
  EXPECT_EQ(s.GetDefaultPackageElement("ConfigPackage")->playMode, 2);
  EXPECT_EQ(s.GetDefaultPackageElement("ArtPackage_1"), nullptr);
  EXPECT_EQ(logs.Count('I', "不存在该包名 :ArtPackage_1"), 1);
  EXPECT_FALSE(s.HasDefaultPlayMode(""));
  EXPECT_TRUE(s.HasDefaultPlayMode("ConfigPackage"));

  s.SetDefaultPackagePlayMode("DefaultPackage", 2, "9", "v9");
  EXPECT_EQ(s.builtinPackageList[0].generation, "9");
  EXPECT_EQ(s.builtinPackageList[2].generation, "8");
  s.SetDefaultPackagePlayMode("New", 1, "1", "v1");
  EXPECT_EQ(s.builtinPackageList.back().packageName, "New");

  EXPECT_EQ(s.GetBuiltInInfo("MainlineGeneration"), "12");
  EXPECT_EQ(s.GetBuiltInInfo("LanguageDBGeneration"), std::nullopt);
}

TEST_F(GameSettingTest, AStoredContentHostWinsAtOnceAndAfterARestart) {
  WriteSetting(kSetting);
  GameSettingData::Setting()->SetCdnUrl("https://new.example");
  GameSettingData::Setting()->SetCdnUrlFallback("https://new2.example");
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrl(), "https://new.example");
  runtime.Step();
  Restart();
  EXPECT_EQ(GameSettingData::Setting()->cdnUrl, "https://cdn.example");
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrl(), "https://new.example");
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrlFallback(), "https://new2.example");
}

TEST_F(GameSettingTest, TheRunsContentHostWinsForThatRunAndIsNeverStored) {
  WriteSetting(kSetting);
  GameSettingData::Setting()->SetCdnUrl("https://stored.example");
  Loom::SetRunContentHost("http://127.0.0.1:8000");
  auto* setting = GameSettingData::Setting();
  EXPECT_EQ(setting->GetCdnUrl(), "http://127.0.0.1:8000");
  EXPECT_EQ(setting->GetCdnUrlFallback(), "http://127.0.0.1:8000");
  // A record echoing the run's host back stores nothing; another address is stored for later runs.
  setting->SetCdnUrl("http://127.0.0.1:8000");
  setting->SetCdnUrlFallback("http://127.0.0.1:8000");
  EXPECT_EQ(Loom::App::LocalStorage()->GetData("StorageCDN", ""), "https://stored.example");
  EXPECT_FALSE(Loom::App::LocalStorage()->HasKey("StorageCDNSpare"));
  setting->SetCdnUrlFallback("https://spare.example");
  EXPECT_EQ(setting->GetCdnUrlFallback(), "http://127.0.0.1:8000");
  runtime.Step();
  Loom::SetRunContentHost("");
  Restart();
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrl(), "https://stored.example");
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrlFallback(), "https://spare.example");
}

TEST_F(GameSettingTest, AStoredContentHostIsUsedOnlyAsAnAbsoluteHttpsAddress) {
  // The settings file (or the command line) may name a plain http host, as the tests' loopback
  // hosts are; a stored host has come from outside and must pass the remote record's rule.
  WriteSetting(R"({"cdnUrl": "http://127.0.0.1:8080", "cdnUrlFallback": "https://cdn2.example"})");
  struct Case {
    const char* stored;
    const char* used;
  };
  const Case cases[] = {{"https://cdn.example/root", "https://cdn.example/root"},
                        {"http://elsewhere.example", "http://127.0.0.1:8080"},
                        {"file:///etc", "http://127.0.0.1:8080"},
                        {"cdn.example", "http://127.0.0.1:8080"},
                        {"https://bad host", "http://127.0.0.1:8080"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Loom::App::LocalStorage()->SetData("StorageCDN", c.stored);
    Loom::App::LocalStorage()->SetData("StorageCDNSpare", c.stored);
    EXPECT_EQ(GameSettingData::Setting()->GetCdnUrl(), c.used);
    const bool https = std::string(c.used) == c.stored;
    EXPECT_EQ(GameSettingData::Setting()->GetCdnUrlFallback(), https ? c.stored : "https://cdn2.example");
  }
  EXPECT_EQ(logs.Count('W', "is not an absolute https address"), 8);
  // The host of this run, set in memory, is used as it is.
  GameSettingData::Setting()->SetCdnUrl("http://127.0.0.1:9090");
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrl(), "http://127.0.0.1:9090");
}

TEST_F(GameSettingTest, AnEmptyContentHostCountsAsAbsent) {
  WriteSetting(kSetting);
  Loom::App::LocalStorage()->SetData("StorageCDN", "");
  Loom::App::LocalStorage()->SetData("StorageCDNSpare", "");
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrl(), "https://cdn.example");
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrlFallback(), "https://cdn2.example");

  GameSettingData::Setting()->SetCdnUrl("");
  EXPECT_EQ(GameSettingData::Setting()->cdnUrl, "https://cdn.example");
  EXPECT_EQ(GameSettingData::Setting()->GetCdnUrl(), "https://cdn.example");
  EXPECT_EQ(logs.Count('W', "empty content host"), 1);
}

TEST_F(GameSettingTest, AnEmptyHostGivesNoGatewayUrl) {
  WriteSetting(R"({"hostUrl": ""})");
  EXPECT_EQ(GameSettingData::GetGatewayUrl(), std::nullopt);
}

TEST(ShippedGameSettingTest, CarriesNoSigningSecretsAndNamesItsDefaultPackage) {
  const auto repository = std::filesystem::path(MARIGOLD_SOURCE_DIR);
  auto text = TestSupport::ReadFile(repository / "assets/Resources/GameSetting.json");
  auto setting = GameSetting::FromJson(text);
  ASSERT_TRUE(setting.has_value());
  const auto& p = setting->platformSetting;
  EXPECT_EQ(p.keyStorePass, "");
  EXPECT_EQ(p.keyaliasPass, "");
  EXPECT_EQ(p.keyaliasName, "");
  EXPECT_EQ(p.keyStoreFilePath, "");
  EXPECT_NE(setting->GetDefaultPackageElement(""), nullptr);
}

}  // namespace
