/*
 * Checks the enter and exit animations of views opened through the UI kit by stepping frames and
 * looking at the root's scale and at completion counters. Opening a view starts its enter
 * animation by itself. Closing one waits for the exit animation to call back, and that dependency
 * is what the last test holds open.
 */
#include <gtest/gtest.h>

#include "framework/ui/UIAnimationBase.h"
#include "tests/framework/ui/TestViews.h"
#include "tests/framework/ui/UiKitFixture.h"

namespace UiKitTest {
namespace {

// An exit animation that never ends.
class StuckExit : public Loom::UIAnimationBase {
 public:
  // Drops the callback it is given, so the kit is never told that the exit has finished.
  void PlayExitAnimation(std::function<void()>) override { ++exits; }
  int exits = 0;
};

class UIAnimationBaseTest : public ::testing::Test {
 protected:
  // The journal outlives a single test, so entries from earlier ones are cleared here.
  UIAnimationBaseTest() { Journal().clear(); }
  Fixture f;
};

TEST_F(UIAnimationBaseTest, TheEnterAnimationPopsTheRootInOverAFifthOfASecond) {
  auto* p = f.Kit().OpenSync<PopupP>();
  auto* animation = p->Owner().GetComponent<Loom::UIAnimationBase>();
  int opened = 0;
  // Set after opening but before the first step, which is when the animation begins, so its end is
  // not missed.
  animation->OnOpenAnimComplete = [&] { ++opened; };
  Engine::Node* root = p->Root();
  f.Step(4);  // begun in the first frame, 0.05 s in: growing towards 1.01
  EXPECT_GT(root->Rect().LocalScale().x, 1.0f);
  EXPECT_LE(root->Rect().LocalScale().x, 1.01f);
  f.Step(4);  // 0.117 s: on its way down to 0.98
  EXPECT_LT(root->Rect().LocalScale().x, 1.0f);
  EXPECT_EQ(opened, 0);
  f.Step(5);  // past 0.18 s
  EXPECT_FLOAT_EQ(root->Rect().LocalScale().x, 1.0f);
  EXPECT_EQ(opened, 1);
}

TEST_F(UIAnimationBaseTest, AViewShownAgainReplaysTheEnterAnimation) {
  auto* p = f.Kit().OpenSync<PopupP>();
  auto* animation = p->Owner().GetComponent<Loom::UIAnimationBase>();
  int opened = 0;
  animation->OnOpenAnimComplete = [&] { ++opened; };
  // Lets the first enter animation finish and count once; the replay then brings the total to 2.
  f.Step(20);
  f.Kit().OpenSync<PopupQ>();  // hides P
  EXPECT_FALSE(p->Owner().ActiveSelf());
  // The second argument closes Q without waiting for an exit animation, so P is active again
  // before another frame runs.
  f.Kit().Close<PopupQ>({}, true);
  EXPECT_TRUE(p->Owner().ActiveSelf());
  f.Step(20);
  EXPECT_EQ(opened, 2);
}

TEST_F(UIAnimationBaseTest, StartingTheEnterAnimationEndsARunningExitAnimationFirst) {
  auto* p = f.Kit().OpenSync<PopupP>();
  f.Step(20);
  auto* animation = p->Owner().GetComponent<Loom::UIAnimationBase>();
  int exited = 0;
  animation->PlayExitAnimation([&] { ++exited; });
  f.Step(3);
  // Three frames in, the exit is still running. Its callback must fire inside this call, or
  // whoever waits for the exit would never hear of it.
  animation->PlayEnterAnimation();
  EXPECT_EQ(exited, 1);
  f.Step(20);
  EXPECT_FLOAT_EQ(p->Root()->Rect().LocalScale().x, 1.0f);
}

TEST_F(UIAnimationBaseTest, AnExitAnimationThatNeverEndsKeepsTheViewAndRefusesMoreCloses) {
  auto* a = f.Kit().OpenSync<BaseA>();
  auto* stuck = a->Owner().AddComponent<StuckExit>();
  f.Step(2);
  int calls = 0;
  f.Kit().Close<BaseA>([&] { ++calls; });
  // Refused while the first close is pending: the exit is not played again, an error is logged and
  // the callback is not called.
  f.Kit().Close<BaseA>([&] { ++calls; });
  EXPECT_EQ(stuck->exits, 1);
  EXPECT_EQ(f.log.Count('E', "正在关闭中..."), 1);
  f.Step(60);
  EXPECT_EQ(f.Kit().GetUI<BaseA>(), a);
  EXPECT_EQ(calls, 0);
  // Closing immediately still works.
  f.Kit().Close<BaseA>({}, true);
  EXPECT_EQ(f.log.Count('E', "正在关闭中..."), 2);  // refused too: the view is still closing
  // Removes the view without needing the exit animation to finish.
  f.Kit().DestroyUI<BaseA>();
  EXPECT_EQ(f.Kit().GetUI<BaseA>(), nullptr);
}

}  // namespace
}  // namespace UiKitTest
