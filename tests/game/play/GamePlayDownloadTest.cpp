// The level controller on the real download queue and resource kit: the build's own packages, a
// content host on 127.0.0.1 serving the build's content-host folder, and the level's patch table
// read from the downloaded package.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/GameFlow.h"
#include "game/play/GamePlayManager.h"
#include "game/play/PlayServices.h"
#include "platform/core/Paths.h"
#include "services/analytics/Analytics.h"
#include "tests/support/PackedContentTest.h"

namespace {

namespace fs = std::filesystem;
using Marigold::GamePlayManager;
using Marigold::LevelType;

std::string ReadText(const fs::path& file) { return Engine::Files::ReadAll(file).value_or(""); }

class GamePlayDownloadTest : public TestSupport::PackedContentTest {
 protected:
  void SetUp() override {
    PackedContentTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StartApp({.res = &Loom::ResKit::Maker()});

    Marigold::PlayerDataManager::Instance().Initialize();
    ASSERT_TRUE(
        Marigold::ConfigManager::Instance().InitMainlineConfig(ReadText(Generated() / "Configs/Mainline.json")));

    Manager().SetScreens(&screens);
    Manager().SetServices(services);
    Marigold::IGameFlow::Install(&screens);
    Manager().Initialize();
  }
  void TearDown() override {
    if (IsSkipped()) return;
    Manager().Dispose({});
    Manager().SetScreens(nullptr);
    Manager().SetServices(nullptr);
    Marigold::IGameFlow::Install(nullptr);
    Marigold::HistoryManager::SetMaxHpProvider(nullptr);
    PackedContentTest::TearDown();
  }

  static GamePlayManager& Manager() { return GamePlayManager::Instance(); }
  // The "patch" entries of the level's generated table.
  static int PatchesIn(const std::string& assetId) {
    auto table = nlohmann::json::parse(ReadText(Generated() / "Art/Levels" / assetId / "PatchDB.json"));
    int count = 0;
    for (const auto& [key, entry] : table["patchDict"].items())
      if (entry["tag"] == "patch") ++count;
    return count;
  }

  int viewsOpened = 0;
  std::vector<std::string> toasts;
  std::vector<std::string> tracked;

  // No screens, recording what opens; going home disposes the level.
  struct Screens : Marigold::HeadlessPlayScreens, Marigold::IGameFlow {
    explicit Screens(GamePlayDownloadTest& test) : t(test) {}
    void OpenLoadingView() override {}
    void SetLoadingProgress(float) override {}
    void CloseLoadingView() override {}
    Marigold::IGameScreen* OpenGameView() override {
      ++t.viewsOpened;
      return nullptr;
    }
    void CloseGameView(std::function<void()> callback) override {
      if (callback) callback();
    }
    void OpenGameFailedPopup() override {}
    void OpenToastPopup(const std::string& text) override { t.toasts.push_back(text); }
    void EnterHome(const Loom::ObjectArray&) override { GamePlayManager::Instance().Dispose({}); }
    void EnterLevel(const Marigold::GameplayParam&) override {}
    GamePlayDownloadTest& t;
  } screens{*this};
  // The real downloads and packages; analytics recorded, fixed records.
  struct Services : Marigold::PlayServices {
    explicit Services(GamePlayDownloadTest& test) : t(test) {}
    void Track(const std::string& key, const Third::Params& data) override {
      t.tracked.push_back(key + " " + Third::Analytics::DictToString(data));
    }
    int MaxHp() override { return 5; }
    int MainViewType() override { return 1; }
    void LevelStart(const Marigold::LevelConfigData&, bool, bool) override {}
    GamePlayDownloadTest& t;
  };
  std::shared_ptr<Services> services = std::make_shared<Services>(*this);
};

TEST_F(GamePlayDownloadTest, ALevelFromTheContentHostIsBuiltFromItsPackageAndLaterOpensAtOnce) {
  auto level = Marigold::ConfigManager::Instance().GetLevelConfigData(5, LevelType::Mainline);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->assetId, "10005_nightsky");
  Manager().StartGame(level);
  EXPECT_EQ(tracked.at(0), "qv_dl_start package_name:ArtPackage_10005_nightsky,generation:1,vantry_version:");
  ASSERT_TRUE(runtime.StepUntil([&] { return Manager().GetGamePlayModel() != nullptr; }));
  auto* model = Manager().GetGamePlayModel();
  int found = -1, total = -1;
  model->GetPatchNumber(found, total, nullptr);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(total, PatchesIn("10005_nightsky"));
  EXPECT_GT(total, 0);
  EXPECT_EQ(model->GetHp(), 5);
  // The board opens once its pictures are decoded off the main thread.
  ASSERT_TRUE(runtime.StepUntil([&] { return viewsOpened == 1; }));
  EXPECT_EQ(tracked.back(), "qv_enter_gameplay level:5");

  // The package is on the device now: the next start builds the level inside the call, and the
  // board follows as soon as its pictures are in.
  Manager().Dispose({});
  Manager().Initialize();
  tracked.clear();
  Manager().StartGame(level);
  EXPECT_NE(Manager().GetGamePlayModel(), nullptr);
  EXPECT_EQ(viewsOpened, 1);
  ASSERT_TRUE(runtime.StepUntil([&] { return viewsOpened == 2; }));
  EXPECT_EQ(tracked.size(), 3u);
}

// A level left while its pictures decode opens no board afterwards.
TEST_F(GamePlayDownloadTest, ALevelLeftWhileItsPicturesDecodeOpensNoBoard) {
  auto level = Marigold::ConfigManager::Instance().GetLevelConfigData(5, LevelType::Mainline);
  ASSERT_NE(level, nullptr);
  Manager().StartGame(level);
  ASSERT_TRUE(runtime.StepUntil([&] { return viewsOpened == 1; }));  // the package is on the device now
  Manager().Dispose({});
  Manager().Initialize();
  Manager().StartGame(level);
  ASSERT_NE(Manager().GetGamePlayModel(), nullptr);
  Manager().Dispose({});
  runtime.StepUntil([] { return false; }, 300);  // long enough for the pictures to come in
  EXPECT_EQ(viewsOpened, 1);
}

TEST_F(GamePlayDownloadTest, ALevelTheHostCannotServeSendsThePlayerHome) {
  host.Stop();
  auto level = Marigold::ConfigManager::Instance().GetLevelConfigData(6, LevelType::Mainline);
  ASSERT_NE(level, nullptr);
  Manager().StartGame(level);
  ASSERT_TRUE(runtime.StepUntil([&] { return !toasts.empty(); }));
  EXPECT_EQ(toasts, std::vector<std::string>{"check_net"});
  EXPECT_EQ(tracked.back(), "qv_dl_result package_name:ArtPackage_" + level->assetId + ",result:fail");
  EXPECT_EQ(Manager().GetGamePlayModel(), nullptr);
  EXPECT_FALSE(Manager().IsInited());
  EXPECT_EQ(viewsOpened, 0);
}

}  // namespace
