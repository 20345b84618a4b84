// What a level sends, on the outside services' stand-ins: the level controller with the real
// analytics behind it; the events are read back from the channel logs in the data folder.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/PlayServices.h"
#include "platform/sdk/StandIn.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/AnalyticsEventManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/PellardHelper.h"
#include "tests/services/hub/ServicesFixture.h"

namespace {

using Marigold::GamePlayManager;
using Marigold::PatchPtr;
using Marigold::PlayerDataManager;

// Two entries are tagged patch, so the level is won after two removals; the base entry is not one
// of them.
constexpr const char* kTable = R"({"patchDict": {
  "base": {"name": "base", "pos": [834, 1212], "tag": "base", "layer": 0},
  "key": {"name": "key", "pos": [100, 700], "tag": "patch", "layer": 2},
  "pot": {"name": "pot", "pos": [500, 600], "tag": "patch", "layer": 1}}})";

// The real analytics; the package is on the device and no template is needed.
struct Services : Marigold::PlayServices {
  void StartDownload(const std::string& package, const std::string&, std::optional<std::string>,
                     Loom::EDownloadTaskPriority, Loom::PackageCallback onSuccess, Loom::PackageCallback,
                     Loom::PackageProgressCallback, bool immediately) override {
    // The callback runs inside the call, so the level is loaded by the time StartGame returns and
    // the test can read the model on the next line. A request that is not immediate gets no
    // answer.
    if (immediately && onSuccess) onSuccess(package);
  }
  void ResumeDownload() override {}
  // The same table is returned for whatever level is asked for, so the level's number does not
  // change how it is won.
  std::optional<std::string> LoadPatchTable(const Marigold::LevelConfigData&) override { return kTable; }
  void UnloadPackage(const std::string&) override {}
  void CreatePatchTemplatePool() override {}
  int MaxHp() override { return 5; }
  int MainViewType() override { return 1; }
};

class LevelAnalyticsTest : public ServicesFixture {
 protected:
  // The analytics and the level controller are singletons that outlive a test, so their state is
  // reset here as well as in the destructor. Screens and services are handed over before the
  // controller is initialized.
  LevelAnalyticsTest() {
    Marigold::AnalyticsManager::Instance().ResetForTests();
    Third::PellardHelper::DependencyStatus = Engine::Sdk::DependencyStatus::Available;
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
    // Five rows make level 4 the asset a4 and leave a level 5 to move on to after the win.
    EXPECT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(
        R"([["a1","1","1",""],["a2","1","1",""],["a3","1","1",""],["a4","1","1",""],["a5","1","1",""]])"));
    Manager().SetScreens(&screens);
    Manager().SetServices(std::make_shared<Services>());
    Manager().Initialize();
  }
  // The controller was given a plain pointer to the screens member, which is destroyed right after
  // this body. It is therefore disposed first and then loses the pointer.
  ~LevelAnalyticsTest() override {
    Manager().Dispose({});
    Manager().SetScreens(nullptr);
    Manager().SetServices(nullptr);
    Marigold::HistoryManager::SetMaxHpProvider(nullptr);
    Marigold::AnalyticsManager::Instance().ResetForTests();
    Marigold::AnalyticsEventManager::Instance().Dispose();
  }
  static GamePlayManager& Manager() { return GamePlayManager::Instance(); }
  // Later matches overwrite earlier ones, so the last event of that name in the log wins. If there
  // is none, the result is a null JSON value.
  static nlohmann::ordered_json Last(const std::string& name) {
    nlohmann::ordered_json found;
    for (const auto& line : Engine::Sdk::ReadChannel("pellard"))
      if (line.value("event", "") == name) found = line["params"];
    return found;
  }

  Marigold::HeadlessPlayScreens screens;
};

TEST_F(LevelAnalyticsTest, ALevelStartsInTheChannelLogsAndAWinAtASegmentEndEarnsTwoHints) {
  PlayerDataManager::Instance().SetCurrMainlineLevel(4);
  Manager().StartGame(4);
  ASSERT_NE(Manager().GetGamePlayModel(), nullptr);
  auto start = Last("BeginOfStages");
  EXPECT_EQ(start["Stage"], 4);
  EXPECT_EQ(start["StageName"], "a4");
  EXPECT_EQ(start["LevelType"], "main");
  EXPECT_EQ(start["Again"], "None");

  // This is a copy, because the events sent in the loop take patches out of the model's own list.
  const Marigold::PatchList remain = Manager().GetGamePlayModel()->GetRemainPatchList();
  for (const auto& patch : remain)
    Loom::App::Event()->DispatchEvent<PatchPtr>(Marigold::Define::Event::PatchRemoved, patch);
  // The second removal completes the level, and the current level has moved from 4 to 5 before the
  // loop ends.
  EXPECT_EQ(PlayerDataManager::Instance().CurrMainlineLevel(), 5);
  auto earn = Last("EarnVirtualCurrency");
  EXPECT_EQ(earn["Name"], "hints");
  EXPECT_EQ(earn["Value"], 2);
  EXPECT_EQ(earn["Category"], "level_success");
  EXPECT_EQ(earn["Stage"], "a4");

  // A hint spent on the level sends both spend events.
  Manager().Services().SpendVirtualCurrency(Manager().GetGamePlayModel()->GetLevelData().get());
  EXPECT_EQ(CountEvents("pellard", "spend_virtual_currency"), 1);
  // The current level is 5 by now, yet the event names a4: the stage comes from the level data
  // passed in, not from the player's progress.
  EXPECT_EQ(Last("SpendVirtualCurrency")["Stage"], "a4");
}

}  // namespace
