#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Template.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSpace.h"
#include "tests/platform/ui/UiHarness.h"

using namespace Engine;
using UiTest::Harness;

namespace {

Color32 PixelAt(const PixelBuffer& p, Vec2 screen) {
  return p.At(static_cast<int>(screen.x), p.height - 1 - static_cast<int>(screen.y));
}

TEST(CanvasTest, DrawOrderAndRaycastOrderAgree) {
  Harness h(true, 216, 384);
  Node* popup = h.MakeCanvas("Popup", "PopupLayer", 0);
  Node* base = h.MakeCanvas("Base", "BaseLayer", 10);
  Node* top = h.MakeCanvas("Top", "BaseLayer", 20);
  Node* red = h.MakeBox(popup, "red", {0, 0}, {200, 200}, {1, 0, 0, 1});
  Node* green = h.MakeBox(base, "green", {0, 0}, {300, 300}, {0, 1, 0, 1});
  Node* blue = h.MakeBox(green, "blue", {0, 0}, {240, 240}, {0, 0, 1, 1});
  // A nested canvas that overrides the sorting lifts its content above the popup layer.
  NodePtr nested = Node::Create("nested", top);
  auto* nestedCanvas = nested->AddComponent<Canvas>();
  nestedCanvas->SetOverrideSorting(true);
  nestedCanvas->SetSortingLayerName("TopLayer");
  nested->AddComponent<GraphicRaycaster>();
  nested->Rect().SetStretch();
  Node* yellow = h.MakeBox(nested.get(), "yellow", {0, 0}, {50, 50}, {1, 1, 0, 1});
  h.Step();

  auto hits = h.ui->Events().RaycastAll(h.Screen({0, 0}));
  std::vector<Node*> order;
  for (auto& hit : hits) order.push_back(hit.Get());
  EXPECT_EQ(order, (std::vector<Node*>{yellow, red, blue, green}));

  PixelBuffer frame = h.Pixels();
  for (float x : {0.0f, 60.0f, 110.0f, 140.0f, 170.0f}) {
    Vec2 p = h.Screen({x, 0});
    auto under = h.ui->Events().RaycastAll(p);
    Color32 pixel = PixelAt(frame, p);
    if (under.empty()) {
      UiTest::ExpectNear(pixel, {0, 0, 0, 255});
      continue;
    }
    UiTest::ExpectNear(pixel, Color32::From(under.front().graphic->GetColor()));
  }
  UiTest::ExpectNear(PixelAt(frame, h.Screen({110, 0})), {0, 0, 255, 255});

  // Raising the base canvas above the popup layer changes both orders together.
  base->GetComponent<Canvas>()->SetSortingLayerName("TopLayer");
  base->GetComponent<Canvas>()->SetSortingOrder(5);
  h.Step();
  EXPECT_EQ(h.ui->Events().RaycastAll(h.Screen({60, 0})).front().Get(), blue);
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({60, 0})), {0, 0, 255, 255});
}

// A picture that takes clicks itself, its graphic base not the first.
class ClickablePicture : public IPointerClickHandler, public Image {
 public:
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

// What a node draws and hits follows the components it has in this frame, whatever its
// components' types are, and whatever other nodes of those types had before.
TEST(CanvasTest, DrawingAndHitsFollowTheComponentsANodeHasNow) {
  Harness h(true, 216, 384);
  Node* canvas = h.MakeCanvas("Canvas", "BaseLayer");
  std::vector<std::string> log;
  NodePtr item = Node::Create("item", canvas);
  item->Rect().SetSizeDelta({300, 300});
  item->AddComponent<UiTest::ClickRecorder>(&log, "item");  // a behaviour, nothing to draw
  Node* picture = h.MakeBox(item.get(), "picture", {0, 0}, {200, 200}, {1, 0, 0, 1});
  Node* cover = h.MakeBox(canvas, "cover", {0, 0}, {200, 200}, {0, 1, 0, 1});
  auto front = [&](Vec2 at) {
    auto hits = h.ui->Events().RaycastAll(h.Screen(at));
    return hits.empty() ? nullptr : hits.front().Get();
  };
  h.Step();
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({0, 0})), {0, 255, 0, 255});
  EXPECT_EQ(front({0, 0}), cover);

  // Lifted above its sibling by a canvas of its own, then put back.
  auto* lift = item->AddComponent<Canvas>();
  lift->SetOverrideSorting(true);
  lift->SetSortingLayerName("TopLayer");
  item->AddComponent<GraphicRaycaster>();
  h.Step();
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({0, 0})), {255, 0, 0, 255});
  EXPECT_EQ(front({0, 0}), picture);
  item->RemoveComponent(lift);
  h.Step();
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({0, 0})), {0, 255, 0, 255});
  EXPECT_EQ(front({0, 0}), cover);

  // The behaviour's node gains a picture of its own, drawn and hit under its child.
  auto* own = item->AddComponent<ClickablePicture>();
  own->SetColor({0, 0, 1, 1});
  h.Step();
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({125, 0})), {0, 0, 255, 255});
  EXPECT_EQ(front({125, 0}), item.get());
  h.Tap(h.Screen({125, 0}));
  EXPECT_EQ(own->clicks, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"item:down", "item:up", "item:click"}));
}

TEST(CanvasTest, RaycastSkipsGraphicsThatDoNotTakeHits) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* back = h.MakeBox(canvas, "back", {0, 0}, {400, 400});
  Node* front = h.MakeBox(canvas, "front", {0, 0}, {400, 400});
  h.Step();
  auto first = [&] { return h.ui->Events().RaycastAll(h.Screen({0, 0})); };
  ASSERT_EQ(first().front().Get(), front);
  front->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(first().front().Get(), back);
  back->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  EXPECT_TRUE(first().empty());
  back->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
  canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_TRUE(first().empty());
  canvas->GetComponent<GraphicRaycaster>()->SetEnabled(true);
  back->SetActive(false);
  EXPECT_TRUE(first().empty());
}

TEST(CanvasTest, TemplateRendersKnownPixels) {
  Harness h(true, 216, 384);
  auto templ = TemplateLoader::Load(nlohmann::json::parse(R"({
    "name": "View",
    "components": [{"type": "Canvas", "sortingLayer": "BaseLayer"}, {"type": "CanvasScaler", "match": 1},
                   {"type": "GraphicRaycaster"}],
    "children": [
      {"name": "bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       "components": [{"type": "Image", "color": "#202020ff"}]},
      {"name": "panel", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                 "pos": [100, -200], "size": [500, 300]},
       "components": [{"type": "Image", "color": "#ff8000ff"}],
       "children": [{"name": "hole", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-100, -100]},
                     "components": [{"type": "Image", "color": [0, 0, 1, 0.5]}]}]}
    ]})"),
                                    "Assets/Test/View.prefab");
  ASSERT_NE(templ, nullptr);
  Instantiate(*templ);
  h.Step();
  PixelBuffer frame = h.Pixels();
  // At a fifth of the reference size: the panel covers x 20..120, y 40..100 (from the top).
  UiTest::ExpectNear(frame.At(21, 41), {255, 128, 0, 255});
  UiTest::ExpectNear(frame.At(119, 99), {255, 128, 0, 255});
  UiTest::ExpectNear(frame.At(19, 41), {32, 32, 32, 255});
  UiTest::ExpectNear(frame.At(121, 70), {32, 32, 32, 255});
  UiTest::ExpectNear(frame.At(21, 101), {32, 32, 32, 255});
  // The inner box (10 units in from each edge) is half-transparent blue over orange.
  UiTest::ExpectNear(frame.At(70, 70), {128, 64, 128, 255});
  UiTest::ExpectNear(frame.At(28, 70), {255, 128, 0, 255});
  h.SaveScreenshot("ui-template.png");
}

// A picture drawn in the last frame and then taken off its image goes at once: the frame's draw
// list does not hold it until the next frame (a closed level's picture goes before the next
// level's is decoded).
TEST(CanvasTest, APictureTakenOffScreenIsNotHeldByTheLastFrame) {
  Harness h(true, 216, 384);
  Node* canvas = h.MakeCanvas("canvas");
  Node* box = h.MakeBox(canvas, "box", {0, 0}, {400, 400});
  auto texture = Texture::FromPixels(PixelBuffer(8, 8, {10, 200, 30, 255}), "picture");
  box->GetComponent<Image>()->SetSprite(Sprite::Create(texture));
  std::weak_ptr<Texture> picture = texture;
  texture.reset();
  h.Step();
  UiTest::ExpectNear(h.Pixels().At(108, 192), {10, 200, 30, 255});
  ASSERT_FALSE(picture.expired());
  box->GetComponent<Image>()->SetSprite(nullptr);
  EXPECT_TRUE(picture.expired());
}

TEST(CanvasTest, MasksClipDrawingAndHits) {
  Harness h(true, 216, 384);
  Node* canvas = h.MakeCanvas("Canvas");
  Node* viewport = h.MakeBox(canvas, "viewport", {0, 0}, {200, 200}, {0, 0, 0, 1});
  auto* mask = viewport->AddComponent<Mask>();
  mask->SetShowMaskGraphic(false);
  Node* content = h.MakeBox(viewport, "content", {150, 0}, {200, 200}, {0, 1, 0, 1});
  h.Step();
  PixelBuffer frame = h.Pixels();
  UiTest::ExpectNear(PixelAt(frame, h.Screen({80, 0})), {0, 255, 0, 255});
  UiTest::ExpectNear(PixelAt(frame, h.Screen({130, 0})), {0, 0, 0, 255});
  EXPECT_EQ(h.ui->Events().RaycastAll(h.Screen({80, 0})).front().Get(), content);
  // Outside the mask the content takes no hit; the hidden mask graphic still does inside.
  EXPECT_TRUE(h.ui->Events().RaycastAll(h.Screen({130, 0})).empty());
  EXPECT_EQ(h.ui->Events().RaycastAll(h.Screen({-80, 0})).front().Get(), viewport);
}

// A mask that culls leaves out a node wholly outside it with all under it, even what reaches back
// inside; a node touching it, or an empty holder within it, is walked as before.
TEST(CanvasTest, AMaskThatCullsLeavesOutWhatLiesWhollyOutsideIt) {
  Harness h(true, 216, 384);
  Node* canvas = h.MakeCanvas("Canvas");
  Node* viewport = h.MakeBox(canvas, "viewport", {0, 0}, {200, 200}, {0, 0, 0, 1});
  auto* mask = viewport->AddComponent<RectMask>();
  Node* outside = h.MakeBox(viewport, "outside", {250, 0}, {100, 100}, {1, 0, 0, 1});
  Node* reach = h.MakeBox(outside, "reach", {-170, 50}, {40, 40}, {0, 0, 1, 1});  // back inside, at (80, 50)
  Node* edge = h.MakeBox(viewport, "edge", {140, -60}, {100, 40}, {0, 1, 0, 1});  // half inside
  NodePtr holder = Node::Create("holder", viewport);                              // no size of its own
  holder->Rect().SetAnchoredPosition({-50, -50});
  Node* held = h.MakeBox(holder.get(), "held", {0, 0}, {40, 40}, {1, 1, 0, 1});
  auto front = [&](Vec2 at) {
    auto hits = h.ui->Events().RaycastAll(h.Screen(at));
    return hits.empty() ? nullptr : hits.front().Get();
  };
  h.Step();
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({80, 50})), {0, 0, 255, 255});
  EXPECT_EQ(front({80, 50}), reach) << "a plain mask walks everything";

  mask->SetCullsOutside(true);
  h.Step();
  PixelBuffer frame = h.Pixels();
  UiTest::ExpectNear(PixelAt(frame, h.Screen({80, 50})), {0, 0, 0, 255});
  EXPECT_EQ(front({80, 50}), viewport);
  UiTest::ExpectNear(PixelAt(frame, h.Screen({95, -60})), {0, 255, 0, 255});
  EXPECT_EQ(front({95, -60}), edge);
  UiTest::ExpectNear(PixelAt(frame, h.Screen({-50, -50})), {255, 255, 0, 255});
  EXPECT_EQ(front({-50, -50}), held);

  // Scrolled into the mask, the node and what is under it show again.
  outside->Rect().SetAnchoredPosition({100, 0});
  h.Step();
  EXPECT_EQ(front({75, 0}), outside);
  EXPECT_EQ(front({-70, 50}), reach);
}

// The children of a scroll rect's content are the items of its list, which move as a whole: the
// graphics of each are drawn as one item (see DrawList::BeginItem); what lies beside the content
// and an item's own inner list are not items of their own, and items the mask culls draw nothing.
TEST(CanvasTest, TheChildrenOfAScrolledContentAreDrawnAsItems) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* viewport = h.MakeBox(canvas, "viewport", {0, 0}, {800, 1000}, {0, 0, 0, 0.3f});
  viewport->AddComponent<RectMask>()->SetCullsOutside(true);
  Node* content = h.MakeBox(viewport, "content", {0, 0}, {800, 2400}, {0, 0, 0, 0});
  auto* scroll = viewport->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  h.MakeBox(viewport, "bar", {390, 0}, {20, 1000});
  for (int i = 0; i < 6; ++i) {
    Node* item = h.MakeBox(content, "item", {0, 1000.0f - i * 400}, {700, 360}, {1, 0.9f, 0.7f, 0.8f});
    h.MakeBox(item, "picture", {-150, 0}, {300, 300});
    Node* inner = h.MakeBox(item, "inner", {180, 0}, {200, 300});
    Node* rows = h.MakeBox(inner, "rows", {0, 0}, {200, 300});
    inner->AddComponent<ScrollRect>()->SetContent(rows);
    for (float y : {-60.0f, 60.0f}) h.MakeBox(h.MakeBox(rows, "row", {0, y}, {200, 80}), "icon", {0, 0}, {40, 40});
  }
  h.Step();
  UiFrame frame;
  frame.Build();
  DrawList list;
  frame.Draw(list);
  EXPECT_EQ(list.ItemCount(), 4u);  // the items at 1000 and -1000 lie wholly outside the mask
}

TEST(CanvasTest, CanvasGroupAlphaMultipliesDownTheTree) {
  Harness h(true, 216, 384);
  Node* canvas = h.MakeCanvas("Canvas");
  Node* outer = h.MakeBox(canvas, "outer", {0, 0}, {400, 400}, {0, 0, 0, 0});
  outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Node* inner = h.MakeBox(outer, "inner", {0, 0}, {200, 200}, {1, 1, 1, 1});
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  h.Step();
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({0, 0})), {64, 64, 64, 255});
  inner->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  h.Step();
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({0, 0})), {128, 128, 128, 255});
  inner->GetComponent<Image>()->SetAlpha(0);
  h.Step();
  UiTest::ExpectNear(PixelAt(h.Pixels(), h.Screen({0, 0})), {0, 0, 0, 255});
}

TEST(CanvasTest, CanvasCoversScreenInFrontOfCamera) {
  Harness h;
  NodePtr cameraNode = Node::Create("UICamera");
  cameraNode->Rect().SetPosition({3, -2, -50});
  auto* camera = cameraNode->AddComponent<Camera>();
  Node* canvasNode = h.MakeCanvas("Canvas");
  canvasNode->GetComponent<Canvas>()->SetWorldCamera(camera);
  h.Step();
  const RectTransform& r = canvasNode->Rect();
  EXPECT_NEAR(r.GetRect().width, 1080, 1e-3);
  EXPECT_NEAR(r.GetRect().height, 1920, 1e-3);
  Vec3 position = r.Position();
  EXPECT_NEAR(position.x, 3, 1e-5);
  EXPECT_NEAR(position.z, 50, 1e-4);  // plane distance 100
  EXPECT_NEAR(r.LossyScale().x, 1.0f / 192, 1e-7);

  // A wider screen matches the height (match 1): the canvas is wider in canvas units.
  Device::SetScreenSize(1440, 1920);
  h.Step();
  EXPECT_NEAR(r.GetRect().width, 1440, 1e-3);
  EXPECT_NEAR(r.GetRect().height, 1920, 1e-3);
  canvasNode->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(0);
  h.Step();
  EXPECT_NEAR(r.GetRect().width, 1080, 1e-3);
  EXPECT_NEAR(r.GetRect().height, 1440, 1e-3);
}

TEST(CameraTest, ConversionsRoundTrip) {
  Harness h;
  NodePtr cameraNode = Node::Create("UICamera");
  cameraNode->Rect().SetPosition({1, 2, 0});
  auto* camera = cameraNode->AddComponent<Camera>();
  // One world unit is 192 pixels on the reference screen.
  Vec3 screen = camera->WorldToScreenPoint({2, 2, 100});
  EXPECT_NEAR(screen.x, 540 + 192, 1e-3);
  EXPECT_NEAR(screen.y, 960, 1e-3);
  EXPECT_NEAR(screen.z, 100, 1e-4);
  Vec3 world = camera->ScreenToWorldPoint({0, 1920, 10});
  EXPECT_NEAR(world.x, 1 - 540.0f / 192, 1e-4);
  EXPECT_NEAR(world.y, 2 + 5, 1e-4);
  EXPECT_NEAR(world.z, 10, 1e-5);
  Vec3 viewport = camera->WorldToViewportPoint({1, 2 - 5, 3});
  EXPECT_NEAR(viewport.x, 0.5f, 1e-5);
  EXPECT_NEAR(viewport.y, 0, 1e-5);
  Vec3 back = camera->ViewportToWorldPoint(viewport);
  EXPECT_NEAR(back.y, -3, 1e-4);
  EXPECT_NEAR(back.z, 3, 1e-5);
  EXPECT_EQ(Camera::Main(), camera);
}

TEST(UiSpaceTest, ScreenPointsToRectLocalPoints) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  Node* box = h.MakeBox(canvas, "box", {100, 50}, {200, 100});
  box->Rect().SetPivot({0, 0});
  h.Step();
  struct Case {
    Vec2 canvasPoint;
    Vec2 local;
    bool inside;
  } cases[] = {{{101, 51}, {1, 1}, true},
               {{299, 149}, {199, 99}, true},
               {{99, 50}, {-1, 0}, false},
               {{150, 151}, {50, 101}, false},
               {{200, 100}, {100, 50}, true}};
  for (const auto& c : cases) {
    Vec2 local;
    ASSERT_TRUE(UiSpace::ScreenPointToLocalPointInRectangle(box->Rect(), h.Screen(c.canvasPoint), nullptr, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-2);
    EXPECT_NEAR(local.y, c.local.y, 1e-2);
    EXPECT_EQ(UiSpace::RectangleContainsScreenPoint(box->Rect(), h.Screen(c.canvasPoint), nullptr), c.inside);
  }
  // Rotated and scaled rects convert too.
  box->Rect().SetLocalEulerAngles({0, 0, 90});
  box->Rect().SetLocalScale({2, 2, 1});
  Vec2 local;
  ASSERT_TRUE(UiSpace::ScreenPointToLocalPointInRectangle(box->Rect(), h.Screen({100 - 20, 50 + 10}), nullptr, local));
  EXPECT_NEAR(local.x, 5, 1e-2);
  EXPECT_NEAR(local.y, 10, 1e-2);
}

}  // namespace

namespace {

TEST(TemplateFieldsTest, BadFieldsGetDefaultsAndTheRestLoads) {
  Harness h(true, 108, 192);
  auto templ = TemplateLoader::Load(nlohmann::json::parse(R"({
    "name": "Bad",
    "components": [{"type": "Canvas", "sortingLayer": "NoSuchLayer", "sortingOrder": "high"},
                   {"type": "CanvasScaler", "match": [1]}],
    "children": [
      {"name": "img", "components": [{"type": "Image", "sprite": 5, "fillAmount": "half", "imageType": "Wobbly",
                                      "color": "#12", "material": "NoSuchMaterial"}]},
      {"name": "txt", "components": [{"type": "Text", "text": 42, "alignment": "Nowhere", "fontSize": -3,
                                      "font": "/no/such/font.ttf"}]},
      {"name": "anim", "components": [{"type": "ClipAnimation", "clips": [{"name": "x", "tracks": [
         {"property": "sideways", "keys": [["a"], 3]}]}]}]}
    ]})"),
                                    "Assets/Test/Bad.prefab");
  ASSERT_NE(templ, nullptr);
  NodePtr view = Instantiate(*templ);
  auto* canvas = view->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortingLayerIndex(), 0);
  EXPECT_EQ(canvas->SortingOrder(), 0);
  auto* image = view->Find("img")->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->FillAmount(), 1);
  EXPECT_EQ(image->Type(), ImageType::Simple);
  EXPECT_EQ(image->GetColor(), Color::White());
  auto* text = view->Find("txt")->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "");
  EXPECT_EQ(text->FontSize(), 1);
  h.Step(2);  // draws without trouble
}

}  // namespace
