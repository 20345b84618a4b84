// The login view's logic object: the login event leads to the level at the current mainline level.
#include "game/flow/LoginLogic.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "framework/core/EventKit.h"
#include "framework/ui/UIView.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/ProcedureGamePlay.h"
#include "tests/game/data/GameFixture.h"

namespace {

using Marigold::LoginLogic;
using Marigold::ProcedureGamePlay;

// A view class of its own, as the login view is.
class TestLoginView : public Loom::UIView {
 public:
  // The view supplies no logic, as the test constructs LoginLogic itself and calls its lifecycle
  // methods by hand.
  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray&) override { return nullptr; }
};

class LoginLogicTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Level() hands out a reference to hooks shared beyond this test, so they are copied here and
    // written back in TearDown.
    saved = ProcedureGamePlay::Level();
    ProcedureGamePlay::Level() = {};
    // Records the level instead of starting a game.
    ProcedureGamePlay::Level().startGameByIndex = [this](int level) { started.push_back(level); };
  }
  void TearDown() override {
    // Restoring also drops the lambda, which captures this fixture and must not be called once it
    // is gone.
    ProcedureGamePlay::Level() = saved;
    GameFixture::TearDown();
  }
  // The tests check right after this call without stepping a frame, so listeners have to react
  // within the dispatch.
  void Login() { Loom::App::Event()->DispatchEvent(Marigold::Define::UI::LOGINBTNCLICK); }

  ProcedureGamePlay::LevelHooks saved;
  std::vector<int> started;
};

TEST_F(LoginLogicTest, TheLoginEventEntersTheCurrentLevelUntilTheLogicIsDestroyed) {
  Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(4);
  // Set to true beforehand so that the false read after the login proves the login cleared it.
  Loom::App::SetData(Marigold::Define::Const::ISCHECKMODE, true);
  auto viewNode = Engine::Node::Create("LoginView");
  auto* view = viewNode->AddComponent<TestLoginView>();
  LoginLogic logic(*view);

  Login();  // not subscribed yet
  EXPECT_TRUE(started.empty());
  logic.OnBeforeStart();
  logic.OnEnter();
  EXPECT_EQ(logs.Count('I', "LoginLogic BeforeStart"), 1);
  EXPECT_EQ(logs.Count('I', "LoginLogic OnEnter"), 1);

  Login();
  EXPECT_EQ(started, (std::vector<int>{4}));
  EXPECT_EQ(Loom::App::Procedure()->GetCurrStateType(), std::type_index(typeid(ProcedureGamePlay)));
  EXPECT_FALSE(Loom::App::GetData<bool>(Marigold::Define::Const::ISCHECKMODE));

  logic.OnDestroy();
  EXPECT_EQ(logs.Count('I', "LoginLogic OnDestory"), 1);
  Login();
  // The single entry is the one from the login before OnDestroy; a subscription left behind would
  // have added a second.
  EXPECT_EQ(started.size(), 1u);
}

}  // namespace
