/*
 * Checks single UI components against hand-calculated numbers: safe area insets, canvas scaling, a
 * sliced fill image, long presses, a frame rate label, capped layout sizes and sprites fitted to
 * the camera. Screen size and safe area are global device state that a test sets before it adds
 * the component under test, as some components apply them while being added. Others need stepped
 * frames before their result can be read.
 */
#include <gtest/gtest.h>

#include "framework/ui/AdaptComp.h"
#include "framework/ui/AlignToTop.h"
#include "framework/ui/SpriteAdapter.h"
#include "framework/ui/FPS.h"
#include "framework/ui/LayoutElementSize.h"
#include "framework/ui/LongPressButton.h"
#include "framework/ui/ReferenceResolution.h"
#include "framework/ui/SafeAreaSizer.h"
#include "framework/ui/SlicedFilledImage.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/framework/ui/UiKitFixture.h"

namespace UiKitTest {
namespace {

using Engine::Device;
using Engine::Node;
using Engine::Vec2;

// A rect filling its parent, with its edges relative to the anchors.
Vec2 OffsetMin(const Node& n) { return n.Rect().AnchoredPosition() - n.Rect().SizeDelta().Scale(n.Rect().Pivot()); }
// The upper right edge relative to the anchors; with OffsetMin it turns position and size back
// into insets. With a centred pivot, position y = -25 and height -110 give -25 + 55 = 30 below and
// -25 - 55 = -80 above.
Vec2 OffsetMax(const Node& n) {
  Vec2 p = n.Rect().Pivot();
  return n.Rect().AnchoredPosition() + n.Rect().SizeDelta().Scale({1 - p.x, 1 - p.y});
}

class WidgetTest : public ::testing::Test {
 protected:
  // Screen size and safe area outlive the test and would shift the next one's results.
  ~WidgetTest() override { Device::ResetForTests(); }
  // A stretched panel with an AdaptComp, under a root that gets a SafeAreaSizer.
  Node* Adapted(Loom::AdaptComp::AdaptType type, bool ignoreMin = false, float topMin = 0) {
    Node* root = Node::Create("root", f.uiRoot).get();
    root->Rect().SetStretch();
    Node* panel = Node::Create("panel", root).get();
    panel->Rect().SetStretch();
    auto* adapt = panel->AddComponent<Loom::AdaptComp>();
    adapt->type = type;
    adapt->isIgnoreMin = ignoreMin;
    adapt->topMin = topMin;
    // Added last on purpose: it applies the insets as it is added, and the tests read the edges
    // without a step. The panel and its settings must be in place by then.
    root->AddComponent<Loom::SafeAreaSizer>();
    return panel;
  }
  Fixture f;
};

TEST_F(WidgetTest, SafeAreaInsetsMoveTheAdaptedEdges) {
  Node* plain = Adapted(Loom::AdaptComp::AdaptType::All);
  EXPECT_TRUE(OffsetMin(*plain) == Vec2(0, 0));
  EXPECT_TRUE(OffsetMax(*plain) == Vec2(0, 0));

  Device::SetSafeArea({0, 30, 1080, 1920 - 30 - 80});  // an 80-pixel notch, a 30-pixel bar
  Node* all = Adapted(Loom::AdaptComp::AdaptType::All);
  EXPECT_TRUE(OffsetMax(*all) == Vec2(0, -80));
  EXPECT_TRUE(OffsetMin(*all) == Vec2(0, 30));
  EXPECT_FLOAT_EQ(all->Parent()->GetComponent<Loom::SafeAreaSizer>()->GetTop(), 80);
  // Adapts the top edge alone, so the bar of 30 pixels leaves the lower edge at 0.
  Node* up = Adapted(Loom::AdaptComp::AdaptType::Up);
  EXPECT_TRUE(OffsetMin(*up) == Vec2(0, 0));

  Device::SetSafeArea({0, 0, 1080, 1920 - 40});  // a 40-pixel notch under a minimum of 50
  // With isIgnoreMin set, an inset below topMin is dropped altogether: 40 is under 50, so the edge
  // does not move at all.
  Node* ignored = Adapted(Loom::AdaptComp::AdaptType::Up, true, 50);
  EXPECT_TRUE(OffsetMax(*ignored) == Vec2(0, 0));
}

TEST_F(WidgetTest, ReferenceResolutionMatchesWidthOnTallScreensAndHeightOnWideOnes) {
  struct Case {
    int width, height;
    float match;
  };
  // Width to height is 0.45, 0.75 and 0.5625. Above 1080 / 1920 = 0.5625 the height is matched,
  // below it the width, and the tie goes to the width.
  for (auto c : {Case{1080, 2400, 0}, Case{1536, 2048, 1}, Case{1080, 1920, 0}}) {
    Device::SetScreenSize(c.width, c.height);
    Engine::NodePtr canvas = Node::Create("canvas", f.uiRoot);
    auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
    // Starts at neither expected value, so a component that writes nothing fails all three cases.
    scaler->SetMatchWidthOrHeight(0.5f);
    canvas->AddComponent<Loom::ReferenceResolution>();
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.match) << c.width << "x" << c.height;
  }
}

TEST_F(WidgetTest, SlicedFilledImageKeepsItsCapsAndFillsTheMiddle) {
  Engine::PixelBuffer pixels(100, 20);
  auto texture = Engine::Texture::FromPixels(pixels, "bar");
  // The last argument sets borders of 30 pixels on the left and right, none above and below, on a
  // picture 100 pixels wide.
  auto sprite = Engine::Sprite::Create(texture, {0, 0, 100, 20}, {0.5f, 0.5f}, 100, {30, 0, 30, 0});
  Engine::NodePtr node = Node::Create("bar", f.uiRoot);
  node->Rect().SetSizeDelta({200, 20});
  // With the pivot in the corner, vertex positions start at 0 and can be read as distances from
  // the left edge.
  node->Rect().SetPivot({0, 0});
  auto* image = node->AddComponent<Loom::SlicedFilledImage>();
  image->SetSprite(sprite);
  image->SetType(Engine::ImageType::Sliced);
  struct Case {
    float fill;
    std::vector<float> edges;  // left x of the three quads, then the right edge
  };
  // The bar is 200 wide. At 0.5 it fills 100: two caps of 30 and a middle from 30 to 70. At 0.2 it
  // fills 40, less than both caps together, so each cap shrinks to 20 and the middle has no width.
  for (const auto& c : {Case{0.2f, {0, 20, 20, 40}}, Case{0.5f, {0, 30, 70, 100}}}) {
    image->SetFillAmount(c.fill);
    Engine::Mesh mesh;
    image->PopulateMesh(mesh);
    // The quad with no width is still emitted, so the count is 3 x 4 in both cases; the loop below
    // indexes on that basis.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    for (int q = 0; q < 3; ++q) {
      // Within a quad the corners run lower left, upper left, upper right, lower right, so vertex
      // 0 gives the left edge and vertex 2 the right one.
      EXPECT_FLOAT_EQ(mesh.vertices[q * 4].position.x, c.edges[q]) << c.fill;
      EXPECT_FLOAT_EQ(mesh.vertices[q * 4 + 2].position.x, c.edges[q + 1]) << c.fill;
      EXPECT_FLOAT_EQ(mesh.vertices[q * 4 + 1].position.y, 20) << c.fill;
    }
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8}));
  }
  // Narrower than its caps, each cap shows the outer part of its side.
  image->SetFillAmount(0.2f);
  Engine::Mesh mesh;
  image->PopulateMesh(mesh);
  // Each cap is 20 of its 30 wide, so the left one shows 0 to 20 of the 100-pixel picture and the
  // right one 80 to 100.
  EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 0.2f);
  EXPECT_FLOAT_EQ(mesh.vertices[8].uv.x, 0.8f);
  EXPECT_FLOAT_EQ(mesh.vertices[10].uv.x, 1.0f);
}

TEST_F(WidgetTest, LongPressFiresOnceAfterHalfASecondAndItsReleaseCallsBack) {
  Engine::NodePtr node = Node::Create("btn", f.uiRoot);
  node->Rect().SetSizeDelta({300, 300});
  node->AddComponent<Engine::Image>();
  auto* button = node->AddComponent<Loom::LongPressButton>();
  int longPresses = 0, releases = 0, clicks = 0;
  button->SetLongPressCallback([&] { ++longPresses; }, [&] { ++releases; });
  button->OnClick().AddListener([&] { ++clicks; });
  f.Step();
  Vec2 center = Fixture::Screen({0, 0});
  // Holds the pointer for the given number of frames, then releases it and steps once more so that
  // the release is handled.
  auto hold = [&](int frames) {
    Engine::Input::InjectPointerDown(1, center);
    f.Step(frames);
    Engine::Input::InjectPointerUp(1, center);
    f.Step();
  };
  hold(18);  // 0.3 s
  EXPECT_EQ(longPresses, 0);
  // A press that ends too early triggers neither callback; the release callback belongs to a long
  // press that has fired.
  EXPECT_EQ(releases, 0);
  hold(36);  // 0.6 s
  EXPECT_EQ(longPresses, 1);
  EXPECT_EQ(releases, 1);
  // Both holds count as clicks, the long one too.
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, FpsCountsFramesOverItsIntervalAndColoursTheLabel) {
  Engine::NodePtr node = Node::Create("fps", f.uiRoot);
  auto* fps = node->AddComponent<Loom::FPS>();
  EXPECT_TRUE(Loom::FPS::Enable());
  // Steps the runtime directly to choose the frame length: 60 frames of 1/55 s last about 1.09 s,
  // enough for a reading.
  for (int i = 0; i < 60; ++i) f.rt.Runtime().Step(1, 1.0f / 55);
  EXPECT_NEAR(fps->fps, 55, 0.01);
  EXPECT_EQ(fps->LabelText(), "FPS:55.0");
  EXPECT_TRUE(fps->LabelColor() == Loom::FPS::Green);
  EXPECT_EQ(node->GetComponent<Engine::Text>()->GetText(), "FPS:55.0");
  // The colour changes with the rate: green at 55, yellow at 30, red at 20.
  for (int i = 0; i < 60; ++i) f.rt.Runtime().Step(1, 1.0f / 30);
  EXPECT_TRUE(fps->LabelColor() == Loom::FPS::Yellow);
  for (int i = 0; i < 60; ++i) f.rt.Runtime().Step(1, 1.0f / 20);
  EXPECT_TRUE(fps->LabelColor() == Loom::FPS::Red);
  // The static call finds the component by itself and disables it.
  Loom::FPS::SetEnable(false);
  EXPECT_FALSE(fps->Enabled());
}

TEST_F(WidgetTest, LayoutElementSizeCapsThePreferredSizeAndFollowsTheContent) {
  Engine::NodePtr node = Node::Create("label", f.uiRoot);
  auto* text = node->AddComponent<Engine::Text>();
  text->SetFontSize(40);
  // Without wrapping, the preferred width is that of the whole text on one line, well beyond the
  // cap.
  text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  text->SetText("a rather long line of text that is wider than five hundred units");
  auto* size = node->AddComponent<Loom::LayoutElementSize>();
  size->maxHeight = 10;
  f.Step();
  // The test did not add this component; LayoutElementSize brings it along and writes its results
  // to it.
  auto* element = node->GetComponent<Engine::LayoutElement>();
  ASSERT_NE(element, nullptr);
  // The test sets no width limit, so 500 is the default; the height of 10 comes from maxHeight
  // above.
  EXPECT_FLOAT_EQ(element->preferredWidth, 500);
  EXPECT_FLOAT_EQ(element->preferredHeight, 10);
  text->SetText("short");
  f.Step();
  // Below the cap the width follows the text. The longer text afterwards shows that it can also
  // grow back up to the cap.
  EXPECT_LT(element->preferredWidth, 500);
  text->SetText("a rather long line of text that is wider than five hundred units");
  f.Step();
  EXPECT_FLOAT_EQ(element->preferredWidth, 500);
}

// A scene sprite: an image whose rect is `size` world units, outside every canvas.
Engine::Image* SceneSprite(Vec2 size, int textureWidth, int textureHeight) {
  // Created without a parent, so it is a scene root. The returned pointer does not own the image;
  // the scene keeps the node.
  Engine::NodePtr node = Node::Create("sprite");
  node->Rect().SetSizeDelta(size);
  auto* image = node->AddComponent<Engine::Image>();
  image->SetSprite(
      Engine::Sprite::Create(Engine::Texture::FromPixels(Engine::PixelBuffer(textureWidth, textureHeight), "sprite")));
  return image;
}

TEST_F(WidgetTest, SpriteAdapterFitsSpritesToTheCameraByTheirModel) {
  // The camera shows 10 x 5.625 world units (1080 x 1920); the sprite is 2 x 1 units, twice as wide as tall.
  auto* adapter = f.camera->Owner().AddComponent<Loom::SpriteAdapter>();
  using Model = Loom::SpriteAdapter::EFillModel;
  struct Case {
    Model model;
    float factor;
  };
  // Filling the width needs 5.625 / 2 = 2.8125, filling the height 10 / 1 = 10. ShowAll takes the
  // smaller factor and Full the larger; Show90Percent lets the width overflow until 90% is
  // visible, 2.8125 / 0.9 = 3.125.
  for (auto c : {Case{Model::WithWidth, 2.8125f}, Case{Model::WithHeight, 10}, Case{Model::ShowAll, 2.8125f},
                 Case{Model::Full, 10}, Case{Model::Show90Percent, 3.125f}}) {
    // A new sprite for each case, so that no scale from the case before enters the result.
    Engine::Image* sprite = SceneSprite({2, 1}, 200, 100);
    adapter->AdaptSpriteRender({Engine::Ref<Engine::Image>(sprite), c.model});
    EXPECT_NEAR(sprite->Owner().Rect().LocalScale().x, c.factor, 1e-4) << static_cast<int>(c.model);
    EXPECT_NEAR(sprite->Owner().Rect().LocalScale().z, c.factor, 1e-4);
  }
}

TEST_F(WidgetTest, AlignToTopPutsTheSpriteTopBelowTheScreenTop) {
  Engine::Image* sprite = SceneSprite({2, 2}, 64, 64);
  // Starts well away from the expected height, so the result must come from the component; z has
  // to stay at 50.
  sprite->Owner().Rect().SetPosition({0, -3, 50});
  auto* align = sprite->Owner().AddComponent<Loom::AlignToTop>();
  align->distanceFromTop = 192;  // one world unit on a 1080-wide screen
  f.Step();
  // The screen top is at y = 5; the sprite's top one unit below it, its centre one more.
  EXPECT_NEAR(sprite->Owner().Rect().Position().y, 3, 1e-3);
  EXPECT_NEAR(sprite->Owner().Rect().Position().z, 50, 1e-3);
}

}  // namespace
}  // namespace UiKitTest
