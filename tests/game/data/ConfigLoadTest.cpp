/*
 * Drives the asynchronous catalogue loaders from cache file through download to the level list.
 * The fixture's server records the generation of each catalogue request and answers with the text
 * in served, which a test may change before loading. Tests then compare the list, the number of
 * requests, the log and the count of load-end events to tell a cache hit, a retry and a failure
 * apart.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/EventKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "platform/assets/Operation.h"
#include "platform/core/Runtime.h"
#include "tests/game/data/GameFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Marigold::ConfigManager;
using Marigold::LevelType;
using Marigold::PlayerDataManager;

constexpr const char* kCatalogue = R"([["a","1","1",""],["b","1","1","hard"]])";

// Loads from a content host on 127.0.0.1 into the real cache folder.
class ConfigLoadTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Stands in for the resource kit, which advances long-running operations every frame.
    runtime.Runtime().AddHook(Engine::FramePhase::Input, [] { Engine::Assets::UpdateOperations(); });
    // The base SetUp has already written a settings asset with another address, so this must come
    // after it.
    WriteSetting(server.BaseUrl());
    PlayerDataManager::Instance().Initialize();
    // The manager is a single shared instance, so a known one-row list is put in place; seeing
    // "old" later proves a failed load changed nothing.
    ASSERT_TRUE(Config().InitMainlineConfig(R"([["old","1","1",""]])"));
    // The handler reads served when a request arrives, not when it is registered, so later
    // assignments take effect.
    server.Get("/Bundles/Android/Mainline.json", [this](const httplib::Request& request, httplib::Response& response) {
      versions.push_back(request.get_param_value("versionId"));
      response.set_content(served, "application/json");
    });
    Loom::App::Event()->AddEvent("CfgLoadEndEvent", Loom::EventDelegate<>([this] { ++loadEnded; }));
  }
  ConfigManager& Config() { return ConfigManager::Instance(); }
  std::filesystem::path Cache(const std::string& generation) {
    return runtime.DataDir() / ("Config/Mainline_" + generation + ".json");
  }
  // Runs frames until the task ends; the bound only guards against a hang.
  template <class T>
  T Await(Engine::Task<T> task) {
    EXPECT_TRUE(runtime.StepUntil([&] { return task.IsCompleted(); }, 20000));
    // A task that never finished yields an empty value, false or null here, so the test fails
    // without asking it for a result.
    return task.IsCompleted() ? task.Result() : T{};
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const auto& level : Config().GetMainlineDB()) ids.push_back(level->assetId);
    return ids;
  }

  TestSupport::LoopbackServer server;
  std::string served = kCatalogue;
  std::vector<std::string> versions;
  int loadEnded = 0;
};

TEST_F(ConfigLoadTest, AnUnusableCachedCatalogueIsDeletedAndFetchedOnceMore) {
  // An empty array is valid JSON but holds no level, so it counts as unusable and leads to the
  // delete and the single download.
  runtime.DataDir().Write("Config/Mainline_20.json", "[]");
  EXPECT_TRUE(Await(Config().LoadMainlineConfig("20", 0)));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(versions, (std::vector<std::string>{"20"}));
  EXPECT_EQ(TestSupport::ReadFile(Cache("20")), kCatalogue) << "the fresh copy is cached";
  EXPECT_EQ(logs.Count('E', "[Config] 配置表解析失败，删除本地配置表，重新加载 1"), 1);
  EXPECT_EQ(loadEnded, 1);

  // This second load reads the file the first one wrote, so the request count stays at 1.
  EXPECT_TRUE(Await(Config().LoadMainlineConfig("20", 0)));
  EXPECT_EQ(versions.size(), 1u) << "a good cache needs no download";
}

TEST_F(ConfigLoadTest, ASecondUnusableTextEndsTheLoadAndKeepsTheList) {
  // The cache starts empty, so both attempts download: the first bad text is dropped and fetched
  // again, the second ends the load without the event.
  served = R"({"not": "a catalogue"})";
  EXPECT_FALSE(Await(Config().LoadMainlineConfig("21", 0)));
  EXPECT_EQ(versions.size(), 2u) << "fetched twice, then given up";
  EXPECT_EQ(logs.Count('E', "[Config] 配置表解析失败，已经重试一次，不再重试"), 1);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"old"}));
  EXPECT_EQ(loadEnded, 0);
}

TEST_F(ConfigLoadTest, AnEmptyGenerationMeansTheStoredOne) {
  PlayerDataManager::Instance().SetMainlineGeneration("22");
  EXPECT_TRUE(Await(Config().LoadMainlineConfig("", 0)));
  EXPECT_EQ(versions, (std::vector<std::string>{"22"}));
  // Row 2 is "b", marked hard in the served catalogue, which shows that the list came from this
  // download.
  EXPECT_TRUE(Config().GetLevelConfigData(2, LevelType::Mainline)->IsHardLevel());
}

TEST_F(ConfigLoadTest, NoTextAnywhereFailsWithoutARetry) {
  TestSupport::LoopbackServer empty;  // answers 404 to everything
  // Rewriting the setting also reloads it, so the next load goes to the server without a
  // catalogue.
  WriteSetting(empty.BaseUrl());
  EXPECT_FALSE(Await(Config().LoadMainlineConfig("23", 0)));
  EXPECT_EQ(logs.Count('I', "[Config] 加载配置表失败"), 1);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"old"}));

  EXPECT_FALSE(Await(Config().LoadMainlineConfig("../../etc", 0))) << "an unsafe generation is refused";
  EXPECT_TRUE(versions.empty());
}

TEST_F(ConfigLoadTest, TheCheckModeLoaderReplacesTheListWithUnnumberedRows) {
  auto rows = Await(Config().LoadMainlineConfigCheckMode("24"));
  ASSERT_TRUE(rows);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b"}));
  // Lookup goes by position in the list, so level 1 is found although its own number is still 0.
  EXPECT_EQ(Config().GetLevelConfigData(1, LevelType::Mainline)->levelIdx, 0);
  EXPECT_EQ(loadEnded, 0);

  // A failed check-mode load returns null and keeps the rows of the previous one.
  served = "[]";
  EXPECT_FALSE(Await(Config().LoadMainlineConfigCheckMode("25")));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
