/*
 * Checks when the slider game unlocks and what opening it does, using the built-in settings or a
 * JSON text placed in the remote config. The handler supplies the player's level and the config
 * supplies the level needed and the layout. Open returns a task that finishes over several frames,
 * so the tests step the virtual clock until it is done.
 */
#include "features/slidergame/SliderGameMgr.h"

#include "features/slidergame/SliderGameItem.h"

#include <gtest/gtest.h>

#include "platform/core/Node.h"
#include "services/remote/RemoteConfigBase.h"
#include "services/common/Callbacks.h"
#include "services/remote/RemoteConfigManager.h"
#include "tests/game/data/GameFixture.h"

using namespace RevadadIvi::SliderGame;

namespace {

// The tests here change just the level; the other answers are fixed fillers for the interface.
struct FakeSliderHandler : ISilderGameHandler {
  int level = 1;
  int GetMainlineLevel() override { return level; }
  int GetBaseClaimNum() override { return 100; }
  std::vector<int> GetMultipleList() override { return {2, 3, 5, 3, 2}; }
  void OfferReward(int, int) override {}
  int GetTokenNum() override { return 0; }
};

class SliderGameMgrTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // These objects outlive a test, so values fetched by an earlier one are cleared before
    // Initialize and the handler follow.
    Third::RemoteConfigManager::ResetForTests();
    Third::RecordSubscriptions::ResetForTests();
    Third::Callbacks::ResetForTests();
    Mgr().Initialize();
    Mgr().SetHandler(handler);
  }
  void TearDown() override {
    Mgr().SetHandler(nullptr);
    Third::RemoteConfigManager::ResetForTests();
    GameFixture::TearDown();
  }
  SliderGameMgr& Mgr() { return SliderGameMgr::Instance(); }
  void Fetched(const std::string& json) {
    Third::RemoteConfigManager::Instance().Model().SetConfigValue(SliderGameConfig::RemoteKey, json);
  }
  // Runs the open to its end on the virtual clock.
  bool RunOpen(SliderGameItem* item = nullptr) {
    auto task = Mgr().Open("mainline_22", item);
    // The limit of 120 frames turns an open that hangs into a failed expectation instead of an
    // endless loop.
    for (int i = 0; i < 120 && !task.IsCompleted(); ++i) runtime.Step();
    EXPECT_TRUE(task.IsCompleted());
    return task.IsCompleted() && task.Result();
  }

  std::shared_ptr<FakeSliderHandler> handler = std::make_shared<FakeSliderHandler>();
};

TEST_F(SliderGameMgrTest, TheDefaultRecordOpensAtLevel23Inline) {
  auto record = SliderGameMgr::CurrentConfig();
  EXPECT_EQ(std::make_tuple(record->open_level, record->uitype, record->speed), std::make_tuple(23, 2, 1.2f));

  // The needed level itself is enough: 22 is locked and 23 is open. A refused open also leaves the
  // scene name empty.
  handler->level = 22;
  EXPECT_FALSE(Mgr().IsUnlock());
  EXPECT_FALSE(RunOpen());
  EXPECT_EQ(Mgr().GetOpenSceneName(), "");

  handler->level = 23;
  EXPECT_TRUE(Mgr().IsUnlock());
  auto item = Engine::Node::Create("obj_SliderGameItem");
  auto body = Engine::Node::Create("m_item_body");
  body->SetParent(item.get());
  auto* slider = item->AddComponent<SliderGameItem>();
  // Letting this pop finish first means that the larger scale seen later must come from Open.
  runtime.StepSeconds(0.6);  // the item's own first pop
  item->SetActive(false);
  auto open = Mgr().Open("mainline_22", slider);
  EXPECT_TRUE(item->ActiveSelf());
  // At 0.15 seconds the pop is still under way; after 0.55 in total the scale is back to 1 and the
  // task is complete.
  runtime.StepSeconds(0.15);
  EXPECT_GT(body->Rect().LocalScale().x, 1.05f);  // the body pops
  runtime.StepSeconds(0.4);
  ASSERT_TRUE(open.IsCompleted());
  EXPECT_TRUE(open.Result());
  EXPECT_FLOAT_EQ(body->Rect().LocalScale().x, 1.0f);
  EXPECT_EQ(Mgr().GetOpenSceneName(), "mainline_22");
}

TEST_F(SliderGameMgrTest, TheFetchedLayoutDecidesWhatShows) {
  handler->level = 30;
  struct Case {
    const char* json;
    int uitype;
  };
  const std::vector<Case> cases = {{R"({"open_level": 10, "uitype": 1})", 1},
                                   {R"({"open_level": 10, "uitype": 3})", 3}};
  for (const auto& c : cases) {
    Fetched(c.json);
    EXPECT_EQ(Mgr().GetOpenUiType(), c.uitype);
    EXPECT_TRUE(RunOpen()) << c.json;
  }
  // The level is still 30, one short of the 31 now needed.
  Fetched(R"({"open_level": 31})");
  EXPECT_FALSE(Mgr().IsUnlock());
}

TEST_F(SliderGameMgrTest, WithoutAHandlerTheSliderStaysLocked) {
  Mgr().SetHandler(nullptr);
  EXPECT_FALSE(Mgr().IsUnlock());
  EXPECT_FALSE(RunOpen());
}

}  // namespace
