// The framework's samples: the four tables, the storage procedure driven by injected keys, and the
// battle scene's enemy and player from their committed templates.
#include "framework/samples/SampleProcedures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/core/LocalStorageKit.h"
#include "framework/samples/SceneBehaviours.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/ui/Input.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace {

using namespace Marigold;
using Engine::Input;
using Engine::KeyCode;

// A row is a positional array whose first cell is the id that GetItem looks up, so [1001, 12.5,
// [3, 4]] fills Damage from the second cell and Buff from the third.
TEST(SampleTablesTest, RowsAreReadByColumnAndABadTextFailsTheLoad) {
  SkillTable skills;
  skills.Deserialize(R"({"data": [[1001, 12.5, [3, 4]], [7, 1, []]]})");
  auto row = skills.GetItem<SkillTableItem>(1001);
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->Damage, 12.5f);
  EXPECT_EQ(row->Buff, (std::vector<int>{3, 4}));
  EXPECT_TRUE(skills.GetItem<SkillTableItem>(7)->Buff.empty());

  Demo2Table demo;
  demo.Deserialize(R"({"data": [[5, "five", "the fifth"]]})");
  EXPECT_EQ(demo.GetItem<Demo2TableItem>(5)->Des, "the fifth");

  const char* bad[] = {
      R"({"data": [[1, 1.0, [1]], [1, 2.0, [2]]]})",  // the same id twice
      R"({"data": {"1": [1, 1.0, [1]]}})",            // data not an array
      R"({"rows": []})",                              // no data
      R"({"data": [[1, "many", [1]]]})",              // a name where the damage belongs
      "not json",
  };
  for (const char* text : bad) {
    // Each text gets a fresh table, so the emptiness check cannot be spoiled by rows of an earlier
    // text.
    Skill1Table table;
    EXPECT_ANY_THROW(table.Deserialize(text)) << text;
    // A failed load leaves no rows behind. The first text holds a good row before the repeated id,
    // and that row must be gone too.
    EXPECT_TRUE(table.GetDataDic().empty()) << text;
  }
}

TEST(SampleTablesTest, TheCommittedSkillTableReadsAndItsBuffsAreLoggedInOrder) {
  std::ifstream file(std::string(MARIGOLD_ASSETS) + "/Marigold/Bundles/Configs/Skill.json");
  std::stringstream text;
  text << file.rdbuf();
  SkillTable skills;
  skills.Deserialize(text.str());
  // Made after the load, so whatever the load itself logs stays out of the count of two.
  TestSupport::LogCapture log;
  ProcedureConfigTest::LogBuffs(skills.GetItem<SkillTableItem>(1001).get());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "1");
  EXPECT_EQ(log.Lines()[1].text, "2");
  // A null row logs nothing: the count is still two.
  ProcedureConfigTest::LogBuffs(nullptr);
  EXPECT_EQ(log.Lines().size(), 2u);
}

// A started App (no launch procedure) on the virtual clock, with keys and touches.
class SampleSceneTest : public ::testing::Test {
 protected:
  // The component types are registered before a test loads a template that names them, and the
  // fixed 1080 x 1920 screen puts the halves at 540 and 960 for the touch tests.
  void SetUp() override {
    Input::Reset();
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::RegisterUiComponents();
    RegisterSampleComponentTypes();
    // Set before the App component is added, so that start-up already logs into the capture.
    Loom::App::SetStartUpLogger(log.Get());
    app = Engine::Node::Create("App");
    app->AddComponent<Loom::App>("Marigold");
  }
  void TearDown() override {
    // GoogleTest runs TearDown before the fixture's members are destroyed, so the logger pointer
    // is taken back while log still exists.
    Loom::App::SetStartUpLogger(nullptr);
    Input::Reset();
  }
  void Press(KeyCode key) {
    Input::InjectKeyPress(key);
    // The key is injected between frames; the procedure answers it while frames run, so the checks
    // come after the steps.
    runtime.Step(2);
  }
  Engine::NodePtr FromTemplate(const std::string& name, Engine::Vec3 position) {
    std::ifstream file(std::string(MARIGOLD_ASSETS) + "/Marigold/Bundles/Prefab/" + name + ".prefab");
    std::stringstream text;
    text << file.rdbuf();
    auto templ = Engine::TemplateLoader::LoadText(text.str(), name + ".prefab");
    EXPECT_NE(templ, nullptr);
    auto node = Engine::Instantiate(*templ);
    // Placed before the next frame runs, so the components' first frame already finds the node at
    // the given position.
    node->Rect().SetPosition(position);
    return node;
  }
  // Level and text must both match exactly, and the search covers the whole capture, not just the
  // latest lines.
  bool HasLine(char level, const std::string& text) const {
    for (const auto& line : log.Lines())
      if (line.level == level && line.text == text) return true;
    return false;
  }

  // Members are destroyed in reverse order: app lets go of its node while ui and runtime still
  // exist, and log goes last.
  TestSupport::LogCapture log;
  TestSupport::TestRuntime runtime;
  Engine::UiSystem ui{nullptr};
  Engine::NodePtr app;
};

TEST_F(SampleSceneTest, TheConfigSampleStoresTypedValuesAndAnswersItsKeys) {
  // No frame is stepped before the checks below, so the change itself must enter the procedure and
  // store the three values.
  Loom::App::ChangeProcedure<ProcedureConfigTest>();
  EXPECT_TRUE(HasLine('E', "this is string"));
  using Type = Loom::LocalStorageKit::TypeEnum;
  const auto& keys = Loom::App::LocalStorage()->Keys();
  EXPECT_EQ(keys.at("test001"), Type::String);
  EXPECT_EQ(keys.at("test002"), Type::Int);
  EXPECT_EQ(keys.at("test003"), Type::Float);

  Press(KeyCode::D);  // before A: the default
  EXPECT_TRUE(HasLine('E', "-1"));
  Press(KeyCode::A);
  Press(KeyCode::D);
  EXPECT_TRUE(HasLine('E', "15"));
  // The default passed here is 0, so 19 can come only from a stored value.
  EXPECT_EQ(Loom::App::LocalStorage()->GetData("test19", 0), 19);

  // Without a gateway record the token refresh is refused with a log; B and C fail quietly in
  // their own tasks when no server copy is reachable.
  Press(KeyCode::R);
  EXPECT_TRUE(HasLine('E', "no gateway record to refresh the token of"));
  Press(KeyCode::B);
  Press(KeyCode::C);
  EXPECT_EQ(Loom::App::LocalStorage()->GetStorageVersion(), 0);
}

TEST_F(SampleSceneTest, AnEnemyTurnsRedWhileThePlayerTouchesItAndBlueWhenItLeaves) {
  auto enemy = FromTemplate("Enemy", {2, 0, 0});
  auto player = FromTemplate("Player", {0, 0, 0});
  // The first frame lets the components start; the trigger is asked for its material after that.
  runtime.Step();
  auto material = enemy->GetComponent<EnemyTrigger>()->GetMaterial();
  ASSERT_NE(material, nullptr);
  // Both must hand out the same object, otherwise the trigger would colour a material that is not
  // the one drawn.
  EXPECT_EQ(material, enemy->GetComponent<Engine::MeshRenderer>()->GetMaterial());
  EXPECT_EQ(material->GetColor("_Color").r, 1.0f);
  EXPECT_EQ(material->GetColor("_Color").b, 1.0f);

  // From two units apart to 0.2 across and 0.1 up, which makes the two touch. Moving to x = -1
  // below puts them three units apart again.
  player->Rect().SetPosition({1.8f, 0.1f, 0});
  runtime.Step(2);
  EXPECT_EQ(material->GetColor("_Color"), (Engine::Color{1, 0, 0, 1}));
  player->Rect().SetPosition({-1, 0, 0});
  runtime.Step(2);
  EXPECT_EQ(material->GetColor("_Color"), (Engine::Color{0, 0, 1, 1}));
}

TEST_F(SampleSceneTest, ThePlayerMovesATenthAFrameTowardTheTouchedQuarter) {
  auto player = FromTemplate("Player", {0, 0, 0});
  runtime.Step();
  EXPECT_FLOAT_EQ(player->GetComponent<PlayerController>()->Speed, 0.1f);
  struct Case {
    Engine::Vec2 touch;  // screen pixels, y up
    float dx, dy;
  };
  // A touch left of 540 lowers x and one below 960 raises y, so {100, 100} gives -0.1 and +0.1 a
  // frame.
  const Case cases[] = {{{100, 100}, -0.1f, 0.1f},
                        {{1000, 100}, 0.1f, 0.1f},
                        {{100, 1800}, -0.1f, -0.1f},
                        {{540, 960}, 0.1f, -0.1f}};  // the half itself counts as the right and upper side
  for (const auto& c : cases) {
    Input::InjectPointerDown(0, c.touch);
    // The frame that takes up the touch is stepped before start is read, so the difference covers
    // exactly three held frames: 3 * 0.1 = 0.3. The player is not put back between cases, which is
    // why differences are compared and not positions.
    runtime.Step();
    const Engine::Vec3 start = player->Rect().Position();
    runtime.Step(3);
    const Engine::Vec3 end = player->Rect().Position();
    EXPECT_NEAR(end.x - start.x, 3 * c.dx, 1e-4f);
    EXPECT_NEAR(end.y - start.y, 3 * c.dy, 1e-4f);
    Input::InjectPointerUp(0, c.touch);
    // The release gets its own frame, so the next case starts without a touch.
    runtime.Step();
  }
  // No touch, no movement.
  const Engine::Vec3 rest = player->Rect().Position();
  runtime.Step(3);
  EXPECT_FLOAT_EQ(player->Rect().Position().x, rest.x);
}

}  // namespace
