// The login view's logic object: the login event leads to the level at the current mainline level.
#include "game/protocol/LoginLogic.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIView.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "tests/game/data/GameFixture.h"

namespace {

using Marigold::GameplayParam;
using Marigold::LoginLogic;

// A view class of its own, as the login view is.
class TestLoginView : public Loom::UIView {
 public:
};

// Records the levels asked for.
class RecordingFlow : public Marigold::IGameFlow {
 public:
  // Counted so that the test can show that a login does not lead to the home screen.
  void EnterHome(const Loom::ObjectArray&) override { ++homes; }
  void EnterLevel(const GameplayParam& param) override { levels.push_back(param); }
  int homes = 0;
  std::vector<GameplayParam> levels;
};

class LoginLogicTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Hands over the address of a member, so the installed flow is valid only as long as this
    // fixture.
    Marigold::IGameFlow::Install(&flow);
  }
  void TearDown() override {
    // Removed before the fixture ends, since the installed pointer would otherwise outlive the
    // flow it points to.
    Marigold::IGameFlow::Install(nullptr);
    GameFixture::TearDown();
  }
  // Sends the event through the app and never touches the logic object, so a level can be entered
  // only through the logic's own subscription.
  void Login() { Loom::App::Event()->DispatchEvent(Marigold::Define::UI::LOGINBTNCLICK); }

  RecordingFlow flow;
};

TEST_F(LoginLogicTest, TheLoginEventEntersTheCurrentLevelUntilTheLogicIsDestroyed) {
  Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(4);
  auto viewNode = Engine::Node::Create("LoginView");
  // Declared after the node and therefore destroyed before it, so the view that the logic was
  // given is still there until the logic is gone.
  LoginLogic logic(*viewNode->AddComponent<TestLoginView>());

  Login();  // not subscribed yet
  EXPECT_TRUE(flow.levels.empty());
  logic.OnBeforeStart();
  logic.OnEnter();
  EXPECT_EQ(logs.Count('I', "LoginLogic BeforeStart"), 1);
  EXPECT_EQ(logs.Count('I', "LoginLogic OnEnter"), 1);

  Login();
  ASSERT_EQ(flow.levels.size(), 1u);
  EXPECT_EQ(flow.levels[0].levelIdx, 4);
  EXPECT_FALSE(flow.levels[0].isCheckMode);
  EXPECT_EQ(flow.levels[0].levelConfig, nullptr);
  EXPECT_EQ(flow.homes, 0);

  logic.OnDestroy();
  EXPECT_EQ(logs.Count('I', "LoginLogic OnDestory"), 1);
  // The count stays at one from the earlier login, which shows that the subscription ended with
  // OnDestroy.
  Login();
  EXPECT_EQ(flow.levels.size(), 1u);
}

}  // namespace
