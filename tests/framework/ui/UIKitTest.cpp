/*
 * Drives a UI kit through opening, reopening, stacking and closing views, on a virtual clock that
 * moves when a test calls Step. The views from TestViews.h report their hooks to a shared journal,
 * the kit writes to a captured log and raises a screen event, and the template source counts loads
 * and releases; the tests compare these records with the stack, the sorting orders and the active
 * nodes. Frames matter throughout: a view's start hook waits for the first frame after its open,
 * exit animations take several frames, and node destruction waits for the end of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "framework/core/Define.h"
#include "framework/ui/UIButtonClickScaleEffect.h"
#include "framework/ui/SafeAreaSizer.h"
#include "framework/ui/UIAnimationBase.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "tests/framework/ui/TestViews.h"
#include "tests/framework/ui/UiKitFixture.h"

namespace UiKitTest {
namespace {

using Loom::App;
using Loom::ObjectArray;
using Loom::UILayer;
using Strings = std::vector<std::string>;

class UIKitTest : public ::testing::Test {
 protected:
  // The journal outlives a single test, so it is emptied first. The member f is already built when
  // this body runs, which is why App::Event() can be used here.
  UIKitTest() {
    Journal().clear();
    App::Event()->AddEvent(
        Loom::Define::Event::OnUIViewShowAtTop,
        Loom::EventDelegate<std::string>([this](const std::string& name) { shown.push_back(name); }));
  }
  // Runs before f is torn down, while the event kit still exists. The listener captures this, so
  // it must not stay registered after the test object is gone.
  ~UIKitTest() override { App::Event()->RemoveEventAll(Loom::Define::Event::OnUIViewShowAtTop); }
  Loom::UIKit& Kit() { return f.Kit(); }
  // A null view counts as not active, so a failed open reads as hidden instead of crashing.
  static bool Active(Loom::UIBase* view) { return view && view->Owner().ActiveInHierarchy(); }
  // Needs a live view with a Canvas on its own node; nested canvases are not looked at.
  static int Order(Loom::UIBase* view) { return view->Owner().GetComponent<Engine::Canvas>()->SortingOrder(); }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), entry));
  }

  // Declared before f, so it is destroyed after f, whose destructor still closes the remaining
  // views.
  Strings shown;
  Fixture f;
};

TEST_F(UIKitTest, OpenSyncBuildsTheViewOnItsLayerAndStartsItInOrder) {
  // Three kinds of argument, an int, a string and an empty any, to pin how the log prints them:
  // {3} {x} {}.
  auto* view = Kit().OpenSync<BaseA>({std::any(3), std::any(std::string("x")), std::any()});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Kit().GetUI<BaseA>(), view);
  EXPECT_EQ(view->Owner().Parent(), f.uiRoot);
  EXPECT_EQ(view->Path, "BaseA.prefab");
  auto* canvas = view->Owner().GetComponent<Engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->OverrideSorting());
  EXPECT_EQ(canvas->SortingLayerName(), "BaseLayer");
  EXPECT_EQ(canvas->SortingOrder(), 0);
  EXPECT_NE(view->Owner().GetComponent<Engine::GraphicRaycaster>(), nullptr);
  EXPECT_EQ(f.log.Count('I', "更新 界面参数 {3} {x} {}"), 1);
  EXPECT_EQ(Journal(), (Strings{"A.logic"}));  // the start hook waits for the first frame

  f.Step();
  EXPECT_EQ(Journal(), (Strings{"A.logic", "A.before", "A.enter"}));
  // The screen event names the object without "(Clone)".
  EXPECT_EQ(view->Owner().Name(), "BaseA(Clone)");
  EXPECT_EQ(shown, (Strings{"BaseA"}));
  ASSERT_NE(view->Root(), nullptr);
  EXPECT_NE(view->Root()->GetComponent<Loom::SafeAreaSizer>(), nullptr);
  EXPECT_EQ(std::any_cast<int>(view->Args()[0]), 3);
}

TEST_F(UIKitTest, OpenAsyncLoadsOverFramesAndRefusesASecondOpenMeanwhile) {
  // The source waits two frames before it loads, so the task is still pending here and the class
  // counts as opening until the steps below.
  auto task = Kit().OpenAsync<PopupP>({std::any(1)});
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_TRUE(Kit().IsOpening(typeid(PopupP)));
  EXPECT_EQ(Kit().OpenSync<PopupP>(), nullptr);
  auto second = Kit().OpenAsync<PopupP>();
  // A refused open is answered at once: its task is already complete and holds null, so a caller
  // that awaits it does not hang.
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result(), nullptr);
  EXPECT_EQ(f.log.Count('I', "界面正在打开中，无法重复打开"), 2);

  // Two frames for the load and one to spare.
  f.Step(3);
  ASSERT_TRUE(task.IsCompleted());
  PopupP* view = task.Result();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Kit().GetUI<PopupP>(), view);
  EXPECT_FALSE(Kit().IsOpening(typeid(PopupP)));
  // One load in total shows that the two refused opens never reached the template source.
  EXPECT_EQ(f.source->loads["PopupP.prefab"], 1);
}

TEST_F(UIKitTest, FailedOpensLogAndLeaveTheClassOpenable) {
  EXPECT_EQ(Kit().OpenSync<NoAttributeView>(), nullptr);
  EXPECT_EQ(f.log.Count('I', "找不到UI配置，无法打开"), 1);

  // The source returns null for a file it cannot open. The kit still hands the path back with
  // Release, so loads and releases stay paired even on failure.
  EXPECT_EQ(Kit().OpenSync<MissingM>(), nullptr);
  EXPECT_FALSE(Kit().IsOpening(typeid(MissingM)));
  EXPECT_EQ(f.source->releases["NoSuchView.prefab"], 1);

  // A load that throws faults the awaitable and frees the class too.
  f.source->failAsync = true;
  // The source throws after its frame delay, so the fault appears during the steps and not at the
  // call.
  auto task = Kit().OpenAsync<BaseA>();
  f.Step(3);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), std::runtime_error);
  EXPECT_FALSE(Kit().IsOpening(typeid(BaseA)));
  f.source->failAsync = false;
  // A class still marked as opening would be refused here and give null.
  EXPECT_NE(Kit().OpenSync<BaseA>(), nullptr);
}

TEST_F(UIKitTest, ReopenRefreshesMovesToTopAndKeepsArgumentsWhenGivenNone) {
  auto* p = Kit().OpenSync<PopupP>({std::any(1)});
  auto* q = Kit().OpenSync<PopupQ>();
  f.Step();
  EXPECT_FALSE(Active(p));  // a popup hides the popup under it
  Journal().clear();
  shown.clear();

  EXPECT_EQ(Kit().OpenSync<PopupP>({std::any(2)}), p);
  EXPECT_EQ(f.log.Count('I', "界面已经打开中，执行OnRefresh方法"), 1);
  // Reopening moved PopupP from the bottom to the top without creating a second entry.
  EXPECT_EQ(Kit().Stack(), (std::vector<Loom::UIType>{typeid(PopupQ), typeid(PopupP)}));
  EXPECT_EQ(Journal(), (Strings{"P.refresh"}));
  EXPECT_EQ(shown, (Strings{"PopupP"}));
  EXPECT_EQ(std::any_cast<int>(p->Args()[0]), 2);
  EXPECT_TRUE(Active(p));
  EXPECT_FALSE(Active(q));
  EXPECT_EQ(Order(q), 0);
  // Orders follow the position within the layer in steps of 200: PopupQ is now first at 0, PopupP
  // second at 200.
  EXPECT_EQ(Order(p), 200);

  // An empty argument list does not replace the stored one; the 2 from the previous open must
  // survive.
  Kit().OpenSync<PopupP>({});
  EXPECT_EQ(std::any_cast<int>(p->Args()[0]), 2);
}

// Which views the visibility pass shows, for stacks opened bottom first.
TEST_F(UIKitTest, VisibilityFollowsTheLayersOfTheStack) {
  using Open = std::function<Loom::UIBase*()>;
  // Each open is a different template instance, so the calls are wrapped in one function type and
  // can be picked by the short names used in the table.
  const std::map<std::string, Open> open = {
      {"A", [&] { return Kit().OpenSync<BaseA>(); }},  {"B", [&] { return Kit().OpenSync<BaseB>(); }},
      {"S", [&] { return Kit().OpenSync<SceneS>(); }}, {"P", [&] { return Kit().OpenSync<PopupP>(); }},
      {"Q", [&] { return Kit().OpenSync<PopupQ>(); }}, {"T1", [&] { return Kit().OpenSync<TopT1>(); }},
      {"T2", [&] { return Kit().OpenSync<TopT2>(); }},
  };
  struct Case {
    Strings stack;
    Strings shown;
  };
  // The hidden run is contiguous. For A, P, B the view right under B is a popup, so the popup run
  // is hidden; it ends at A, which stays shown although it is on B's own layer.
  const std::vector<Case> cases = {
      {{"A", "P"}, {"A", "P"}},                // a higher layer leaves the one under it shown
      {{"A", "B"}, {"B"}},                     // a view hides its own layer under it
      {{"A", "B", "S"}, {"S"}},                // a lower layer hides the run of the layer under it
      {{"A", "P", "B"}, {"A", "B"}},           // ... and no further
      {{"P", "Q", "A"}, {"A"}},                // popups hidden by a base view on top
      {{"T1", "T2", "A"}, {"T1", "T2", "A"}},  // TopLayer views are never hidden
  };
  for (const auto& c : cases) {
    std::map<std::string, Loom::UIBase*> views;
    for (const auto& name : c.stack) views[name] = open.at(name)();
    // Collected in stack order, the same order as the expected list, so the two vectors compare
    // directly.
    Strings active;
    for (const auto& name : c.stack)
      if (Active(views[name])) active.push_back(name);
    EXPECT_EQ(active, c.shown) << "stack " << ::testing::PrintToString(c.stack);
    // Close and step after each stack, so that neither stack entries nor nodes waiting for
    // destruction carry over into the next case.
    Kit().CloseAll();
    f.Step();
  }
  auto* p = Kit().OpenSync<PopupP>();
  EXPECT_EQ(p->Owner().GetComponent<Engine::Canvas>()->SortingLayerName(), "PopupLayer");
  // The popups of earlier cases leave no gap: the first view on an emptied layer gets 0 again.
  EXPECT_EQ(Order(p), 0);
}

TEST_F(UIKitTest, AViewUncoveredByACloseIsShownAgainAndRefreshed) {
  auto* a = Kit().OpenSync<BaseA>();
  auto* b = Kit().OpenSync<BaseB>();
  f.Step();
  EXPECT_FALSE(Active(a));
  Journal().clear();
  shown.clear();
  // No step follows before the checks: uncovering, refresh and screen event all happen within the
  // Close call.
  Kit().Close<BaseB>();
  EXPECT_TRUE(Active(a));
  EXPECT_EQ(Count("A.refresh"), 1);
  EXPECT_EQ(shown, (Strings{"BaseA"}));
  (void)b;

  // A lower-layer view hidden by one of its own layer comes back when that one closes, although
  // the view under it is on a higher layer.
  auto* s = Kit().OpenSync<SceneS>();
  Kit().OpenSync<SceneS2>();
  EXPECT_FALSE(Active(s));
  Kit().Close<SceneS2>();
  EXPECT_TRUE(Active(s));
  // The stack is now A, S. S sits on the lower layer and is on top, so it still hides A.
  EXPECT_FALSE(Active(a));
}

TEST_F(UIKitTest, DrawOrderFollowsTheStackAfterReopeningTheLowestOfThree) {
  auto* t1 = Kit().OpenSync<TopT1>();
  auto* t2 = Kit().OpenSync<TopT2>();
  auto* t3 = Kit().OpenSync<TopT3>();
  EXPECT_EQ((std::vector<int>{Order(t1), Order(t2), Order(t3)}), (std::vector<int>{0, 200, 400}));
  // Reopening T1, then T2, then T3 brings the stack back to T1, T2, T3, so each round again starts
  // with T1 lowest. The second round shows that the orders are assigned afresh and do not grow
  // with the number of reopens.
  for (int round = 0; round < 2; ++round) {
    Kit().OpenSync<TopT1>();
    EXPECT_EQ((std::vector<int>{Order(t2), Order(t3), Order(t1)}), (std::vector<int>{0, 200, 400}));
    f.Step();
    // The topmost view takes the hit in the middle of the screen.
    auto hits = f.ui->Events().RaycastAll(Fixture::Screen({0, 0}));
    ASSERT_FALSE(hits.empty());
    // The hit list starts with the view drawn last: T1 at order 400 comes before T3 at 200 and T2
    // at 0.
    EXPECT_EQ(hits.front().Get(), t1->Root());
    Kit().OpenSync<TopT2>();
    Kit().OpenSync<TopT3>();
  }
}

TEST_F(UIKitTest, NestedCanvasesAndParticlesDrawAtTheViewOrderPlusTheirOwn) {
  Kit().OpenSync<BaseA>();
  Kit().OpenSync<TopT1>();
  auto* n = Kit().OpenSync<NestedN>();
  auto* overlay = n->FindChildComponent<Engine::Canvas>("root/overlay");
  auto* sparks = n->FindChildComponent<Engine::ParticleBurst>("root/sparks");
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(sparks, nullptr);
  EXPECT_EQ(overlay->SortingLayerName(), "MiddleLayer");
  // The view is first on its layer with order 0, so the overlay lands at 0 + 5 and the sparks at 0
  // + 3. Both also take over the view's sorting layer, or they would be drawn among another
  // layer's views.
  EXPECT_EQ(overlay->SortingOrder(), 5);
  EXPECT_EQ(sparks->sortingOrder, 3);
  // Moved up within its layer by a second middle-layer view below it... re-sorted again and again,
  // the nested orders stay the view's order plus their own.
  auto* n2 = Kit().OpenSync<NestedN>();
  EXPECT_EQ(n2, n);
  Kit().OpenSync<BaseB>();
  Kit().OpenSync<NestedN>();
  // Orders are counted per layer, so the base and top views in the same stack do not raise this
  // one above 0.
  EXPECT_EQ(Order(n), 0);
  EXPECT_EQ(overlay->SortingOrder(), 5);
  EXPECT_EQ(sparks->sortingOrder, 3);
}

TEST_F(UIKitTest, CloseWithTheExitAnimationRemovesTheViewOnceAfterIt) {
  auto* p = Kit().OpenSync<PopupP>();
  // Lets the view start and finish its entrance. Without this the close would take the path for
  // views that have not begun, which skips the exit animation.
  f.Step(20);
  Strings calls;
  Kit().Close<PopupP>([&] { calls.push_back("first"); });
  EXPECT_TRUE(Kit().IsClosing(typeid(PopupP)));
  // A close during a close is refused with an error in the log, and its callback is dropped:
  // "second" never shows up in the calls.
  Kit().Close<PopupP>([&] { calls.push_back("second"); });
  EXPECT_EQ(f.log.Count('E', "UiKitTest::TestView<UiKitTest::PopupPTag> 正在关闭中..."), 1);
  f.Step(10);  // 0.17 s: still there, shrinking
  EXPECT_EQ(Kit().GetUI<PopupP>(), p);
  EXPECT_LT(p->Root()->Rect().LocalScale().x, 0.95f);
  EXPECT_TRUE(calls.empty());
  // 14 frames in all, about 0.23 s, are enough for the exit animation to end.
  f.Step(4);
  EXPECT_EQ(Kit().GetUI<PopupP>(), nullptr);
  EXPECT_EQ(calls, (Strings{"first"}));
  EXPECT_EQ(Count("P.exit"), 1);
  // The exit hook and the release of the template are done by the time the callback has run; the
  // destroy hook is checked one frame later.
  EXPECT_EQ(f.source->releases["PopupP.prefab"], 1);
  f.Step();
  EXPECT_EQ(Count("P.destroy"), 1);
  EXPECT_TRUE(Kit().Stack().empty());
}

TEST_F(UIKitTest, CloseImmediatelyOrOfAClosedViewRunsTheCallbackAtOnce) {
  Kit().OpenSync<PopupP>();
  f.Step(20);
  int calls = 0;
  // The second argument skips the exit animation, so the view is gone and the callback has run
  // when Close returns, without a step.
  Kit().Close<PopupP>([&] { ++calls; }, true);
  EXPECT_EQ(Kit().GetUI<PopupP>(), nullptr);
  EXPECT_EQ(calls, 1);
  // The class is no longer open, yet the callback still runs, so code that continues from it is
  // not left waiting.
  Kit().Close<PopupP>([&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(UIKitTest, AViewClosedBeforeItBeganGoesAtOnce) {
  Kit().OpenSync<PopupP>();
  int calls = 0;
  // No frame has passed since the open, so the start hook has not run. The close is immediate even
  // though it was not asked to be.
  Kit().Close<PopupP>([&] { ++calls; });
  EXPECT_EQ(Kit().GetUI<PopupP>(), nullptr);
  EXPECT_EQ(calls, 1);
}

TEST_F(UIKitTest, ReopenDuringTheExitAnimationKeepsTheViewItHandsBack) {
  auto* p = Kit().OpenSync<PopupP>();
  f.Step(20);
  int closed = 0;
  Kit().Close<PopupP>([&] { ++closed; });
  // 0.1 s into the exit animation, well before its end.
  f.Step(6);
  // The reopen takes back the same object: closing is cancelled, the waiting callback runs once,
  // and the exit hook and the template release do not happen.
  auto* again = Kit().OpenSync<PopupP>();
  EXPECT_EQ(again, p);
  EXPECT_FALSE(Kit().IsClosing(typeid(PopupP)));
  EXPECT_EQ(closed, 1);  // the close request has ended
  // Half a second, longer than the whole exit animation. If the cancelled animation were still
  // running, it would remove the view or leave it shrunken within this time.
  f.Step(30);
  ASSERT_EQ(Kit().GetUI<PopupP>(), p);
  EXPECT_FALSE(p->IsNull());
  EXPECT_TRUE(Active(p));
  EXPECT_FLOAT_EQ(p->Root()->Rect().LocalScale().x, 1.0f);
  EXPECT_EQ(Count("P.exit"), 0);
  EXPECT_EQ(f.source->releases["PopupP.prefab"], 0);
  // It can be closed again normally.
  Kit().Close<PopupP>();
  f.Step(20);
  EXPECT_EQ(Kit().GetUI<PopupP>(), nullptr);
}

TEST_F(UIKitTest, CloseAllDuringALoadNeverReleasesTheTemplateOfALiveView) {
  auto first = Kit().OpenAsync<BaseA>();
  // Drops the pending load from the kit's books, which is why the second open of the same class
  // below is accepted instead of refused.
  Kit().CloseAll();
  // The first load has already taken its delay of two frames, so the four apply to the second one:
  // the first ends within three steps, the second within six.
  f.source->asyncFrames = 4;
  auto second = Kit().OpenAsync<BaseA>();
  f.Step(3);  // the first load ends, dropped
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.Result(), nullptr);
  EXPECT_EQ(f.log.Count('I', "界面打开失败，已经被关闭"), 1);
  // Releasing here would take the template away from the second open, which is still loading the
  // same path.
  EXPECT_EQ(f.source->releases["BaseA.prefab"], 0);
  f.Step(3);
  ASSERT_TRUE(second.IsCompleted());
  ASSERT_NE(second.Result(), nullptr);
  EXPECT_EQ(f.source->releases["BaseA.prefab"], 0);

  // The same with a synchronous open after CloseAll.
  Kit().CloseAll();
  f.source->releases.clear();
  f.source->asyncFrames = 2;
  auto dropped = Kit().OpenAsync<BaseB>();
  Kit().CloseAll();
  // This view is live before the dropped load ends, so the end of that load must neither replace
  // it nor release its template.
  auto* live = Kit().OpenSync<BaseB>();
  f.Step(3);
  EXPECT_EQ(dropped.Result(), nullptr);
  EXPECT_EQ(Kit().GetUI<BaseB>(), live);
  EXPECT_EQ(f.source->releases["BaseB.prefab"], 0);
}

TEST_F(UIKitTest, CloseAllExitsAndDestroysEveryView) {
  Kit().OpenSync<BaseA>();
  Kit().OpenSync<HiddenH>();
  f.Step();
  Journal().clear();
  Kit().CloseAll();
  EXPECT_EQ(Count("A.exit"), 1);
  // A single close would merely hide this view; CloseAll ends it for good, with its exit hook.
  EXPECT_EQ(Count("H.exit"), 1);
  EXPECT_EQ(Kit().GetUI<BaseA>(), nullptr);
  EXPECT_TRUE(Kit().Stack().empty());
  // Views about to be removed get no refresh while the stack empties.
  EXPECT_EQ(Count("A.refresh"), 0);
}

// A view that closes lets go of the pictures only it showed as it closes, not with its nodes at the
// end of the frame (a level's pictures go before the next one's are decoded); a view hidden on
// close keeps them for its return.
TEST_F(UIKitTest, AClosedViewLetsGoOfItsPicturesAtOnceAndAHiddenOneKeepsThem) {
  auto* a = Kit().OpenSync<BaseA>();
  auto* h = Kit().OpenSync<HiddenH>();
  f.Step(20);
  // Weak pointers, because a strong one held by the test would itself keep the pictures alive.
  std::weak_ptr<Engine::Texture> shownByA, shownByH;
  for (auto [view, picture] :
       {std::pair{static_cast<Loom::UIBase*>(a), &shownByA}, std::pair{static_cast<Loom::UIBase*>(h), &shownByH}}) {
    // This shared pointer ends with the loop pass, which leaves the sprite on the child node as
    // the picture's owner.
    auto texture = Engine::Texture::FromPixels(Engine::PixelBuffer(4, 4, {9, 9, 9, 255}), "picture");
    Engine::Node* child = Engine::Node::Create("picture", &view->Owner()).get();
    child->AddComponent<Engine::Image>()->SetSprite(Engine::Sprite::Create(texture));
    *picture = texture;
  }
  Kit().Close<HiddenH>({}, true);
  // Both closes skip the animation and no step follows, so an expired pointer below can come from
  // the close itself and not from the destruction of the nodes.
  Kit().Close<BaseA>({}, true);
  EXPECT_TRUE(shownByA.expired()) << "before the frame ends";
  EXPECT_FALSE(shownByH.expired());
  f.Step();
  EXPECT_FALSE(shownByH.expired());
}

TEST_F(UIKitTest, BackKeyGoesToTheTopmostActiveView) {
  Engine::Input::InjectKeyPress(Engine::KeyCode::Escape);
  f.Step();
  EXPECT_EQ(f.log.Count('I', "返回键被点击"), 1);  // nothing open: nothing else happens

  Kit().OpenSync<BaseA>();
  auto* p = Kit().OpenSync<PopupP>();
  f.Step();
  Journal().clear();
  // Back and Escape are both treated as the back key; the journal shows that the popup gets it and
  // the base view below does not.
  Engine::Input::InjectKeyPress(Engine::KeyCode::Back);
  f.Step();
  EXPECT_EQ(Journal(), (Strings{"P.back"}));
  EXPECT_EQ(Kit().GetTopUI(), p);

  // Deactivates the node behind the kit's back: the popup stays in the stack, but the key goes
  // past it to the next active view.
  p->Owner().SetActive(false);
  Journal().clear();
  Engine::Input::InjectKeyPress(Engine::KeyCode::Escape);
  f.Step();
  EXPECT_EQ(Journal(), (Strings{"A.back"}));
  EXPECT_EQ(Kit().GetTopUI(), Kit().GetUI<BaseA>());
}

TEST_F(UIKitTest, HideOnCloseViewsAreHiddenKeptAndShownAgainOnReopen) {
  Kit().OpenSync<BaseA>();
  auto* h = Kit().OpenSync<HiddenH>({std::any(7)});
  f.Step(20);
  Journal().clear();
  Kit().Close<HiddenH>();
  f.Step(20);
  // A hidden view leaves the stack but stays registered, so GetUI still finds it while the layer
  // query reports nothing shown.
  EXPECT_EQ(Kit().GetUI<HiddenH>(), h);
  EXPECT_FALSE(Active(h));
  EXPECT_FALSE(Kit().IsShowUIByLayer(UILayer::PopupLayer));
  // The list query is true if one of its layers shows a view; here BaseA is enough.
  EXPECT_TRUE(Kit().IsShowUIByLayers({UILayer::PopupLayer, UILayer::BaseLayer}));
  EXPECT_EQ(Kit().Stack(), (std::vector<Loom::UIType>{typeid(BaseA)}));
  EXPECT_EQ(Count("H.exit"), 0);
  EXPECT_EQ(f.source->releases["HiddenH.prefab"], 0);

  // Reopened without arguments, the view is the same object, is refreshed, and still has the 7
  // from its first open.
  EXPECT_EQ(Kit().OpenSync<HiddenH>(), h);
  EXPECT_TRUE(Active(h));
  EXPECT_EQ(Kit().Stack().back(), Loom::UIType(typeid(HiddenH)));
  EXPECT_EQ(Count("H.refresh"), 1);
  EXPECT_EQ(std::any_cast<int>(h->Args()[0]), 7);
}

TEST_F(UIKitTest, SubscriptionsMadeWithTheViewAsTargetAreDroppedWhenItExits) {
  Kit().OpenSync<BaseA>();
  f.Step();
  EXPECT_EQ(App::Event()->CallbackCount("Ping"), 1u);
  Kit().Close<BaseA>();
  // Nothing in the test unsubscribes; the exit of the view drops what was registered with it as
  // target.
  EXPECT_EQ(App::Event()->CallbackCount("Ping"), 0u);
}

// What the pre-click hook is called with while this lives.
struct ClickHooks {
  using UIButton = Loom::Utility::UIButton;
  // The callback list is static and outlives the test, and the listener captures this. Tying it to
  // this object's lifetime keeps it from being called on a dead one.
  ClickHooks() {
    id = UIButton::BtnClickPreCallback.AddListener(
        [this](Loom::Utility::BtnSoundType s, Loom::Utility::BtnVibrationType v) { calls.emplace_back(s, v); });
  }
  ~ClickHooks() { UIButton::BtnClickPreCallback.RemoveListener(id); }
  // The size check guards calls[0]. A failed ASSERT returns from this helper, not from the test
  // that called it.
  void ExpectOneNormalClick() const {
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, Loom::Utility::BtnSoundType::NormalClick);
    EXPECT_EQ(calls[0].second, Loom::Utility::BtnVibrationType::LightImpact);
  }
  std::vector<std::pair<Loom::Utility::BtnSoundType, Loom::Utility::BtnVibrationType>> calls;
  int id = 0;
};

TEST_F(UIKitTest, TheMaskButtonClosesTheViewThroughThePreClickHook) {
  ClickHooks hooks;
  auto* p = Kit().OpenSync<PopupP>();
  f.Step(20);
  // Press skips pointer input and raycasts and fires the button directly.
  p->FindChildComponent<Engine::Button>("mask_button")->Press();
  hooks.ExpectOneNormalClick();
  EXPECT_TRUE(Kit().IsClosing(typeid(PopupP)));
  f.Step(20);
  EXPECT_EQ(Kit().GetUI<PopupP>(), nullptr);
}

// A close button wired once in a shared base, as the popups that share their widgets do; the
// class opened is the class closed. It keeps the default of no logic object.
class CloseButtonBase : public Loom::UIView {
 public:
  void AddEvent() override { CloseOnClick("root/btn_close"); }
};
class CloseButtonView : public CloseButtonBase {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{UILayer::PopupLayer, "PopupQ.prefab"};
};

TEST_F(UIKitTest, ACloseButtonClosesTheClassThatWasOpenedWithTheClickHookAndThePressEffect) {
  ClickHooks hooks;
  auto* view = Kit().OpenSync<CloseButtonView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Logic(), nullptr);
  // Must be added before the first frame: the start hook looks the button up by its path, and by
  // the step below it has to exist.
  Engine::NodePtr close = Engine::Node::Create("btn_close", view->Root());
  auto* button = close->AddComponent<Engine::Button>();
  f.Step(20);  // the start hook wires the button
  EXPECT_NE(close->GetComponent<Loom::UIButtonClickScaleEffect>(), nullptr);
  button->Press();
  hooks.ExpectOneNormalClick();
  // The shared base names no class, yet the class marked as closing is the derived one that was
  // opened.
  EXPECT_TRUE(Kit().IsClosing(typeid(CloseButtonView)));
  f.Step(20);
  EXPECT_EQ(Kit().GetUI<CloseButtonView>(), nullptr);
}

}  // namespace
}  // namespace UiKitTest
