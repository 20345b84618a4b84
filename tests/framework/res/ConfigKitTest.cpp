// Config tables from the config package, which comes through the download queue from a content
// host on 127.0.0.1 (or, marked so in the settings asset, straight from the asset folders).
#include "framework/core/ConfigKit.h"
#include "framework/res/ConfigLoader.h"

#include <cstdlib>
#include <stdexcept>

#include "framework/res/PackageDownloadMgr.h"
#include "tests/framework/res/ContentHost.h"
#include "tests/support/ScopedEnv.h"

namespace ConfigTest {

struct ItemRow : Loom::TableItemBase {
  int Id = 0;
  std::string name;
  int count = 0;
};
struct OtherRow : Loom::TableItemBase {};

// {"data": [[id, name, count], ...]}; a repeated id is refused.
class ItemTable : public Loom::TableBase {
 public:
  void Deserialize(const std::string& jsonData) override {
    const auto document = nlohmann::json::parse(jsonData);
    for (const auto& row : document.at("data")) {
      auto item = std::make_shared<ItemRow>();
      item->Id = row.at(0).get<int>();
      item->name = row.at(1).get<std::string>();
      item->count = row.at(2).get<int>();
      if (!_dataDic.emplace(item->Id, item).second) throw std::runtime_error("a repeated id");
    }
  }
};

// Expects {"rows": ...}, which the item text is not.
class RowsTable : public Loom::TableBase {
 public:
  void Deserialize(const std::string& jsonData) override { (void)nlohmann::json::parse(jsonData).at("rows"); }
};

namespace {

using DownloadsTest::ContentHostTest;
using DownloadsTest::Json;

const std::string kItems = "Assets/Test/Tables/Items.json";
const std::string kVersionPath = "/Bundles/Android/ConfigPackage/ConfigPackage.version";

class ConfigKitTest : public ContentHostTest {
 protected:
  void TearDown() override {
    Loom::PackageDownloadMgr::Instance().AbortAllDownload();
    ContentHostTest::TearDown();
  }

  // Runs the task on the frame loop to its end; "" when it succeeded, else what it threw.
  std::string Run(Engine::Task<void> task) {
    EXPECT_TRUE(runtime.StepUntil([&] { return task.IsCompleted(); }));
    try {
      task.Result();
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  // The package load, recording its callbacks and the end of the task in order.
  Engine::Task<void> LoadPackage(const std::string& generation) {
    auto load = loader.LoadPackage(
        "ConfigPackage", generation, [&] { events.push_back("success"); }, [&] { events.push_back("fail"); },
        [&](float) { ++progressReports; });
    try {
      co_await std::move(load);
    } catch (...) {
      events.push_back("ended in failure");
      throw;
    }
    events.push_back("ended");
  }

  Loom::ConfigKit kit;
  Loom::ConfigLoader loader{kit};
  std::vector<std::string> events;
  int progressReports = 0;
};

TEST_F(ConfigKitTest, TablesLoadFromTheDownloadedConfigPackageAndRowsAreFoundById) {
  EXPECT_EQ(kit.GetTable<ItemTable>(), nullptr);
  EXPECT_EQ(logs.Count('E', "不存在配置：ConfigTest::ItemTable"), 1);

  EXPECT_EQ(Run(LoadPackage("4")), "");
  EXPECT_EQ(events, (std::vector<std::string>{"success", "ended"}));
  EXPECT_GT(progressReports, 0);
  EXPECT_TRUE(kit.IsInitialized());
  EXPECT_EQ(logs.Count('I', "加载成功"), 1);
  EXPECT_EQ(main.CountOf("/Bundles/Android/ConfigPackage/ConfigPackage_4.json"), 1u);

  EXPECT_EQ(Run(loader.LoadConfig<ItemTable>(kItems)), "");
  auto hint = kit.GetTableItem<ItemTable, ItemRow>(2);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->name, "hint");
  EXPECT_EQ(hint->count, 2);
  EXPECT_EQ(kit.GetTable<ItemTable>()->GetDataDic().size(), 2u);

  logs.Clear();
  EXPECT_EQ((kit.GetTableItem<ItemTable, ItemRow>(9)), nullptr);
  EXPECT_EQ(logs.Count('E', "不存在该id：id = 9,table = ConfigTest::ItemTable"), 1);
  EXPECT_EQ((kit.GetTableItem<ItemTable, OtherRow>(1)), nullptr);  // another row type: no log
  EXPECT_EQ(logs.Count('E', "不存在该id"), 1);

  // Loading a type again replaces it; a failed load leaves what was there.
  auto first = kit.GetTable<ItemTable>();
  EXPECT_EQ(Run(loader.LoadConfig<ItemTable>(kItems)), "");
  EXPECT_NE(kit.GetTable<ItemTable>(), first);
  auto second = kit.GetTable<ItemTable>();
  EXPECT_NE(Run(loader.LoadConfig<ItemTable>("Assets/Test/Tables/Missing.json")), "");
  EXPECT_EQ(kit.GetTable<ItemTable>(), second);
  EXPECT_NE(Run(loader.LoadConfig<RowsTable>(kItems)), "");
  logs.Clear();
  EXPECT_EQ(kit.GetTable<RowsTable>(), nullptr);
  EXPECT_EQ(logs.Count('E', "不存在配置：ConfigTest::RowsTable"), 1);

  // The package is on the device now: a later start is answered inside the call.
  Loom::ConfigKit later;
  Loom::ConfigLoader laterLoader(later);
  bool told = false;
  auto again = laterLoader.LoadPackage(
      "ConfigPackage", "4", [&] { told = true; }, nullptr, nullptr);
  EXPECT_TRUE(told);
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_TRUE(later.IsInitialized());
}

struct FailedLoad {
  const char* name;
  std::string generation;
  int hostFailures;  // refusals of the version file on each host
  std::size_t versionRequests;
};

TEST_F(ConfigKitTest, AFailedPackageLoadCallsTheFailCallbackAndEndsInFailure) {
  const FailedLoad cases[] = {
      {"no generation", "", 0, 0},
      // The VeryHigh request and its second try at Normal.
      {"hosts refusing", "4", 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    main.ClearRequests();
    main.FailNext(kVersionPath, 503, c.hostFailures);
    fallback.FailNext("/spare" + kVersionPath, 503, c.hostFailures);
    EXPECT_EQ(Run(LoadPackage(c.generation)), "Fail");
    EXPECT_EQ(events, (std::vector<std::string>{"fail", "ended in failure"}));
    EXPECT_FALSE(kit.IsInitialized());
    EXPECT_EQ(main.CountOf(kVersionPath), c.versionRequests);
  }
}

TEST_F(ConfigKitTest, APackageMarkedEditorSimulateIsReadFromTheAssetFoldersWithoutCallbacks) {
  WriteGameSetting(
      Json::array({{{"packageName", "ConfigPackage"}, {"playMode", 0}, {"generation", "4"}, {"vantryVersion", "4"}}}));
  std::string result;
  {
    TestSupport::ScopedEnv roots("MARIGOLD_ASSET_ROOTS", Content().string());
    result = Run(LoadPackage("4"));
  }
  EXPECT_EQ(result, "");
  EXPECT_EQ(events, std::vector<std::string>{"ended"});
  EXPECT_FALSE(kit.IsInitialized());
  EXPECT_TRUE(main.Requests().empty());

  EXPECT_EQ(Run(loader.LoadConfig<ItemTable>(kItems)), "");
  auto coin = kit.GetTableItem<ItemTable, ItemRow>(1);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name, "coin");
}

}  // namespace
}  // namespace ConfigTest
