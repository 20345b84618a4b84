/*
 * Checks that the fade helpers return at once and do their work over the following frames. Node
 * fades drive the alpha of a canvas group, graphic fades that of the graphic's colour, and hiding
 * switches the node off at the end. The steps of 0.1 and 0.25 seconds land inside a fade and after
 * it.
 */
#include "game/data/GraphicExtension.h"

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/TestRuntime.h"

namespace {

TEST(GraphicExtensionTest, FadeHideAddsACanvasGroupAndHidesTheNodeWhenTheFadeEnds) {
  TestSupport::TestRuntime runtime;
  auto node = Engine::Node::Create("panel");
  EXPECT_EQ(Marigold::EntityExtension::FadeHide(node.get()), node.get()) << "returned at once";
  auto* group = node->GetComponent<Engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(node->ActiveSelf());
  runtime.StepSeconds(0.1);
  EXPECT_GT(group->GetAlpha(), 0.0f);
  EXPECT_LT(group->GetAlpha(), 1.0f);
  // The node must stay active during the fade, since an inactive one would vanish at once instead
  // of fading.
  EXPECT_TRUE(node->ActiveSelf());
  runtime.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f);
  EXPECT_FALSE(node->ActiveSelf());

  Marigold::EntityExtension::FadeShow(node.get());
  // Showing works the other way round: the node is switched on first, so that the rise in alpha
  // can be seen.
  EXPECT_TRUE(node->ActiveSelf());
  runtime.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
  EXPECT_EQ(node->GetComponents<Engine::CanvasGroup>().size(), 1u) << "the group is reused";
}

TEST(GraphicExtensionTest, GraphicFadesDriveTheColourAlpha) {
  TestSupport::TestRuntime runtime;
  auto node = Engine::Node::Create("icon");
  auto* image = node->AddComponent<Engine::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1});
  // Starting from half alpha shows that the fade still ends at 0, and the red value checked below
  // shows that the other channels are left alone.
  Marigold::GraphicExtension::ColorAlpha(image, 0.5f);
  EXPECT_EQ(image->GetColor(), (Engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
  Marigold::GraphicExtension::FadeHide(image);
  runtime.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(image->GetAlpha(), 0.0f);
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_FLOAT_EQ(image->GetColor().r, 0.2f);
}

}  // namespace
