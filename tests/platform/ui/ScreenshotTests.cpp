/*
 * Builds a view with many widgets from a prefab file and checks it both by state and as a saved
 * picture. Sprites are painted in code by a loader that is installed only around the template
 * load. After some frames the test reads values from the widgets, opens the dropdown, saves a
 * screenshot and loads it back from disk.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>

#include "platform/core/Template.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Effects.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiHarness.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using UiTest::Harness;

namespace {

// The shade function gets pixel centres scaled to 0..1, so for a width of 64 the first column is
// 0.5 / 64, about 0.008. It is a plain function pointer, so a lambda passed here can't capture
// anything.
PixelBuffer Generate(int w, int h, Color32 (*shade)(float, float)) {
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Set(x, y, shade((x + 0.5f) / w, (y + 0.5f) / h));
  return p;
}

std::shared_ptr<Sprite> TestSprite(const std::string& name) {
  auto edge = [](float d) { return static_cast<std::uint8_t>(255 * Clamp01(d)); };
  if (name == "picture")
    return Sprite::Create(Texture::FromPixels(Generate(256, 384, [](float u, float v) {
      return Color32{static_cast<std::uint8_t>(60 + 150 * u), static_cast<std::uint8_t>(90 + 120 * v), 160, 255};
    })));
  if (name == "knob")
    return Sprite::Create(Texture::FromPixels(Generate(64, 64, [](float u, float v) {
      float d = std::hypot(u - 0.5f, v - 0.5f);
      // Alpha is the distance to the rim in pixels, clamped to 1, which gives an edge one pixel
      // wide: half a pixel inside, 255 * 0.5 is cut to 127.
      return Color32{250, 250, 250, static_cast<std::uint8_t>(255 * Clamp01((0.5f - d) * 64))};
    })));
  if (name == "check")
    return Sprite::Create(Texture::FromPixels(Generate(64, 64, [](float u, float v) {
      bool mark = std::fabs(v - (u < 0.4f ? 0.7f - u : 0.3f + u)) < 0.12f && u > 0.15f && u < 0.85f;
      return Color32{255, 255, 255, static_cast<std::uint8_t>(mark ? 255 : 0)};
    })));
  if (name == "button") {
    (void)edge;
    return Sprite::Create(Texture::FromPixels(Generate(64, 64, [](float u, float v) {
      // A rounded square: corners of radius 0.3.
      float dx = std::max(std::fabs(u - 0.5f) - 0.2f, 0.0f), dy = std::max(std::fabs(v - 0.5f) - 0.2f, 0.0f);
      // Distance is measured from an inner square of half side 0.2; with the radius 0.3 the shape
      // just reaches the picture's edge at 0.5.
      float d = std::hypot(dx, dy);
      return Color32{255, 255, 255, static_cast<std::uint8_t>(255 * Clamp01((0.3f - d) * 64))};
    })));
  }
  return nullptr;
}

TEST(ScreenshotTest, EveryWidgetFromATemplate) {
  Harness h(true);
  RenderAssets::SetSpriteLoader(TestSprite);
  std::string text = TestSupport::ReadFile(std::string(MARIGOLD_UI_TEST_DATA) + "/widgets.prefab");
  ASSERT_FALSE(text.empty());
  auto templ = TemplateLoader::LoadText(text, "tests/data/ui/widgets.prefab");
  // Taken out before the assertion on templ, which would return at once and leave this loader set
  // for other tests.
  RenderAssets::SetSpriteLoader(nullptr);
  ASSERT_NE(templ, nullptr);
  NodePtr view = Instantiate(*templ);
  h.Step(20);

  auto* dropdown = view->Find("dropdown")->GetComponent<Dropdown>();
  EXPECT_EQ(view->Find("dropdown/label")->GetComponent<Text>()->GetText(), "中文");
  EXPECT_TRUE(view->Find("toggle")->GetComponent<Toggle>()->IsOn());
  EXPECT_NEAR(view->Find("slider/fill area/fill")->Rect().AnchorMax().x, 0.6f, 1e-4);
  EXPECT_GT(view->Find("scroll/viewport/content")->Rect().GetRect().height, 600);
  EXPECT_EQ(view->Find("input/text")->GetComponent<Text>()->GetText(), "12345");
  EXPECT_TRUE(view->Find("spotlight/vfx")->GetComponent<ParticleBurst>()->IsPlaying());

  // Open the dropdown so that its list shows over everything.
  h.Tap(h.CenterOf(view->Find("dropdown")));
  EXPECT_TRUE(dropdown->IsExpanded());
  h.Step(10);
  std::string path = h.SaveScreenshot("ui-widgets.png");
  // SaveScreenshot returns a path whether or not it wrote a picture, so loading the file is the
  // real check.
  SDL_Surface* saved = IMG_Load(path.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 1080);
  EXPECT_EQ(saved->h, 1920);
  SDL_FreeSurface(saved);
}

}  // namespace
