// File downloads and config loading against a content host on 127.0.0.1: the built-in copy, the
// cache file, the host, and what happens to broken caches and failed downloads.
#include "framework/res/LoadConfigOperation.h"

#include "framework/res/DownloadFileMgr.h"
#include "platform/web/Web.h"
#include "tests/framework/res/ContentHost.h"

namespace DownloadsTest {
namespace {

using Engine::Assets::EOperationStatus;

const std::string kHostPath = "/Bundles/Android/Mainline.json";
const std::string kHostMainline = R"([["9","5","5",""]])";

class ConfigLoadTest : public ContentHostTest {
 protected:
  void SetUp() override {
    ContentHostTest::SetUp();
    main.Get("/Bundles/Android/Mainline\\.json", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(hostBody, "application/json");
    });
  }

  std::shared_ptr<Loom::LoadConfigOperation> Load(Loom::LoadConfigOperationParam param) {
    auto operation = std::make_shared<Loom::LoadConfigOperation>(std::move(param));
    Engine::Assets::StartOperation(operation);
    EXPECT_TRUE(runtime.StepUntil([&] { return operation->IsDone(); }));
    return operation;
  }
  fs::path DataFile(const std::string& relative) const { return runtime.DataDir().Path() / relative; }

  std::string hostBody = kHostMainline;
};

struct ConfigCase {
  const char* name;
  std::string buildInGeneration;
  std::string generation;
  std::string localConfigPath;
  std::optional<std::string> cache;  // the cache file before the load
  std::string hostBody;
  int hostFailures;  // answers of 500 before the body
  bool succeeds;
  std::string text;
  std::size_t requests;
  const char* log;  // a line the load writes
};

TEST_F(ConfigLoadTest, AConfigTextComesFromTheBuiltInCopyTheCacheOrTheHost) {
  InitDefaultPackage();
  const std::string builtinPath = "Assets/Test/Configs/Mainline.json";
  const ConfigCase cases[] = {
      {"built-in generation: the built-in copy", "1", "1", builtinPath, std::nullopt, kHostMainline, 0, true, kMainline,
       0, "[Config] 和包内generation相同，从包内查找"},
      {"another generation, cached", "1", "5", builtinPath, R"([["8","5","5",""]])", kHostMainline, 0, true,
       R"([["8","5","5",""]])", 0, "[Config] Mainline 5 存在本地"},
      {"another generation, nothing on the device", "1", "5", builtinPath, std::nullopt, kHostMainline, 0, true,
       kHostMainline, 1, "[Config] Mainline 5不存在本地"},
      {"a truncated cache is refused and fetched again", "1", "5", builtinPath, R"([["8","5")", kHostMainline, 0, true,
       kHostMainline, 1, "[Config] Cache Mainline不是有效的JSON，非正常情况！！！"},
      {"an empty cache is fetched again", "1", "5", builtinPath, "", kHostMainline, 0, true, kHostMainline, 1,
       "[Config] Cache Mainline内容为空，非正常情况！！！"},
      {"a missing built-in copy falls back to the host", "1", "1", "Assets/Test/Configs/Nope.json", std::nullopt,
       kHostMainline, 0, true, kHostMainline, 1, "[Config] 加载包内的Mainline失败，非正常情况！！！"},
      {"an empty download fails after one download", "1", "5", builtinPath, std::nullopt, "", 0, false, "", 1,
       "[Config] Cache Mainline内容为空，非正常情况！！！"},
      {"the host fails every attempt", "1", "5", builtinPath, std::nullopt, kHostMainline, 3, false, "", 3,
       "[Config] 配置表远端下载失败: "},
      {"a host error page is no config", "1", "5", builtinPath, std::nullopt, "<html>gateway timeout</html>", 0, false,
       "", 1, "[Config] Cache Mainline不是有效的JSON，非正常情况！！！"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    main.ClearRequests();
    hostBody = c.hostBody;
    main.FailNext(kHostPath, 500, c.hostFailures);
    const std::string cachePath = "Config/Mainline_" + std::to_string(++index) + "_" + c.generation + ".json";
    if (c.cache) {
      ASSERT_TRUE(Engine::Files::WriteAtomic(DataFile(cachePath), *c.cache));
    }

    auto operation = Load({"Mainline", c.buildInGeneration, c.generation, c.localConfigPath, cachePath,
                           main.Url(kHostPath + "?versionId=" + c.generation)});
    EXPECT_EQ(operation->Status(), c.succeeds ? EOperationStatus::Succeed : EOperationStatus::Failed);
    EXPECT_EQ(operation->ConfigJson, c.text);
    EXPECT_EQ(main.CountOf(kHostPath), c.requests);
    EXPECT_GE(logs.Count('I', c.log) + logs.Count('E', c.log), 1) << c.log;
    if (c.requests > 0 && c.succeeds) {
      EXPECT_EQ(TestSupport::ReadFile(DataFile(cachePath)), c.hostBody);
    }
    if (!c.succeeds) {
      EXPECT_FALSE(Engine::Files::Exists(Engine::Web::PartialPath(DataFile(cachePath))));
    }
    // Each failed attempt but the last is retried with a log of the next attempt's number.
    EXPECT_EQ(logs.Count('E', "重试 2"), c.hostFailures >= 2 ? 1 : 0);
    EXPECT_EQ(logs.Count('E', "重试 3"), c.hostFailures >= 3 ? 1 : 0);
  }
}

TEST_F(ConfigLoadTest, ACachePathThatLeavesTheDataFolderIsRefused) {
  auto operation = Load({"Mainline", "1", "../5", "", "Config/../../Mainline_5.json", main.Url(kHostPath)});
  EXPECT_EQ(operation->Status(), EOperationStatus::Failed);
  EXPECT_EQ(main.CountOf(kHostPath), 0u);
}

TEST_F(ConfigLoadTest, CallersOfOneFileShareItsDownloadAndOtherPathsGetTheirOwn) {
  auto& files = Loom::DownloadFileMgr::Instance();
  const std::string url = main.Url(kHostPath);
  const fs::path first = DataFile("Config/a.json"), second = DataFile("Config/b.json");
  int successA = 0, successB = 0, successC = 0;
  std::vector<float> progress;
  auto a = files.DownloadFile(
      url, first, [&] { ++successA; }, nullptr, [&](float p) { progress.push_back(p); }, 3, 30);
  auto b = files.DownloadFile(
      url, first, [&] { ++successB; }, nullptr, nullptr, 1, 5);
  auto c = files.DownloadFile(
      url, second, [&] { ++successC; }, nullptr, nullptr, 3, 30);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  ASSERT_TRUE(runtime.StepUntil([&] { return a->IsDone() && c->IsDone(); }));
  EXPECT_EQ((std::vector{successA, successB, successC}), (std::vector{1, 1, 1}));
  EXPECT_EQ(main.CountOf(kHostPath), 2u);
  EXPECT_EQ(TestSupport::ReadFile(first), kHostMainline);
  EXPECT_EQ(TestSupport::ReadFile(second), kHostMainline);
  EXPECT_FALSE(progress.empty());

  // A finished download is not joined: the next request fetches the file again.
  auto again = files.DownloadFile(url, first, nullptr, nullptr, nullptr, 3, 30);
  EXPECT_NE(again, a);
  ASSERT_TRUE(runtime.StepUntil([&] { return again->IsDone(); }));
  EXPECT_EQ(main.CountOf(kHostPath), 3u);
}

TEST_F(ConfigLoadTest, OneAttemptMeansExactlyOneRequest) {
  main.FailNext(kHostPath, 404, 5);
  int failed = 0;
  auto operation = Loom::DownloadFileMgr::Instance().DownloadFile(
      main.Url(kHostPath), DataFile("Config/one.json"), nullptr, [&] { ++failed; }, nullptr, 1, 30);
  ASSERT_TRUE(runtime.StepUntil([&] { return operation->IsDone(); }));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(main.CountOf(kHostPath), 1u);
  EXPECT_EQ(logs.Count('E', "重试"), 0);
  EXPECT_FALSE(Engine::Files::Exists(DataFile("Config/one.json")));
}

}  // namespace
}  // namespace DownloadsTest
