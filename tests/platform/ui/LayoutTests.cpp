/*
 * Checks the rects that layout groups, the size fitter and the scroll view give their nodes
 * against positions worked out by hand. The layout tests build a panel under a harness canvas,
 * fill it with children and then run layout, either at once through LayoutRebuilder or as part of
 * a harness frame. Results are read in the panel's local space, where y points up and the origin
 * is the centre of these panels, so a 400 x 600 panel spans -200 to 200 and -300 to 300. The
 * scroll tests share one fixture and drive it with injected pointer input, frame by frame,
 * watching the content's offset.
 */
#include <gtest/gtest.h>

#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiHarness.h"

using namespace Engine;
using UiTest::Harness;

namespace {

// A child's rect in its parent's local space.
Rect InParent(Node* child) {
  // The local position is that of the child's pivot, and GetRect is measured from that pivot, so
  // their sum is the lower left corner whatever the pivot. Scale and rotation are not taken into
  // account.
  Vec3 p = child->Rect().LocalPosition();
  Rect r = child->Rect().GetRect();
  return {p.x + r.x, p.y + r.y, r.width, r.height};
}

// Compares each side separately, so a failure names the one that is off. It is reported at a line
// in this helper, not at the caller's.
void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01);
  EXPECT_NEAR(actual.y, expected.y, 0.01);
  EXPECT_NEAR(actual.width, expected.width, 0.01);
  EXPECT_NEAR(actual.height, expected.height, 0.01);
}

// A negative preferredHeight means no LayoutElement is added, so a test that later fetches that
// component must pass a height of 0 or more. The returned pointer is not owning: the node lives on
// through its parent once the local handle is gone.
Node* Child(Node* parent, const std::string& name, Vec2 size, float preferredHeight = -1) {
  NodePtr n = Node::Create(name, parent);
  n->Rect().SetSizeDelta(size);
  if (preferredHeight >= 0) n->AddComponent<LayoutElement>()->preferredHeight = preferredHeight;
  return n.get();
}

TEST(LayoutTest, VerticalGroupStacksWithPaddingAndSpacing) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  NodePtr panel = Node::Create("panel", canvas);
  panel->Rect().SetSizeDelta({400, 600});
  auto* group = panel->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 20, 20};
  group->spacing = 5;
  group->childForceExpandHeight = false;
  Node* a = Child(panel.get(), "a", {0, 0}, 100);
  Node* b = Child(panel.get(), "b", {0, 0}, 50);
  Node* hidden = Child(panel.get(), "hidden", {0, 0}, 70);
  // An inactive child must take neither height nor a spacing gap: the 195 expected below has no
  // room for its 70.
  hidden->SetActive(false);
  Node* ignored = Child(panel.get(), "ignored", {30, 30}, 70);
  ignored->GetComponent<LayoutElement>()->ignoreLayout = true;
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel.get());
  // The width is 400 less 10 of padding on either side. The top edge is at 300 - 20 = 280, so the
  // lower edge of a 100 high child is at 180; the next child ends 5 + 50 further down, at 125.
  ExpectRect(InParent(a), {-190, 300 - 20 - 100, 380, 100});
  ExpectRect(InParent(b), {-190, 300 - 20 - 100 - 5 - 50, 380, 50});
  EXPECT_EQ(ignored->Rect().SizeDelta(), (Vec2{30, 30}));
  EXPECT_NEAR(group->PreferredHeight(), 20 + 100 + 5 + 50 + 20, 0.01);

  // A fitter sizes the panel to its content; a new child is placed in the next frame's layout.
  auto* fitter = panel->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Node* c = Child(panel.get(), "c", {0, 0}, 40);
  // No forced rebuild here: the frame itself has to notice the new child and the fitter.
  h.Step();
  // The sum is 240, so the panel now spans -120 to 120 and the last child rests on the bottom
  // padding, at -100.
  EXPECT_NEAR(panel->Rect().GetRect().height, 20 + 100 + 5 + 50 + 5 + 40 + 20, 0.01);
  EXPECT_NEAR(InParent(c).YMin(), -panel->Rect().GetRect().height / 2 + 20, 0.01);
}

TEST(LayoutTest, HorizontalGroupAlignsUncontrolledChildren) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  NodePtr panel = Node::Create("panel", canvas);
  panel->Rect().SetSizeDelta({500, 200});
  auto* group = panel->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  group->childControlWidth = group->childControlHeight = false;
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  // firstX and y are the lower left corner of the first child. Three children and two gaps take
  // 320 of the 500, so centring leaves 90 on the left and starts at -160; vertically (200 - 50) /
  // 2 = 75 above the bottom gives -25.
  struct Case {
    TextAnchor alignment;
    float firstX, y;
  } cases[] = {{TextAnchor::MiddleCenter, -250 + 90, -25},
               {TextAnchor::UpperLeft, -250, 100 - 50},
               {TextAnchor::LowerRight, 250 - 320, -100}};
  std::vector<Node*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(Child(panel.get(), "k" + std::to_string(i), {100, 50}));
  for (const auto& c : cases) {
    group->childAlignment = c.alignment;
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel.get());
    // Uncontrolled children keep their own 100 x 50, so each starts 100 + 10 after the one before.
    for (int i = 0; i < 3; ++i) ExpectRect(InParent(kids[i]), {c.firstX + i * 110, c.y, 100, 50});
  }
  // Force-expanded and controlled, the children share the width.
  group->childControlWidth = group->childForceExpandWidth = true;
  // Two gaps of 10 leave 480, so each child becomes 160 wide and the last one ends at the panel's
  // right edge, 250.
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel.get());
  EXPECT_NEAR(InParent(kids[0]).width, (500 - 20) / 3.0f, 0.01);
  EXPECT_NEAR(InParent(kids[2]).XMax(), 250, 0.01);
}

TEST(LayoutTest, GridFillsRowsFromTheStartCorner) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  NodePtr panel = Node::Create("panel", canvas);
  panel->Rect().SetSizeDelta({330, 400});
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 100};
  grid->spacing = {10, 10};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<Node*> cells;
  // The 1 x 1 size is there to be overridden: the grid must give each child its cell size.
  for (int i = 0; i < 5; ++i) cells.push_back(Child(panel.get(), "c" + std::to_string(i), {1, 1}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel.get());
  ExpectRect(InParent(cells[0]), {-165, 100, 100, 100});
  ExpectRect(InParent(cells[2]), {-165 + 220, 100, 100, 100});
  // Index 4 is the second row's middle column: one step of 110 to the right, and a lower edge at
  // 200 - 100 - 10 - 100 = -10.
  ExpectRect(InParent(cells[4]), {-165 + 110, -10, 100, 100});
  EXPECT_NEAR(grid->PreferredHeight(), 210, 0.01);
  grid->startCorner = GridLayoutGroup::Corner::UpperRight;
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel.get());
  // The start corner changes the order of filling, not the place of the block. The first cell
  // moves to the third column at 55, not flush with the panel's right edge, which would be 65.
  ExpectRect(InParent(cells[0]), {-165 + 220, 100, 100, 100});
}

TEST(LayoutTest, GridPlacesItsBlockByTheChildAlignmentWithItsOwnSpacingOnEachAxis) {
  // Three columns of 100 x 50 cells, 20 apart across and 5 down: a 340 x 105 block in a 400 x 400
  // panel, moved by the alignment through the 60 x 295 left over.
  struct Case {
    TextAnchor alignment;
    float left, top;  // of the first cell, in the panel's space (its centre is 0, 0)
  };
  // Centred, half of the leftover goes to each side: -200 + 30 = -170 and 200 - 147.5 = 52.5. At
  // the lower right all of it comes first: -200 + 60 = -140 and 200 - 295 = -95.
  const Case cases[] = {{TextAnchor::UpperLeft, -200, 200},
                        {TextAnchor::MiddleCenter, -170, 52.5f},
                        {TextAnchor::LowerRight, -140, -95},
                        {TextAnchor::UpperRight, -140, 200},
                        {TextAnchor::LowerLeft, -200, -95}};
  for (const auto& c : cases) {
    // The cases share the same assertions, so the trace tells which alignment failed.
    SCOPED_TRACE(static_cast<int>(c.alignment));
    Harness h;
    Node* canvas = h.MakeCanvas("Canvas");
    NodePtr panel = Node::Create("panel", canvas);
    panel->Rect().SetSizeDelta({400, 400});
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {20, 5};
    grid->childAlignment = c.alignment;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<Node*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(Child(panel.get(), "c" + std::to_string(i), {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel.get());
    // The table holds the top edge while a rect's y is its lower edge, hence the cell height taken
    // off. The fourth cell wraps to the second row, 50 + 5 + 50 below the top.
    ExpectRect(InParent(cells[0]), {c.left, c.top - 50, 100, 50});
    ExpectRect(InParent(cells[1]), {c.left + 120, c.top - 50, 100, 50});
    ExpectRect(InParent(cells[2]), {c.left + 240, c.top - 50, 100, 50});
    ExpectRect(InParent(cells[3]), {c.left, c.top - 105, 100, 50});
    EXPECT_NEAR(grid->PreferredWidth(), 340, 0.01);
    EXPECT_NEAR(grid->PreferredHeight(), 105, 0.01);
  }
}

TEST(LayoutTest, TextAndImagesReportPreferredSizes) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  NodePtr panel = Node::Create("panel", canvas);
  panel->Rect().SetSizeDelta({300, 100});
  auto* group = panel->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  auto* fitter = panel->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  NodePtr label = Node::Create("label", panel.get());
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(40);
  text->SetText("a long line of text that wraps at three hundred units");
  NodePtr icon = Node::Create("icon", panel.get());
  icon->AddComponent<Image>()->SetSprite(Sprite::Create(Texture::FromPixels(PixelBuffer(64, 32))));
  // The label's height depends on the width the group gives it, since that decides where the text
  // wraps; one frame must settle both, and the panel's height after them.
  h.Step();
  float textHeight = label->Rect().GetRect().height;
  EXPECT_GT(textHeight, 80);  // wrapped onto more than one line
  EXPECT_NEAR(textHeight, text->PreferredHeight(), 0.01);
  EXPECT_NEAR(icon->Rect().GetRect().height, 32, 0.01);
  EXPECT_NEAR(panel->Rect().GetRect().height, textHeight + 32, 0.01);
}

// A vertical list: a 400 x 400 viewport over 400 x 1200 of content anchored at its top.
struct ListFixture {
  // Members are initialised in the order they are declared, and each node needs the one above it,
  // so keep this order.
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* view = h.MakeBox(canvas, "view", {0, 0}, {400, 400});
  Node* content = h.MakeBox(view, "content", {0, 0}, {0, 1200});
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  std::vector<Vec2> changes;
  ListFixture() {
    // With anchors stretched across the top edge, a width delta of 0 means as wide as the
    // viewport. Together with the top pivot this makes the anchored y read as the scroll offset: 0
    // at the top, 1200 - 400 = 800 at the end.
    content->Rect().SetAnchors({0, 1}, {1, 1});
    content->Rect().SetPivot({0.5f, 1});
    scroll->SetContent(content);
    scroll->horizontal = false;
    // The listener captures this, so a fixture must stay where it was built.
    scroll->OnValueChanged().AddListener([this](Vec2 v) { changes.push_back(v); });
    h.Step();
  }
  float Y() const { return content->Rect().AnchoredPosition().y; }
};

TEST(ScrollRectTest, KeepsMovingAfterAFlingAndSlowsDown) {
  ListFixture f;
  EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 1, 1e-4);
  f.h.Drag(f.h.Screen({0, -100}), f.h.Screen({0, 100}), 4);  // 200 units up in 4 frames
  float released = f.Y();
  EXPECT_GT(released, 150);
  EXPECT_GT(f.scroll->Velocity().y, 1000);
  // No pointer is down in these frames, so further movement can only come from the velocity kept
  // at release.
  f.h.Step(10);
  float later = f.Y();
  EXPECT_GT(later, released + 100);
  float speed = f.scroll->Velocity().y;
  f.h.Step(10);
  EXPECT_LT(f.scroll->Velocity().y, speed);
  f.h.Step(600);
  // An exact zero: the speed has to be cut off at some point, not just shrink towards it.
  EXPECT_EQ(f.scroll->Velocity().y, 0);
  // Inertia never carries it past the end for good: elasticity pulls it back.
  EXPECT_LE(f.Y(), 800 + 0.5f);
  EXPECT_FALSE(f.changes.empty());
}

TEST(ScrollRectTest, SpringsBackFromPastTheEnd) {
  ListFixture f;
  // Without inertia the way back to 0 is the work of elasticity alone.
  f.scroll->inertia = false;
  f.h.Drag(f.h.Screen({0, 100}), f.h.Screen({0, -100}), 4);  // pulls the top edge down
  float stretched = f.Y();
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -200);  // the rubber band gives less than the finger moved
  f.h.Step(60);
  EXPECT_NEAR(f.Y(), 0, 0.5);
  f.scroll->movementType = MovementType::Clamped;
  f.h.Drag(f.h.Screen({0, 100}), f.h.Screen({0, -100}), 4);
  // Clamped, the same drag must leave no stretch even right after the release, with no frames
  // given to spring back.
  EXPECT_NEAR(f.Y(), 0, 1e-3);
}

TEST(ScrollRectTest, NormalizedPositionAndDisablingEndsTheDrag) {
  ListFixture f;
  f.scroll->SetVerticalNormalizedPosition(0);
  // The normalized position runs against the offset: 1 is the top and 0 the end, so y = (1 -
  // value) * 800 and 0.5 gives 400.
  EXPECT_NEAR(f.Y(), 800, 1e-3);
  f.scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(f.Y(), 400, 1e-3);
  EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 0.5f, 1e-4);

  Input::InjectPointerDown(0, f.h.Screen({0, 0}));
  f.h.Step();
  // Starting from the middle, 120 units of drag stay well inside the 0 to 800 range, so no edge
  // takes part.
  for (int i = 1; i <= 3; ++i) {
    Input::InjectPointerMove(0, f.h.Screen({0, 40.0f * i}));
    f.h.Step();
  }
  EXPECT_TRUE(f.scroll->IsDragging());
  // Disabled while the pointer is still down, so the later move and release belong to a press
  // whose drag has already been ended.
  f.scroll->SetEnabled(false);
  EXPECT_FALSE(f.scroll->IsDragging());
  EXPECT_EQ(f.scroll->Velocity(), (Vec2{0, 0}));
  f.scroll->SetEnabled(true);
  float y = f.Y();
  Input::InjectPointerMove(0, f.h.Screen({0, 300}));
  f.h.Step();
  Input::InjectPointerUp(0, f.h.Screen({0, 300}));
  // Thirty frames, so that leftover velocity would show up as well as a resumed drag.
  f.h.Step(30);
  EXPECT_NEAR(f.Y(), y, 1e-3);  // the old drag does not resume
}

}  // namespace
