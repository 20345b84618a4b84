/*
 * Checks image fills and slicing, the hole mask, the shine sweep, particle bursts and clip
 * animation by stepping a headless UI harness and reading back pixels or component state. A test
 * builds a canvas and a box, changes a property, steps frames so that layout, animation and
 * drawing catch up, then samples the frame at a canvas point. Points are in canvas units from the
 * centre, with y up; the harness turns them into screen points and the pixel helper turns those
 * into buffer positions. Timed tests count steps at 60 per second.
 */
#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiHarness.h"

using namespace Engine;
using UiTest::ExpectNear;
using UiTest::Harness;

namespace {

// Screen y grows upwards while buffer rows run from the top, so the row is flipped: with a height
// of 960, y 480 reads row 479. The point must lie on the screen, as nothing here clamps it.
Color32 PixelAt(const PixelBuffer& p, Vec2 screen) {
  return p.At(static_cast<int>(screen.x), p.height - 1 - static_cast<int>(screen.y));
}

// 30 x 30: a 10-pixel red frame around a green centre.
std::shared_ptr<Sprite> FramedSprite() {
  PixelBuffer p(30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool edge = x < 10 || y < 10 || x >= 20 || y >= 20;
      p.Set(x, y, edge ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255});
    }
  auto texture = Texture::FromPixels(p);
  // Without smoothing, samples beside the frame stay pure red or green instead of a blend, which
  // the colour checks rely on.
  texture->SetSmooth(false);
  // The last argument gives the slice borders, which must match the 10-pixel frame drawn above.
  return Sprite::Create(texture, {0, 0, 30, 30}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
}

// At 540 x 960 one canvas unit is half a pixel.
struct Screen {
  // The order of these members matters: each initialiser uses the ones before it, and the harness,
  // declared first, is destroyed last.
  Harness h{true, 540, 960};
  Node* canvas = h.MakeCanvas("Canvas");
  Node* box = h.MakeBox(canvas, "box", {0, 0}, {400, 200}, Color::White());
  Image* image = box->GetComponent<Image>();
  Color32 At(Vec2 canvasPoint) {
    // The step comes before the read so that a property set just before the call shows in the
    // pixels; every probe therefore advances the clock by a frame.
    h.Step();
    return PixelAt(h.Pixels(), h.Screen(canvasPoint));
  }
};

TEST(ImageTest, SlicedKeepsTheBorderAndStretchesTheCentre) {
  Screen s;
  s.image->SetSprite(FramedSprite());
  s.image->SetType(ImageType::Sliced);
  // The box spans x -200 to 200, so the left border ends at -190: -195 falls in it and -185 beyond
  // it.
  ExpectNear(s.At({-195, 0}), {255, 0, 0, 255});  // inside the 10-unit left border
  ExpectNear(s.At({-185, 0}), {0, 255, 0, 255});  // past it: the stretched centre
  ExpectNear(s.At({0, 95}), {255, 0, 0, 255});
  ExpectNear(s.At({0, 0}), {0, 255, 0, 255});
  s.image->SetFillCenter(false);
  ExpectNear(s.At({0, 0}), {0, 0, 0, 255});
  ExpectNear(s.At({-195, 0}), {255, 0, 0, 255});
  // Simple draws the whole sprite scaled: the border grows with the rect.
  s.image->SetType(ImageType::Simple);
  // The 30-pixel sprite now spans 400 units, so its 10-pixel frame is about 133 units wide and
  // reaches x -67.
  ExpectNear(s.At({-185, 0}), {255, 0, 0, 255});
}

TEST(ImageTest, FillsByAmount) {
  Screen s;
  s.image->SetColor({0, 0, 1, 1});
  s.image->SetType(ImageType::Filled);
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    Vec2 filled, empty;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, true, {-100, 0}, {100, 0}},
      {FillMethod::Horizontal, 1, 0.25f, true, {190, 0}, {0, 0}},
      {FillMethod::Vertical, 0, 0.5f, true, {0, -50}, {0, 50}},
      {FillMethod::Radial360, 2, 0.25f, true, {100, 50}, {-100, 50}},  // from the top, clockwise
      {FillMethod::Radial360, 2, 0.25f, false, {-100, 50}, {100, 50}},
      {FillMethod::Radial360, 0, 0.5f, true, {-100, 0}, {100, 0}},    // from the bottom, clockwise
      {FillMethod::Radial90, 0, 0.5f, true, {-150, 50}, {150, -80}},  // corner at bottom-left
      {FillMethod::Radial180, 0, 0.5f, true, {-150, 20}, {150, 20}},
  };
  // All four fill settings are written for every case, so none leaks from the previous one. For
  // example, a horizontal fill of 0.25 from origin 1 covers x 100 to 200, which holds 190 but not
  // 0.
  for (const auto& c : cases) {
    s.image->SetFillMethod(c.method);
    s.image->SetFillOrigin(c.origin);
    s.image->SetFillAmount(c.amount);
    s.image->SetFillClockwise(c.clockwise);
    ExpectNear(s.At(c.filled), {0, 0, 255, 255});
    ExpectNear(s.At(c.empty), {0, 0, 0, 255});
  }
  s.image->SetFillAmount(0);
  ExpectNear(s.At({0, 0}), {0, 0, 0, 255});
}

TEST(ImageTest, NativeSizeAndPreservedAspect) {
  Screen s;
  auto sprite = Sprite::Create(Texture::FromPixels(PixelBuffer(100, 50, {255, 255, 0, 255})));
  s.image->SetSprite(sprite);
  s.image->SetNativeSize();
  EXPECT_EQ(s.box->Rect().SizeDelta(), (Vec2{100, 50}));
  // The size is set again because taking the native size has just replaced the box's 400 x 200.
  s.box->Rect().SetSizeDelta({400, 400});
  s.image->SetPreserveAspect(true);
  ExpectNear(s.At({0, 90}), {255, 255, 0, 255});
  ExpectNear(s.At({0, 110}), {0, 0, 0, 255});                                         // 400 x 200 centred in the square
  EXPECT_EQ(s.h.ui->Events().RaycastAll(s.h.Screen({0, 150})).front().Get(), s.box);  // hits use the rect
}

TEST(HoleMaskTest, DarkensEverythingButTwoHoles) {
  Harness h(true, 216, 384);
  Node* canvas = h.MakeCanvas("Canvas");
  Node* back = h.MakeBox(canvas, "back", {0, 0}, {0, 0}, Color::White());
  back->Rect().SetStretch();
  Node* overlay = h.MakeBox(canvas, "overlay", {0, 0}, {0, 0}, {0, 0, 0, 0.75f});
  overlay->Rect().SetStretch();
  auto* image = overlay->GetComponent<Image>();
  image->SetMaterial(Material::Create("HoleMask"));
  ASSERT_NE(dynamic_cast<HoleMaskMaterial*>(image->GetMaterial()), nullptr);
  // World units: the UI camera is at the origin; 1 unit = 192 reference units = 38.4 pixels here.
  image->GetMaterial()->SetVector("_Origin", {0, 0, 1, 0});
  // The vector holds the centre in x and y and the radius in z. This centre is (288, 384) in
  // canvas units and the radius 96, so the probe at y 500, 116 units away, is outside.
  image->GetMaterial()->SetVector("_Origin2", {1.5f, 2, 0.5f, 0});
  h.Step();
  PixelBuffer frame = h.Pixels();
  ExpectNear(PixelAt(frame, h.Screen({0, 0})), {255, 255, 255, 255});
  ExpectNear(PixelAt(frame, h.Screen({150, 0})), {255, 255, 255, 255});    // 0.78 units from the centre
  // Black at 0.75 alpha over white leaves a quarter of 255, about 64.
  ExpectNear(PixelAt(frame, h.Screen({220, 0})), {64, 64, 64, 255});       // 1.15 units: outside
  ExpectNear(PixelAt(frame, h.Screen({288, 384})), {255, 255, 255, 255});  // the second hole's centre
  ExpectNear(PixelAt(frame, h.Screen({288, 500})), {64, 64, 64, 255});
  ExpectNear(PixelAt(frame, h.Screen({-400, -800})), {64, 64, 64, 255});
  // Moving a hole redraws the overlay; a zero radius closes it.
  image->GetMaterial()->SetVector("_Origin", {-1, -2, 0, 0});
  h.Step();
  frame = h.Pixels();
  ExpectNear(PixelAt(frame, h.Screen({0, 0})), {64, 64, 64, 255});
  ExpectNear(PixelAt(frame, h.Screen({288, 384})), {255, 255, 255, 255});
  // A copy of the overlay has its own holes.
  NodePtr copy = Instantiate(*overlay, canvas);
  // Were the material shared between the copy and the overlay, this write would also clear the
  // radius checked on the original below.
  copy->GetComponent<Image>()->GetMaterial()->SetVector("_Origin2", {0, 0, 0, 0});
  EXPECT_EQ(image->GetMaterial()->GetVector("_Origin2").z, 0.5f);
}

TEST(ShineTest, SweepsInsideTheRectAndRestartsWhenEnabledAgain) {
  Harness h(true, 216, 384);
  Node* canvas = h.MakeCanvas("Canvas");
  Node* button = h.MakeBox(canvas, "button", {0, 0}, {500, 200}, {0.3f, 0.3f, 0.3f, 1});
  auto* shine = button->AddComponent<ShineEffect>();
  shine->duration = 1;
  shine->interval = 1;
  h.Step(30);  // half way
  EXPECT_NEAR(shine->Progress(), 0.5f, 0.05f);
  PixelBuffer frame = h.Pixels();
  int brighter = 0;
  for (int x = 0; x < frame.width; ++x) {
    Color32 c = frame.At(x, frame.height / 2);
    // The button's own grey is 0.3 of 255, about 77, so red above 90 can only come from the shine.
    if (c.r > 90) ++brighter;
  }
  EXPECT_GT(brighter, 3);
  ExpectNear(PixelAt(frame, h.Screen({-260, 0})), {0, 0, 0, 255});  // clipped to the rect
  // This makes 75 steps, 1.25 s: the 1 s sweep is over and the 1 s pause is running, which shows
  // as negative progress.
  h.Step(45);
  EXPECT_LT(shine->Progress(), 0);  // between sweeps
  button->SetActive(false);
  button->SetActive(true);
  EXPECT_NEAR(shine->Progress(), 0, 1e-6);
}

TEST(ParticleBurstTest, PlaysABurstThatDiesAfterItsLifetime) {
  Harness h(true, 216, 384);
  Node* canvas = h.MakeCanvas("Canvas");
  NodePtr node = Node::Create("guadian", canvas);
  auto* burst = node->AddComponent<ParticleBurst>();
  burst->count = 12;
  burst->lifetime = 0.5f;
  burst->gravity = {0, 0};
  EXPECT_FALSE(burst->IsPlaying());
  burst->Play();
  EXPECT_EQ(burst->AliveCount(), 12);
  h.Step(6);
  PixelBuffer frame = h.Pixels();
  int lit = 0;
  // Pixels take four bytes, so this stride tests the red byte of each one.
  for (auto b = frame.rgba.begin(); b != frame.rgba.end(); b += 4) lit += *b > 20;
  EXPECT_GT(lit, 20);
  // With the 6 earlier steps this is 0.6 s, past the 0.5 s lifetime.
  h.Step(30);
  EXPECT_FALSE(burst->IsPlaying());
  burst->Play();
  burst->Stop();
  EXPECT_EQ(burst->AliveCount(), 0);
}

TEST(ClipAnimationTest, PlaysNamedClipsWithSpeedAndTime) {
  Harness h;
  Node* canvas = h.MakeCanvas("Canvas");
  auto templ = TemplateLoader::Load(nlohmann::json::parse(R"({
    "name": "box", "children": [{"name": "arrow"}, {"name": "spark", "active": false}],
    "components": [{"type": "CanvasGroup"}, {"type": "ClipAnimation", "defaultClip": "move", "clips": [
      {"name": "move", "length": 1, "tracks": [
        {"path": "arrow", "property": "anchoredPosition", "keys": [[0, 0, 0], [1, 100, 50]]},
        {"property": "alpha", "keys": [[0, 0], [0.5, 1]]},
        {"path": "spark", "property": "active", "keys": [[0, false], [0.75, true]]}]},
      {"name": "spin", "length": 2, "loop": true, "tracks": [
        {"path": "arrow", "property": "rotation", "keys": [[0, 0], [2, 360]]},
        {"path": "arrow", "property": "scale", "keys": [[0, 1], [2, 3]]}]}]}]
  })"),
                                    "Assets/Test/box.prefab");
  NodePtr box = Instantiate(*templ, canvas);
  auto* anim = box->GetComponent<ClipAnimation>();
  Node* arrow = box->Find("arrow");
  EXPECT_TRUE(anim->IsPlaying("move"));  // the default clip plays when enabled
  h.Step(30);
  // Half way through the 1 s clip, x is half of 100, alpha has reached its key at 0.5, and the
  // spark's switch at 0.75 is still ahead.
  EXPECT_NEAR(arrow->Rect().AnchoredPosition().x, 50, 2);
  EXPECT_NEAR(box->GetComponent<CanvasGroup>()->GetAlpha(), 1, 0.05);
  EXPECT_FALSE(box->Find("spark")->ActiveSelf());
  anim->SetSpeed(0);
  h.Step(30);
  EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 0.04f);
  anim->SetSpeed(2);
  // At double speed these 30 steps cover 1 s from the frozen 0.5, running past the end; the clip
  // stops and leaves its last keys applied exactly.
  h.Step(30);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(arrow->Rect().AnchoredPosition(), (Vec2{100, 50}));
  EXPECT_TRUE(box->Find("spark")->ActiveSelf());

  ASSERT_TRUE(anim->Play("spin"));
  anim->SetSpeed(1);
  h.Step(150);  // 2.5 s of a 2 s loop
  EXPECT_TRUE(anim->IsPlaying("spin"));
  // The loop has wrapped to 0.5 s, a quarter of its length: 90 of 360 degrees, and a scale of 1 +
  // 2 x 0.25 = 1.5.
  EXPECT_NEAR(arrow->Rect().LocalEulerAngles().z, 90, 3);
  EXPECT_NEAR(arrow->Rect().LocalScale().y, 1.5f, 0.05f);
  anim->SetNormalizedTime(0.5f);
  // Setting the time poses the nodes at once, with no step in between.
  EXPECT_NEAR(arrow->Rect().LocalEulerAngles().z, 180, 1e-3);
  // An unknown name is refused and leaves the current clip playing.
  EXPECT_FALSE(anim->Play("missing"));
  EXPECT_TRUE(anim->IsPlaying("spin"));
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
}

}  // namespace
