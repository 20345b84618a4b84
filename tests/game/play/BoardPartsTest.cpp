// The board's small parts on their own, in a runtime on the virtual clock: the tray list's layout
// and scrolling, the flight curve, the fit of a picture into its parent, the bend of a found
// patch's flight, a patch's path move and the removal of one tap handler.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/App.h"
#include "game/play/BezierFlyToTarget.h"
#include "game/play/HorizontalScrollListManager.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemClick.h"
#include "game/play/ScaleToFit.h"
#include "platform/core/Node.h"
#include "platform/ui/ScrollRect.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace {

using Marigold::BezierFlyToTarget;
using Marigold::HorizontalScrollListManager;

// Exercises the board's components on bare nodes built by hand, with time moved forward by the
// runtime's Step and StepSeconds rather than by waiting. MakeList sets up a scroll view with its
// list and leaves scroll, content and cell in the fixture, where X and the list tests read the
// cells' positions; the flight, fit, path and tap tests build their own nodes instead. The
// expected positions follow from the sizes chosen here, so changing the 200-wide cell or a list
// width changes the numbers below.
class BoardPartsTest : public ::testing::Test {
 protected:
  // A list `width` wide over a scroll view, with `items` cells of the template.
  HorizontalScrollListManager* MakeList(float width, int items) {
    scroll = Engine::Node::Create("scr_item");
    scroll->Rect().SetSizeDelta({width, 260});
    Engine::NodePtr viewport = Engine::Node::Create("Viewport", scroll.get());
    viewport->Rect().SetAnchors({0, 0}, {1, 1});
    content = Engine::Node::Create("trans_content", viewport.get());
    content->Rect().SetSizeDelta({width, 240});
    auto* rect = scroll->AddComponent<Engine::ScrollRect>();
    rect->SetContent(content.get());
    rect->SetViewport(viewport.get());
    cell = Engine::Node::Create("cell");
    // With the list's gap of 10, a cell 200 wide gives a step of 210 from one cell to the next,
    // the number behind the positions expected below.
    cell->Rect().SetSizeDelta({200, 200});
    auto* list = scroll->AddComponent<HorizontalScrollListManager>();
    list->contentPanel = content->AsRef();
    list->itemPrefab = cell->AsRef();
    list->scrollRect = Engine::Ref<Engine::ScrollRect>(rect);
    list->SetEnabled(true);  // made bare, it disabled itself for want of its content and template
    for (int i = 0; i < items; ++i) list->AddNewItem();
    rt.Step(30);
    return list;
  }
  // The expected values treat this x as the cell's left edge: a first cell at the left end reads
  // 0, not 100.
  float X(int index) { return content->Children()[index]->Rect().AnchoredPosition().x; }

  // Members are destroyed in reverse order, so the nodes below go before the log and the runtime
  // they ran in.
  TestSupport::TestRuntime rt;
  TestSupport::LogCapture log;
  Engine::NodePtr scroll, content, cell;
};

TEST_F(BoardPartsTest, AShortListIsCentredAndALongOneStartsAtTheLeftPaddingOnce) {
  auto* list = MakeList(1000, 3);
  // Three cells take 3 * 210 - 10 = 620 of the 1000 available, and half of the remaining 380 is
  // 190.
  EXPECT_FLOAT_EQ(X(0), 190);
  EXPECT_FLOAT_EQ(X(1), 400);
  EXPECT_FLOAT_EQ(X(2), 610);
  EXPECT_FLOAT_EQ(content->Rect().SizeDelta().x, 1000);

  list->leftPadding = 30;
  for (int i = 0; i < 5; ++i) list->AddNewItem();
  rt.Step(30);
  // Eight cells need 1700 with the padding, more than 1000, so centring gives way to the left
  // padding.
  EXPECT_FLOAT_EQ(X(0), 30);
  EXPECT_FLOAT_EQ(content->Rect().SizeDelta().x, 30 + 8 * 210 - 10) << "the padding counts once";
}

TEST_F(BoardPartsTest, RemovingSlidesTheRestAndBadRequestsAreRefusedWithAWarning) {
  auto* list = MakeList(600, 6);
  Engine::Node* second = content->Children()[1].get();
  EXPECT_TRUE(list->RemoveItem(content->Children()[0].get()));
  EXPECT_EQ(list->Count(), 5);
  rt.Step();
  EXPECT_GT(second->Rect().AnchoredPosition().x, 0) << "the move takes 0.3 s";
  rt.StepSeconds(0.35);
  EXPECT_FLOAT_EQ(second->Rect().AnchoredPosition().x, 0);

  Engine::NodePtr stranger = Engine::Node::Create("stranger");
  struct Case {
    std::function<void()> call;
    const char* warning;
  } cases[] = {
      {[&] { EXPECT_FALSE(list->RemoveItem(nullptr)); }, "尝试删除空对象，操作取消"},
      {[&] { EXPECT_FALSE(list->RemoveItem(stranger.get())); }, "要删除的对象不是列表的子节点，操作取消"},
      {[&] { list->RemoveItemAt(9); }, "移除索引超出范围，操作取消"},
      {[&] { list->InsertItem(-1); }, "插入索引超出范围，将添加到末尾"},
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(log.Count('W', c.warning), 1) << c.warning;
  }
  EXPECT_EQ(list->Count(), 6) << "only the insert added a cell";
}

TEST_F(BoardPartsTest, ScrollingShowsTheItemThirdFromTheLeftWithinTheEnds) {
  auto* list = MakeList(600, 20);
  EXPECT_FLOAT_EQ(list->ScrollPositionFor(0), 0);
  EXPECT_FLOAT_EQ(list->ScrollPositionFor(1), 0);
  // The content is 4190 wide in a window of 600, so 3590 can scroll. Item 10 goes to (8 * 210 +
  // 105) / 3590, about 0.497; by the same rule item 1 would give -105 and item 19 would give 3675,
  // which are held to 0 and 1.
  EXPECT_NEAR(list->ScrollPositionFor(10), (8 * 210 + 105) / (20 * 210 - 10 - 600.0f), 1e-5);
  EXPECT_FLOAT_EQ(list->ScrollPositionFor(19), 1);
  bool done = false;
  list->ScrollToItem(10, true, [&] { done = true; });
  rt.StepSeconds(0.35);
  EXPECT_TRUE(done);
  bool never = false;
  list->ScrollToItem(20, true, [&] { never = true; });
  rt.StepSeconds(0.35);
  EXPECT_FALSE(never) << "an index outside the list scrolls nothing and calls nothing";
}

TEST_F(BoardPartsTest, TheFlightLastsItsLengthAtItsSpeedAtLeastHalfASecondAndEndsOnAMovingTarget) {
  Engine::NodePtr parent = Engine::Node::Create("top");
  Engine::NodePtr target = Engine::Node::Create("cell", parent.get());
  Engine::NodePtr flyer = Engine::Node::Create("patch", parent.get());
  auto* fly = flyer->AddComponent<BezierFlyToTarget>();
  // With no offset the control point lies on the start, so the path is straight and its length is
  // the distance itself.
  fly->curveOffset = {0, 0};
  rt.Step();
  // 4800 in 2 s means 2400 units a second; 600 would take 0.25 s and is raised to the half-second
  // minimum.
  struct Case {
    float distance, seconds;
  } cases[] = {{600, 0.5f}, {4800, 2.0f}};
  for (const auto& c : cases) {
    flyer->Rect().SetLocalPosition({0, 0, 0});
    target->Rect().SetLocalPosition({c.distance, 0, 0});
    fly->target = target->AsRef();
    fly->StartFlying(nullptr);
    EXPECT_NEAR(fly->Duration(), c.seconds, 1e-3) << c.distance;
  }
  int arrived = 0;
  // The last case left a 2 s flight ahead. The target moves after 1 s, and 2.2 s in all must be
  // enough to arrive once at its new place.
  fly->StartFlying([&] { ++arrived; });
  rt.StepSeconds(1);
  target->Rect().SetLocalPosition({100, 300, 0});
  rt.StepSeconds(1.2);
  EXPECT_EQ(arrived, 1);
  EXPECT_NEAR(flyer->Rect().LocalPosition().x, 100, 1e-3);
  EXPECT_NEAR(flyer->Rect().LocalPosition().y, 300, 1e-3);

  // The control point stays where the flight began it, however the target moves.
  fly->curveOffset = {350, 250};
  fly->StartFlying(nullptr);
  Engine::Vec2 control = fly->ControlPoint();
  EXPECT_FLOAT_EQ(control.x, 100 + 350);
  target->Rect().SetLocalPosition({-500, 0, 0});
  rt.Step(5);
  EXPECT_FLOAT_EQ(fly->ControlPoint().x, control.x);
  // A target that goes away stops the flight without its callback.
  int stopped = 0;
  fly->StartFlying([&] { ++stopped; });
  Engine::Destroy(target.get());
  rt.StepSeconds(3);
  EXPECT_EQ(stopped, 0);
  EXPECT_FALSE(fly->IsFlying());
}

TEST_F(BoardPartsTest, PicturesFitTheirParentAndFoundPatchesBendAwayFromTheEdge) {
  Engine::NodePtr parent = Engine::Node::Create("parent");
  parent->Rect().SetSizeDelta({100, 100});
  Engine::NodePtr picture = Engine::Node::Create("picture", parent.get());
  auto* fit = picture->AddComponent<Marigold::ScaleToFit>();
  struct Case {
    Engine::Vec2 size;
    float scale;
  } cases[] = {{{200, 100}, 0.5f}, {{50, 50}, 2.0f}, {{100, 400}, 0.25f}};
  // The scale is the smaller of the two ratios of parent to picture: 100 by 400 gives min(1, 0.25)
  // = 0.25. The position is set off centre each round so that the zero must come from
  // ScaleElement.
  for (const auto& c : cases) {
    picture->Rect().SetSizeDelta(c.size);
    picture->Rect().SetAnchoredPosition({30, 30});
    fit->ScaleElement();
    EXPECT_FLOAT_EQ(picture->Rect().LocalScale().x, c.scale);
    EXPECT_FLOAT_EQ(picture->Rect().AnchoredPosition().x, 0);
  }
  // The first argument picks the side: 0.1 bends 450 to the right, while 0.5 already bends 450 to
  // the left.
  EXPECT_FLOAT_EQ(Marigold::PatchItem::CurveOffset(0.1f, 600).x, 350 + 100);
  EXPECT_FLOAT_EQ(Marigold::PatchItem::CurveOffset(0.5f, 600).x, -450);
  EXPECT_FLOAT_EQ(Marigold::PatchItem::CurveOffset(0.5f, 600).y, 250);
}

// The path move: at least a second long, a third of the time asked beyond three, bent to one side
// (away from the right half of the screen when no camera places the item), ending on the point.
TEST_F(BoardPartsTest, APathMoveTakesAThirdOfItsTimeAtLeastASecondAndEndsOnThePoint) {
  // A third of 0.6 s is 0.2 s, raised to 1 s; a third of 6 s is 2 s.
  struct Case {
    float time, seconds;
  } cases[] = {{0.6f, 1.0f}, {6.0f, 2.0f}};
  for (const auto& c : cases) {
    Engine::NodePtr root = Engine::Node::Create("patch");
    auto* item = root->AddComponent<Marigold::PatchItem>();
    int arrived = 0;
    float sideways = 0;
    item->PlayPatchMove({0, 10, 0}, c.time, [&] { ++arrived; });
    rt.StepSeconds(c.seconds * 0.7);
    // Sampled at 70 percent of the time: the target lies straight up and x returns to 0 at the
    // end, so the bend shows mid-path.
    sideways = root->Rect().Position().x;
    EXPECT_EQ(arrived, 0) << c.time;
    EXPECT_LT(root->Rect().Position().y, 10.0f);
    rt.StepSeconds(c.seconds * 0.3 + 0.05);
    EXPECT_EQ(arrived, 1) << c.time;
    EXPECT_NEAR(root->Rect().Position().y, 10.0f, 1e-3);
    EXPECT_NEAR(root->Rect().Position().x, 0.0f, 1e-3);
    EXPECT_LT(sideways, 0.0f) << "bent to the left";
    EXPECT_GT(sideways, -2.0f);
  }
  // An item that goes away mid-path never calls back.
  Engine::NodePtr root = Engine::Node::Create("patch");
  int arrived = 0;
  root->AddComponent<Marigold::PatchItem>()->PlayPatchMove({0, 10, 0}, 0, [&] { ++arrived; });
  // A time of 0 still gives the one-second minimum, so the item goes away halfway.
  rt.StepSeconds(0.5);
  Engine::Destroy(root.get());
  rt.StepSeconds(1);
  EXPECT_EQ(arrived, 0);
}

TEST_F(BoardPartsTest, RemovingOneTapHandlerKeepsTheOthersAndAnUnknownIdChangesNothing) {
  Engine::NodePtr body = Engine::Node::Create("body");
  auto* click = body->AddComponent<Marigold::PatchItemClick>();
  std::vector<std::string> calls;
  const int first = click->AddPointClick([&](Engine::PointerEventData&) { calls.push_back("first"); }, nullptr);
  const int second = click->AddPointClick([&](Engine::PointerEventData&) { calls.push_back("second"); }, nullptr);
  auto tap = [&] {
    Engine::PointerEventData data;
    click->OnPointerDown(data);
    // The press is held for 0.1 s, short enough for the release to count as a tap.
    rt.StepSeconds(0.1);
    click->OnPointerUp(data);
  };
  click->RemovePointClick(first);
  // With ids that are not negative, the sum plus 100 differs from both, so nothing matches.
  click->RemovePointClick(first + second + 100);
  tap();
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  click->RemovePointClick(second);
  EXPECT_FALSE(click->HasHandler());
  calls.clear();
  tap();
  EXPECT_TRUE(calls.empty()) << "no handler left: the release is no tap";
}

}  // namespace
