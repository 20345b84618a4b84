/*
 * Drives the grid, list and page widgets through real scroll views, checking that items are
 * recycled and that providers are asked for valid indices. A ScrollView builds the nodes, a
 * provider records each index in `asked` before it hands out an item, and the tests then scroll by
 * position, by injected touches or by set velocity. Changes made through the scroll view show in
 * the widgets after the fixture has stepped frames, so nearly every action is followed by a step.
 * The page tests build on the list fixture and add dots and a record of finished snaps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/ui/LoopGridList.h"
#include "framework/ui/LoopList.h"
#include "framework/ui/PageList.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "tests/framework/ui/UiKitFixture.h"

namespace UiKitTest {
namespace {

using Engine::Input;
using Engine::Node;
using Engine::Vec2;

// A scroll view of `viewport` size at the screen centre, with one item template of `item` size.
struct ScrollView {
  // Plain pointers: the shared ones returned by Create are dropped at once, so the nodes live
  // through their parent and must not be used after it is gone.
  Node* node;
  Node* content;
  Node* itemTemplate;
  Engine::ScrollRect* scroll;

  ScrollView(Node* parent, Vec2 viewport, Vec2 item, bool vertical) {
    node = Node::Create("scroll", parent).get();
    node->Rect().SetSizeDelta(viewport);
    node->AddComponent<Engine::Image>()->SetColor({0.2f, 0.2f, 0.2f, 1});
    Node* view = Node::Create("Viewport", node).get();
    view->Rect().SetStretch();
    view->AddComponent<Engine::RectMask>();
    content = Node::Create("Content", view).get();
    // The providers ask for items by this name, so the two must stay the same.
    itemTemplate = Node::Create("ItemPrefab", content).get();
    itemTemplate->Rect().SetSizeDelta(item);
    itemTemplate->AddComponent<Engine::Image>();
    scroll = node->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(view);
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
  }
  Loom::ItemPrefabConfData Prefab() const { return {Engine::Ref<Node>(itemTemplate), 0, 0}; }
};

class ListWidgetTest : public ::testing::Test {
 protected:
  // Records every index the provider is asked for.
  template <class View>
  auto GridProvider() {
    return [this](Loom::LoopGridView* grid, int index, int, int) {
      asked.push_back(index);
      return grid->NewListViewItem("ItemPrefab");
    };
  }
  auto ListProvider() {
    return [this](Loom::LoopListView* list, int index) {
      asked.push_back(index);
      return list->NewListViewItem("ItemPrefab");
    };
  }
  // Also true when nothing was asked, so the tests check the shown items as well.
  bool AskedOnlyInRange(int count) const {
    return std::all_of(asked.begin(), asked.end(), [&](int i) { return i >= 0 && i < count; });
  }

  Fixture f;
  std::vector<int> asked;
};

TEST_F(ListWidgetTest, ScrollingAThousandItemGridKeepsTheItemObjectsBounded) {
  ScrollView sv(f.uiRoot, {800, 1000}, {200, 200}, true);
  auto* grid = sv.node->AddComponent<Loom::LoopGridView>();
  grid->FixedColumnCount = 4;
  auto* list = sv.node->AddComponent<Loom::LoopGridList>();
  list->AddPrefab(sv.Prefab());
  list->AddPrefab({});  // missing data is ignored
  list->Init(1000, GridProvider<Loom::LoopGridView>());
  f.Step();
  EXPECT_EQ(grid->ShownItemCount(), 20);  // five rows of four
  // 1000 items in four columns make 250 rows of 200.
  EXPECT_EQ(sv.content->Rect().SizeDelta().y, 250 * 200);

  std::set<int> seen;
  for (int frame = 0; frame <= 120; ++frame) {
    // The content can move 50000 - 1000 = 49000, about 408 a frame. That is less than the 1000 of
    // the viewport, so no row is jumped over and every index is seen in the end.
    sv.scroll->SetVerticalNormalizedPosition(1 - frame / 120.0f);
    f.Step();
    // Between two rows the viewport cuts into six, and 6 * 4 = 24; more would mean that items are
    // created instead of reused.
    EXPECT_LE(grid->CreatedItemCount(), 24);
    for (int i = 0; i < 1000; ++i)
      if (auto* item = grid->GetShownItemByItemIndex(i)) {
        seen.insert(i);
        EXPECT_EQ(item->Row, i / 4);
        EXPECT_FLOAT_EQ(item->Owner().Rect().AnchoredPosition().x, (i % 4) * 200.0f);
      }
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_TRUE(AskedOnlyInRange(1000));
  EXPECT_NE(grid->GetShownItemByItemIndex(999), nullptr);

  // Going to an index outside the items does nothing; inside, it shows that row at the top.
  list->GoToIndex(1000, 0);
  EXPECT_NE(grid->GetShownItemByItemIndex(999), nullptr);
  list->GoToIndex(400, 0);
  EXPECT_NE(grid->GetShownItemByItemIndex(400), nullptr);
  // Item 400 is in row 400 / 4 = 100, whose top lies at 100 * 200.
  EXPECT_FLOAT_EQ(sv.content->Rect().AnchoredPosition().y, 100 * 200.0f);

  // The grid refreshes its shown items even when the count stays.
  asked.clear();
  list->SetItemCount(1000, false);
  // Counted without stepping a frame: the refresh happens inside the call.
  EXPECT_EQ(asked.size(), 20u);
  asked.clear();
  // The view stands at row 100 while ten items fill three rows, so the grid must come back without
  // asking for an index past 9.
  list->SetItemCount(10, true);
  EXPECT_EQ(grid->ShownItemCount(), 10);
  EXPECT_TRUE(AskedOnlyInRange(10));
}

TEST_F(ListWidgetTest, DraggingAThousandItemListRecyclesItsItems) {
  ScrollView sv(f.uiRoot, {600, 1000}, {600, 100}, true);
  auto* view = sv.node->AddComponent<Loom::LoopListView>();
  auto* list = sv.node->AddComponent<Loom::LoopList>();
  list->AddPrefab(sv.Prefab());
  list->Init(1000, ListProvider());
  f.Step();
  EXPECT_EQ(view->ShownItemCount(), 10);

  // Each drag covers 800, from -400 to 400, so five make 4000. Passing 4000 below therefore needs
  // the list to glide on after the release, which the 30 frames allow.
  for (int drag = 0; drag < 5; ++drag) {
    Vec2 from = Fixture::Screen({0, -400});
    Input::InjectPointerDown(1, from);
    f.Step();
    for (int i = 1; i <= 8; ++i) {
      Input::InjectPointerMove(1, from + Vec2{0, 100.0f * i});
      f.Step();
    }
    Input::InjectPointerUp(1, from + Vec2{0, 800});
    f.Step(30);
    // A viewport between two items shows eleven, which leaves room for one spare.
    EXPECT_LE(view->CreatedItemCount(), 12);
  }
  EXPECT_GT(sv.content->Rect().AnchoredPosition().y, 4000);
  // The item at the top edge: a scroll of 4250, for example, gives item 42, whose top is at -4200.
  int first = static_cast<int>(sv.content->Rect().AnchoredPosition().y / 100);
  ASSERT_NE(view->GetShownItemByItemIndex(first), nullptr);
  EXPECT_FLOAT_EQ(view->GetShownItemByItemIndex(first)->Owner().Rect().AnchoredPosition().y, -100.0f * first);
  EXPECT_TRUE(AskedOnlyInRange(1000));

  // An unchanged count leaves the shown items alone; a new one refreshes them.
  asked.clear();
  list->SetItemCount(1000, false);
  EXPECT_TRUE(asked.empty());
  list->GoToIndex(1000, 0);
  // Cleared after the jump, so what is recorded next comes from the new count alone.
  asked.clear();
  list->SetItemCount(5, true);
  EXPECT_EQ(view->ShownItemCount(), 5);
  EXPECT_TRUE(AskedOnlyInRange(5));
}

class PageListTest : public ListWidgetTest {
 protected:
  // One item fills the viewport, so a page is 800 wide and the three pages start at 0, 800 and
  // 1600. The dot nodes are set before Init, where the number of pages is first given.
  PageListTest() : sv(f.uiRoot, {800, 400}, {800, 400}, false) {
    view = sv.node->AddComponent<Loom::LoopListView>();
    view->ArrangeType = Loom::ListItemArrangeType::LeftToRight;
    view->ItemPrefabDataList().push_back(sv.Prefab());
    Node* dots = Node::Create("dots", f.uiRoot).get();
    Node* dot = Node::Create("dot", dots).get();
    Node::Create("DotNormal", dot);
    Node::Create("DotSelect", dot);
    pages = sv.node->AddComponent<Loom::PageList>();
    Engine::TemplateContext ctx("test");
    pages->Load({{"hasDot", true}, {"isClickEvent", true}}, ctx);
    pages->dotsRoot = Engine::Ref<Node>(dots);
    pages->dotTemplate = Engine::Ref<Node>(dot);
    pages->onSnapFinish = [this](Loom::LoopListView*, Loom::LoopListViewItem* item) {
      // A snap that ends without an item is recorded as -1, so it cannot pass for page 0.
      finished.push_back(item ? item->ItemIndex : -1);
    };
    pages->Init(3, ListProvider(), 50, 0.5f);
    f.Step();
  }
  // The content moves left as the pages advance, so its x is negated: page 1 reads as 800.
  float Scroll() const { return -sv.content->Rect().AnchoredPosition().x; }
  void ScrollTo(float scroll) {
    sv.content->Rect().SetAnchoredPosition({-scroll, 0});
    // Drops any speed left from before, which would carry the content on during the step.
    sv.scroll->StopMovement();
    f.Step();
  }

  ScrollView sv;
  Loom::LoopListView* view = nullptr;
  Loom::PageList* pages = nullptr;
  std::vector<int> finished;
};

TEST_F(PageListTest, TheEndOfADragChoosesThePageBySpeedAndCorner) {
  struct Case {
    float scroll, velocity;
    int target;
  };
  // A speed of 100 counts as fast, 10 and 30 as slow. At 1300 a slow release takes the nearest
  // page, 1300 / 800 = 1.6, so page 2, while a fast swipe to the right goes back to page 1.
  const Case cases[] = {
      {0, -100, 1},                    // a fast swipe to the left with the corner exactly at 0
      {0, 100, 0},                     // ... to the right: page -1, clamped
      {0, -10, 0},                     // slow: the nearest page
      {100, -100, 1}, {100, 100, 0},   // corner left of the viewport edge
      {700, 100, 0},  {700, -100, 1},  // the next page's corner right of it
      {1300, 100, 1}, {1300, -30, 2},
  };
  for (const auto& c : cases) {
    ScrollTo(c.scroll);
    // Set after ScrollTo, which stops movement, and with no frame before the end of the drag, so
    // the speed arrives unchanged.
    sv.scroll->SetVelocity({c.velocity, 0});
    pages->OnListEndDrag();
    EXPECT_EQ(view->SnapTargetItemIndex(), c.target) << c.scroll << " at " << c.velocity;
    // Otherwise the snap would still be running when the next case scrolls.
    view->ClearSnapData();
  }
}

TEST_F(PageListTest, AFastSwipeSnapsToTheNextPageAndTheDotsFollow) {
  ASSERT_EQ(pages->Dots().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pages->Dots()[i].dotElemRoot->Name(), "dot" + std::to_string(i));
  Vec2 from = Fixture::Screen({200, 0});
  Input::InjectPointerDown(1, from);
  f.Step();
  // The drag covers 300 of 800, so the nearest page is still page 0; reaching page 1 is due to the
  // speed.
  for (int i = 1; i <= 3; ++i) {
    Input::InjectPointerMove(1, from - Vec2{100.0f * i, 0});
    f.Step();
  }
  Input::InjectPointerUp(1, from - Vec2{300, 0});
  f.Step(60);
  EXPECT_EQ(finished, (std::vector<int>{1}));
  EXPECT_NEAR(Scroll(), 800, 0.5f);
  EXPECT_TRUE(pages->Dots()[1].dotSelect->ActiveSelf());
  EXPECT_FALSE(pages->Dots()[1].dotNormal->ActiveSelf());
  EXPECT_TRUE(pages->Dots()[0].dotNormal->ActiveSelf());

  // The selected dot does nothing; another one snaps to its page.
  pages->OnDotClicked(1);
  // -1 means that no snap is under way.
  EXPECT_EQ(view->SnapTargetItemIndex(), -1);
  pages->OnDotClicked(2);
  EXPECT_EQ(view->SnapTargetItemIndex(), 2);
  f.Step(60);
  EXPECT_EQ(finished, (std::vector<int>{1, 2}));
  EXPECT_NEAR(Scroll(), 1600, 0.5f);
}

}  // namespace
}  // namespace UiKitTest
