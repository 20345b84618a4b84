/*
 * Checks the rendering layer from size parsing up to finished frames, mostly by drawing small
 * known shapes and reading single pixels back. The frame tests share one path: meshes go into a
 * draw list, the frame is begun with a clear colour, the renderer executes the list, and the
 * pixels are compared with values worked out from the geometry. Textures, sprites and fonts are
 * checked for what they return on good input and for null on bad input. The last display tests
 * cover failed opening, saved screenshots and the windowed path.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRaster.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// Pixels where x + y is odd are opaque red and the others are blue at alpha 128, so (3, 0) is red
// while (0, 0) and (2, 0) are half-transparent blue. The mixed alpha makes a lost or altered alpha
// channel visible.
PixelBuffer Checker(int w, int h) {
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Set(x, y, (x + y) % 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 128});
  return p;
}

// Compares channel by channel with some slack, because blending and the renderer's rounding may
// move a value by a level or two.
void ExpectColor(Color32 actual, Color32 expected, int tolerance = 2) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Either case of the separator is accepted, but a missing side, a minus sign, trailing text or a
// zero width is refused. "0x10" is therefore a bad size and not a hexadecimal number.
TEST(DisplayOptionsTest, ParsesSizeAndOffscreen) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {
      {"1080x1920", true, 1080, 1920}, {"540X960", true, 540, 960}, {"x100", false, 0, 0}, {"100x", false, 0, 0},
      {"-5x10", false, 0, 0},          {"10x10x", false, 0, 0},     {"abc", false, 0, 0},  {"0x10", false, 0, 0}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(ParseSize(c.text, w, h), c.ok) << c.text;
    // The outputs are compared on success alone, so nothing is promised here about w and h after a
    // failed parse.
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
  // The count passed below must match these eight entries. Options with values of their own
  // surround the two under test, so the parser has to step over them without losing its place.
  const char* argv[] = {"marigold", "--frames", "10", "--offscreen", "--size", "200x300", "--screenshot", "a.png"};
  DisplayOptions options = ParseDisplayOptions(8, const_cast<char**>(argv));
  EXPECT_TRUE(options.offscreen);
  EXPECT_EQ(options.width, 200);
  EXPECT_EQ(options.height, 300);
}

TEST(TextureTest, DecodesPngBytesAndRejectsGarbage) {
  TestSupport::TempDir dir;
  PixelBuffer source = Checker(5, 3);
  ASSERT_TRUE(source.SavePng((dir / "checker.png").string()));
  // The encoded bytes go through memory, so decoding is tested apart from reading a file. PNG is
  // lossless, which is why the pixels below are compared exactly.
  std::string bytes = TestSupport::ReadFile(dir / "checker.png");
  auto texture = Texture::FromPngBytes(bytes, "checker.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 5);
  EXPECT_EQ(texture->Height(), 3);
  EXPECT_TRUE(texture->HasAlpha());
  PixelBuffer back = texture->Pixels();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.At(x, y), source.At(x, y)) << x << "," << y;

  EXPECT_EQ(Texture::FromPngBytes("not a picture at all", "bad.png"), nullptr);
  // Half of a real PNG still starts with a valid signature, so this fails only if the decoder
  // notices that the data ends early.
  EXPECT_EQ(Texture::FromPngBytes(bytes.substr(0, bytes.size() / 2), "cut.png"), nullptr);
  EXPECT_EQ(Texture::FromPngBytes("", "empty.png"), nullptr);
  EXPECT_EQ(Texture::FromFile((dir / "missing.png").string()), nullptr);
}

TEST(SpriteTest, UvRectsFollowRectAndBorder) {
  auto texture = Texture::FromPixels(PixelBuffer(100, 50));
  // In a 100x50 texture the rect starts at x 10 and is 40 wide, so the outer u runs from 10/100 =
  // 0.1 to 50/100 = 0.5. The border moves the inner edges in: u starts at (10 + 5)/100 = 0.15, and
  // v runs from 10/50 = 0.2 to (50 - 10)/50 = 0.8.
  auto sprite = Sprite::Create(texture, {10, 0, 40, 50}, {0.5f, 0.5f}, 100, {5, 10, 5, 10});
  Vec4 outer = sprite->OuterUV(), inner = sprite->InnerUV();
  EXPECT_FLOAT_EQ(outer.x, 0.1f);
  EXPECT_FLOAT_EQ(outer.z, 0.5f);
  EXPECT_FLOAT_EQ(inner.x, 0.15f);
  EXPECT_FLOAT_EQ(inner.y, 0.2f);
  EXPECT_FLOAT_EQ(inner.w, 0.8f);
  EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

class OffscreenTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the display
  // without a null check of their own.
  void SetUp() override { ASSERT_NE(display, nullptr); }
  // GoogleTest builds a new fixture for each test, so each one starts with its own 64x48 display
  // and no state left by another.
  std::unique_ptr<Display> display = Display::Open({.offscreen = true, .width = 64, .height = 48});
};

TEST_F(OffscreenTest, DrawsMeshesAndReadsThemBack) {
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->Width(), 64);
  DrawList list;
  Mesh mesh;
  // A plain quad, a textured one drawn mirrored, and a rotated (triangle path) one.
  mesh.AddRect({0, 0}, {10, 10}, {0, 0}, {1, 1}, {0, 255, 0, 255});
  list.AddMesh(mesh, {}, nullptr, Color::White(), BlendMode::Normal, {});
  PixelBuffer strip(2, 1);
  strip.Set(0, 0, {255, 0, 0, 255});
  strip.Set(1, 0, {0, 0, 255, 255});
  auto texture = Texture::FromPixels(strip);
  // Without smoothing each of the two texels fills a flat half of the quad, 10 pixels wide.
  texture->SetSmooth(false);
  Mesh quad;
  quad.AddRect({0, 0}, {20, 10}, {0, 0}, {1, 1}, {255, 255, 255, 255});
  // Maps x to 60 - x and y to y + 30, so the 20x10 quad lands on x 40 to 60 and y 30 to 40. Screen
  // x 43 comes from local 17, in the blue right half, and 57 from local 3, in the red left half.
  Affine2D mirrored{-1, 0, 0, 1, 60, 30};  // x flipped: blue on the left
  list.AddMesh(quad, mirrored, texture, Color::White(), BlendMode::Normal, {});
  // 0.7071 is the sine and cosine of 45 degrees, so the 8x8 square becomes a diamond around (20,
  // 20) whose corners lie about 5.7 pixels from its centre.
  Affine2D rotated{0.7071f, 0.7071f, -0.7071f, 0.7071f, 20, 20};
  Mesh square;
  square.AddRect({-4, -4}, {4, 4}, {0, 0}, {1, 1}, {255, 255, 0, 255});
  list.AddMesh(square, rotated, nullptr, Color::White(), BlendMode::Normal, {});

  display->BeginFrame({0, 0, 0, 1});
  display->GetRenderer().Execute(list);
  display->Present();
  // The frame must still be readable after Present.
  PixelBuffer frame = display->ReadPixels();
  ExpectColor(frame.At(5, 5), {0, 255, 0, 255});
  ExpectColor(frame.At(43, 35), {0, 0, 255, 255});
  ExpectColor(frame.At(57, 35), {255, 0, 0, 255});
  ExpectColor(frame.At(20, 20), {255, 255, 0, 255});
  // This point lies right of the green quad and the diamond and left of the mirrored quad, so the
  // clear colour has to show.
  ExpectColor(frame.At(30, 5), {0, 0, 0, 255});
}

TEST_F(OffscreenTest, ATurnedPictureKeepsItsTopUp) {
  // Red over blue, drawn straight (the copy path) and turned a little (the triangle path).
  PixelBuffer halves(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) halves.Set(x, y, y < 4 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
  auto texture = Texture::FromPixels(halves);
  texture->SetSmooth(false);
  Mesh square;
  square.AddRect({-10, -10}, {10, 10}, {0, 0}, {1, 1}, {255, 255, 255, 255});
  DrawList list;
  list.AddMesh(square, {1, 0, 0, 1, 16, 24}, texture, Color::White(), BlendMode::Normal, {});
  // 0.9962 and 0.0872 are the cosine and sine of 5 degrees: enough to leave the axis-aligned case,
  // yet small enough that the points sampled below stay well inside their halves.
  list.AddMesh(square, {0.9962f, 0.0872f, -0.0872f, 0.9962f, 46, 24}, texture, Color::White(), BlendMode::Normal, {});
  display->BeginFrame({0, 0, 0, 1});
  display->GetRenderer().Execute(list);
  PixelBuffer frame = display->ReadPixels();
  // The 20-pixel square is centred on y 24, where red meets blue. Six pixels above and below are
  // clear of both that seam and the outer edge.
  for (int dy : {-6, 6}) {
    Color32 straight = frame.At(16, 24 + dy), turned = frame.At(46, 24 + dy);
    // Without this check two blank squares would agree with each other and the comparison below
    // would pass.
    EXPECT_NE(straight.r, straight.b) << "a clear half at " << dy;
    ExpectColor(turned, straight);
  }
}

TEST_F(OffscreenTest, ClipsAndBlends) {
  DrawList list;
  Mesh mesh;
  mesh.AddRect({0, 0}, {64, 48}, {0, 0}, {1, 1}, {255, 255, 255, 255});
  // The mesh covers the whole screen, so the clip alone limits it to pixels 10 to 14 on both axes.
  // Red at alpha 0.5 over blue gives about 255 * 0.5 in each of the two channels, hence 128 and
  // 127 inside, while (9, 9) and (16, 12) keep the blue background.
  list.AddMesh(mesh, {}, nullptr, {1, 0, 0, 0.5f}, BlendMode::Normal, {10, 10, 5, 5, true});
  display->BeginFrame({0, 0, 1, 1});
  display->GetRenderer().Execute(list);
  PixelBuffer frame = display->ReadPixels();
  ExpectColor(frame.At(12, 12), {128, 0, 127, 255}, 3);
  ExpectColor(frame.At(16, 12), {0, 0, 255, 255});
  ExpectColor(frame.At(9, 9), {0, 0, 255, 255});
}

TEST_F(OffscreenTest, RenderTextureReadsBackWhatWasDrawn) {
  RenderTexture target(8, 4);
  auto texture = Texture::FromPixels(Checker(8, 4));
  texture->SetSmooth(false);
  Renderer& r = display->GetRenderer();
  r.SetTarget(&target);
  r.Clear(Color::Clear());
  // Ordinary alpha blending over an empty target would darken the blue to about half, so the last
  // argument matters to the check of (2, 0).
  r.DrawTexture(*texture, {0, 0, 8, 4}, {0, 0, 8, 4}, Color::White(), false);
  // Covers just (0, 0) and (1, 0), which leaves the copied pixels at x 2 and 3 for the checks
  // below.
  r.FillRect({0, 0, 2, 1}, {0, 1, 0, 1});
  // Drawing goes back to the display before the local target is destroyed at the end of the test.
  r.SetTarget(nullptr);
  PixelBuffer back = target.ReadPixels();
  ASSERT_EQ(back.width, 8);
  ExpectColor(back.At(0, 0), {0, 255, 0, 255});
  ExpectColor(back.At(3, 0), {255, 0, 0, 255});
  // Copied without blending: half-transparent blue stays as it was.
  ExpectColor(back.At(2, 0), {0, 0, 255, 128});
  auto copy = target.ToTexture();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Pixels().At(3, 0), back.At(3, 0));
}

TEST(ScreenshotTest, OffscreenDefaultIsFullSizeAndSavesPng) {
  // Width and height are left out on purpose: the values expected below are the defaults of the
  // options.
  auto display = Display::Open({.offscreen = true});
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->Width(), 1080);
  EXPECT_EQ(display->Height(), 1920);
  display->BeginFrame({1, 0.5f, 0, 1});
  display->Present();
  const char* build = std::getenv("MARIGOLD_BUILD_DIR");
  std::filesystem::path path = std::filesystem::path(build ? build : ".") / "render-screenshot-test.png";
  ASSERT_TRUE(display->SaveScreenshot(path.string()));
  // SDL_image reads the file independently of the engine's own texture loader. The surface is
  // owned here and must be freed by hand.
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 1080);
  EXPECT_EQ(loaded->h, 1920);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(path);
  EXPECT_FALSE(display->SaveScreenshot("/nonexistent-folder/x.png"));
}

// A display that cannot open gives nothing, leaves no current display and lets the next one open.
TEST(DisplayOpenTest, GivesNothingWhenTheScreenCannotOpen) {
  struct Case {
    const char* name;
    DisplayOptions options;
    const char* videoDriver;  // null: the test's own
  };
  // The first case asks for 2^20 by 2^20 pixels, about 4.4 terabytes at four bytes each, and the
  // second names a driver SDL does not have.
  const Case cases[] = {
      {"surface too large", {.offscreen = true, .width = 1 << 20, .height = 1 << 20}, nullptr},
      {"no such video driver", {.offscreen = false, .width = 64, .height = 48}, "no-such-driver"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    std::string saved = before ? before : "";
    if (c.videoDriver) ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    auto display = Display::Open(c.options);
    // The environment belongs to the whole process, so it is put back before the checks. A
    // variable that was unset is removed again, since an empty value is not the same as none.
    if (before)
      ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
      ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(Display::Current(), nullptr);
  }
  auto next = Display::Open({.offscreen = true, .width = 32, .height = 32});
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Display::Current(), next.get());
  // Drawing and reading a pixel shows that the display opened after the failures works, beyond
  // being non-null.
  next->BeginFrame({1, 0, 0, 1});
  EXPECT_EQ(next->ReadPixels().At(5, 5), (Color32{255, 0, 0, 255}));
}

}  // namespace

namespace {

// Needs the DejaVu and WenQuanYi font files at these system paths; without them the test fails at
// its assertions.
TEST(FontTest, ReadsFontBytesAndRejectsGarbage) {
  std::string bytes = TestSupport::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_FALSE(bytes.empty());
  auto font = Font::FromTtfBytes(bytes, 24, "DejaVuSans.ttf");
  ASSERT_NE(font, nullptr);
  // A font opened at 24 must also serve smaller and larger sizes.
  EXPECT_NE(font->At(12), nullptr);
  EXPECT_NE(font->At(64), nullptr);
  EXPECT_TRUE(font->HasGlyph('A'));
  EXPECT_FALSE(font->HasGlyph(0x4F60));  // no CJK in DejaVu: the fallback has it
  auto cjk = Font::FromFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 24);
  ASSERT_NE(cjk, nullptr);
  // The fallback answers for what the font itself lacks, and a glyph present in the main font
  // still comes from there. Comparing raw pointers shows which of the two was chosen.
  font->SetFallback(cjk);
  EXPECT_EQ(font->ForCodepoint(0x4F60), cjk.get());
  EXPECT_EQ(font->ForCodepoint('A'), font.get());
  EXPECT_EQ(Font::FromTtfBytes("definitely not a font", 24, "bad.ttf"), nullptr);
  EXPECT_EQ(Font::FromTtfBytes(bytes.substr(0, 100), 24, "cut.ttf"), nullptr);
  EXPECT_EQ(Font::FromFile("/no/such/font.ttf", 24), nullptr);
}

}  // namespace

namespace {

// Under the dummy video driver a window gets the software fallback renderer: the windowed path
// draws and takes its screenshot at present time.
TEST(WindowTest, FallsBackToSoftwareAndScreenshotsAtPresent) {
  auto display = Display::Open({.offscreen = false, .width = 120, .height = 80});
  // A machine that cannot make a window skips the test instead of failing it.
  if (!display) GTEST_SKIP() << "no window could be made here";
  EXPECT_EQ(display->Width(), 120);
  TestSupport::TempDir dir;
  std::string path = (dir / "window.png").string();
  display->BeginFrame({0, 1, 0, 1});
  // The request has to come before Present, which is where the picture is written; the file is
  // looked for only after that.
  display->RequestScreenshot(path);
  display->Present();
  SDL_Surface* saved = IMG_Load(path.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 120);
  SDL_FreeSurface(saved);
}

}  // namespace
