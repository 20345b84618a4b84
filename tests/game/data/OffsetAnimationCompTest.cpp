/*
 * Checks a panel's enter and exit slides by stepping a test runtime through spans of time and
 * reading back position, group alpha and outline colour. The fixture rests the panel at (0, 100)
 * with an offset of (0, -200), so an enter starts at (0, -100). A separate test builds the
 * component from template text to show that its durations and offset can be set there.
 */
#include "game/data/OffsetAnimationComp.h"

#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/support/TestRuntime.h"

namespace {

using Engine::Vec2;
using Marigold::OffsetAnimationComp;

class OffsetAnimationCompTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node->Rect().SetAnchoredPosition({0, 100});
    node->AddComponent<Engine::CanvasGroup>();
    label->AddComponent<Engine::Outline>()->SetColor({0.1f, 0.2f, 0.3f, 0.9f});
    comp->targetPositionOffset = {0, -200};
  }
  Vec2 Position() const { return node->Rect().AnchoredPosition(); }
  float Alpha() const { return node->GetComponent<Engine::CanvasGroup>()->GetAlpha(); }

  // Declared first so that it is built before the nodes and destroyed after them.
  TestSupport::TestRuntime runtime;
  Engine::NodePtr node = Engine::Node::Create("panel");
  Engine::NodePtr label = Engine::Node::Create("label", node.get());
  OffsetAnimationComp* comp = node->AddComponent<OffsetAnimationComp>();
  int entered = 0, exited = 0;
};

TEST_F(OffsetAnimationCompTest, EnterSlidesFromTheOffsetToRestWhileFadingIn) {
  comp->PlayEnterAnimation([this] { ++entered; });
  EXPECT_EQ(Position(), (Vec2{0, -100}));
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  runtime.StepSeconds(0.25);
  EXPECT_GT(Position().y, -100.0f);
  EXPECT_LT(Position().y, 100.0f);
  // The outline takes the group's alpha as its own, not its initial 0.9 scaled by it; red keeps
  // its value.
  EXPECT_FLOAT_EQ(label->GetComponent<Engine::Outline>()->GetColor().a, Alpha()) << "outlines follow the fade";
  EXPECT_FLOAT_EQ(label->GetComponent<Engine::Outline>()->GetColor().r, 0.1f);
  EXPECT_EQ(entered, 0);
  runtime.StepSeconds(0.3);
  EXPECT_EQ(Position(), (Vec2{0, 100}));
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(entered, 1);
}

TEST_F(OffsetAnimationCompTest, ExitDuringEnterFinishesTheEnterFirstAndEndsHiddenAtRest) {
  comp->PlayEnterAnimation([this] { ++entered; });
  runtime.StepSeconds(0.1);
  // The enter is completed inside this call, callback included, so the exit does not take a
  // half-way position for the rest position.
  comp->PlayExitAnimation([this] { ++exited; });
  EXPECT_EQ(entered, 1) << "the running slide jumped to its end";
  EXPECT_EQ(Position(), (Vec2{0, 100})) << "the exit starts from rest";
  runtime.StepSeconds(0.55);
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(node->ActiveSelf());
  // Back at rest although hidden. The next enter adds the offset to this position, so any
  // remainder would make the panel drift with each round.
  EXPECT_EQ(Position(), (Vec2{0, 100}));
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);

  comp->PlayEnterAnimation();
  EXPECT_TRUE(node->ActiveSelf()) << "ready for the next enter";
  EXPECT_EQ(Position(), (Vec2{0, -100}));
}

TEST(OffsetAnimationCompTemplate, TemplatesSetTheDurationsAndOffset) {
  TestSupport::TestRuntime runtime;
  // The type must be registered before the text is loaded, since the template refers to it by
  // name.
  OffsetAnimationComp::RegisterComponentType();
  auto tree = Engine::TemplateLoader::LoadText(
      R"({"name": "button", "components": [{"type": "OffsetAnimationComp", "enterDuration": 0.3,
          "exitDuration": 0.7, "targetPositionOffset": [12, -50]}]})",
      "test.prefab");
  ASSERT_TRUE(tree);
  auto copy = Engine::Instantiate(*tree);
  auto* comp = copy->GetComponent<OffsetAnimationComp>();
  ASSERT_NE(comp, nullptr);
  EXPECT_FLOAT_EQ(comp->enterDuration, 0.3f);
  EXPECT_FLOAT_EQ(comp->exitDuration, 0.7f);
  EXPECT_EQ(comp->targetPositionOffset, (Vec2{12, -50}));
}

}  // namespace
