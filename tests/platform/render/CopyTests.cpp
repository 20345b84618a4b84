// The software renderer draws scaled pictures and translucent fills from copies made once, and
// leaves out background under opaque pictures and clears that would be painted over. What
// it shows must match drawing the originals in every frame, up to filtering noise, also after
// the picture changes, the drawn size changes or the display is replaced.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/CopyCache.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "tests/support/SameFrame.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using TestSupport::ExpectSameFrame;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

PixelBuffer Gradient(int w, int h, bool translucent) {
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t a = translucent && std::hypot(x - w / 2, y - h / 2) >= w / 3 ? 0 : 255;
      p.Set(x, y,
            {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
             static_cast<std::uint8_t>((x ^ y) & 0xFF), a});
    }
  return p;
}

// One draw of a rect in screen pixels (y down); texture coordinates run v up.
void AddRect(DrawList& list, Rect r, const std::shared_ptr<Texture>& texture, Color tint, ClipRect clip = {}) {
  Mesh mesh;
  mesh.AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 1}, {1, 0}, {255, 255, 255, 255});
  list.AddMesh(mesh, {}, texture, tint, BlendMode::Normal, clip);
}

// One draw of the `part` of a texture (texels, y down) onto a rect in screen pixels.
void AddPart(DrawList& list, Rect r, const std::shared_ptr<Texture>& texture, PixelRect part,
             Color tint = Color::White()) {
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  Mesh mesh;
  mesh.AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, {part.x / w, 1 - part.y / h},
               {(part.x + part.w) / w, 1 - (part.y + part.h) / h}, {255, 255, 255, 255});
  list.AddMesh(mesh, {}, texture, tint, BlendMode::Normal, {});
}

// A picture drawn as nine slices, its corners `border` texels and pixels wide.
void AddNineSlice(DrawList& list, Rect r, const std::shared_ptr<Texture>& texture, int border) {
  const int tw = texture->Width(), th = texture->Height();
  const float b = static_cast<float>(border);
  const float xs[] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width},
              ys[] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
  const int us[] = {0, border, tw - border, tw}, vs[] = {0, border, th - border, th};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      AddPart(list, {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]}, texture,
              {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]});
}

struct Frame {
  std::shared_ptr<Texture> picture = Texture::FromPixels(Gradient(1668, 2424, false), "picture");
  std::shared_ptr<Texture> item = Texture::FromPixels(Gradient(230, 230, true), "item");
  Rect pictureRect{34, 150, 1012, 1470};

  DrawList Build() const {
    DrawList list;
    AddRect(list, {0, 0, kWidth, kHeight}, nullptr, {0.18f, 0.29f, 0.23f, 1});
    AddRect(list, pictureRect, picture, Color::White(), {34, 150, 1012, 1470, true});
    for (int i = 0; i < 12; ++i) AddRect(list, {60.0f + i * 80, 300.0f + i * 90, 139, 139}, item, Color::White());
    AddRect(list, {500, 900, 150, 150}, item, {1, 0.8f, 0.6f, 0.7f});             // tinted and translucent
    AddRect(list, {20, 1640, 1040, 260}, nullptr, {0.11f, 0.17f, 0.14f, 0.88f});  // the tray's panel
    AddRect(list, {30, 20, 360, 110}, nullptr, {0.11f, 0.17f, 0.14f, 0.82f});
    return list;
  }
};

class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->GetRenderer().Software());
  }

  PixelBuffer Draw(const DrawList& list, bool reuse, int frames = 3) {
    Renderer& r = display->GetRenderer();
    r.SetReuseCopies(reuse);
    for (int i = 0; i < frames; ++i) {
      display->BeginFrame(Color::Black(), reuse && list.CoversOpaquely(kWidth, kHeight));
      r.Execute(list);
      display->Present();
    }
    r.SetReuseCopies(true);
    return display->ReadPixels();
  }

  std::unique_ptr<Display> display = Display::Open({.offscreen = true, .width = kWidth, .height = kHeight});
};

TEST_F(CopyTest, CopiesShowWhatTheOriginalsShow) {
  Frame frame;
  DrawList list = frame.Build();
  EXPECT_TRUE(list.CoversOpaquely(kWidth, kHeight));
  const PixelBuffer reference = Draw(list, false);
  const PixelBuffer copied = Draw(list, true);
  ExpectSameFrame(copied, reference);
  // The frame was really drawn: the picture, an item and the panel over the background.
  EXPECT_NE(copied.At(500, 800), copied.At(5, 5));
  EXPECT_EQ(copied.At(5, 5), (Color32{46, 74, 59, 255}));
}

// A capture draws the board into a render texture, where the scaled copies reach SDL as textures
// made for the draw: it shows what the screen shows.
TEST_F(CopyTest, ACaptureIntoARenderTextureShowsWhatTheScreenShows) {
  Frame frame;
  const DrawList list = frame.Build();
  const PixelBuffer screen = Draw(list, true);
  Renderer& r = display->GetRenderer();
  RenderTexture target(kWidth, kHeight);
  for (int i = 0; i < 3; ++i) {
    r.NextFrame();
    r.SetTarget(&target);
    r.Execute(list);
    r.SetTarget(nullptr);
  }
  ExpectSameFrame(target.ReadPixels(), screen);
}

// The build's level picture as the board shows it in its first frame (decoded in bands, scaled
// by the copy) against decoding it with SDL_image and scaling the original in every frame.
TEST_F(CopyTest, TheLevelPictureLooksAsWhenDecodedAndScaledTheOrdinaryWay) {
  const auto path = std::filesystem::path(MARIGOLD_BINARY_DIR) /
                    "generated-assets/Marigold/Bundles/Art/Levels/10001_garden/Texture/base.png";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no generated content";
  const std::string png = TestSupport::ReadFile(path);
  Frame frame;
  frame.picture = Texture::FromSurface(IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1));
  ASSERT_NE(frame.picture, nullptr);
  const PixelBuffer before = Draw(frame.Build(), false, 1);
  frame.picture = Texture::FromPngBytes(png, "base.png");
  ASSERT_NE(frame.picture, nullptr);
  ExpectSameFrame(Draw(frame.Build(), true, 1), before);
}

TEST_F(CopyTest, CopiesFollowNewPixelsNewSizesAndANewDisplay) {
  Frame frame;
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"first frames", [] {}},
      {"the picture gets new pixels", [&] { frame.picture->SetPixels(Gradient(1668, 2424, true)); }},
      {"the picture is drawn larger",
       [&] {
         frame.pictureRect = {-200, 0, 1500, 2180};
       }},
      {"the item gets smaller pixels", [&] { frame.item->SetPixels(Gradient(64, 64, false)); }},
      {"a new display",
       [&] {
         display.reset();
         display = Display::Open({.offscreen = true, .width = kWidth, .height = kHeight});
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    ASSERT_NE(display, nullptr);
    DrawList list = frame.Build();
    const PixelBuffer copied = Draw(list, true);
    ExpectSameFrame(copied, Draw(list, false, 1));
  }
}

// Pictures over a masked board that stay as they were are drawn from one kept picture of the
// board; any change under the mask shows in the very frame it is made.
TEST_F(CopyTest, AStillBoardIsKeptWholeAndFollowsEveryChange) {
  Frame frame;
  Rect itemRect{300, 700, 139, 139};
  auto build = [&] {
    const ClipRect board{34, 150, 1012, 1470, true};
    DrawList list;
    AddRect(list, {0, 0, kWidth, kHeight}, nullptr, {0.18f, 0.29f, 0.23f, 1});
    AddRect(list, {-300, 0, 1619, 2352}, frame.picture, Color::White(), board);  // zoomed in
    for (int i = 0; i < 6; ++i)
      AddRect(list, {100.0f + i * 150, 400.0f + i * 100, 139, 139}, frame.item, Color::White(), board);
    AddRect(list, itemRect, frame.item, {1, 0.8f, 0.6f, 0.7f}, board);
    AddRect(list, {20, 1640, 1040, 260}, nullptr, {0.11f, 0.17f, 0.14f, 0.88f});
    return list;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"first frames", [] {}},
      {"an item moves under the mask", [&] { itemRect.x += 3; }},
      {"the board picture gets new pixels", [&] { frame.picture->SetPixels(Gradient(1668, 2424, true)); }},
      {"an item leaves", [&] { itemRect.width = 0; }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    const PixelBuffer reference = Draw(build(), false, 1);
    ExpectSameFrame(Draw(build(), true, 1), reference);  // the frame of the change
    ExpectSameFrame(Draw(build(), true, 3), reference);  // kept after two alike
  }
}

// A list scrolls: each of its items (a framed card with a picture, a tinted veil and an outlined
// label) is kept as one picture once it showed alike in two frames and is then blended where it
// moves, also where the list's mask cuts it. It shows what drawing its pieces one by one (the
// same list without items) shows.
// An item with a piece that cannot be blended onto a picture of its own (a shine added to what
// lies under it, a fill) and an item that changes in every frame are drawn piece by piece.
TEST_F(CopyTest, AListItemKeptAsOnePictureShowsWhatItsPiecesShow) {
  Frame frame;
  auto card = Texture::FromPixels(Gradient(96, 96, true), "card");
  auto label = Texture::FromPixels(Gradient(60, 30, true), "label");
  const ClipRect viewport{0, 200, kWidth, 1400, true};
  enum class Extra { None, Shine, Fill, Fading };
  auto build = [&](float y, Extra extra, int step, bool items) {
    DrawList list;
    AddRect(list, {0, 0, kWidth, kHeight}, frame.picture, Color::White());
    for (int column = 0; column < 3; ++column) {
      const float x = 40.0f + column * 340;
      if (items) list.BeginItem();
      for (int slice = 0; slice < 3; ++slice)  // a frame in slices, stretched
        AddRect(list, {x, y + slice * 120.0f, 300, 120}, card, Color::White(), viewport);
      AddRect(list, {x + 20, y + 20, 260, 260}, frame.picture, Color::White(), viewport);
      const float veil = extra == Extra::Fading ? 0.3f + 0.05f * static_cast<float>(step) : 160 / 255.0f;
      AddRect(list, {x + 20, y + 20, 260, 260}, card, {0.17f, 0.13f, 0.25f, veil}, viewport);
      for (auto [dx, dy] : {std::pair{-3, -3}, {3, -3}, {-3, 3}, {3, 3}})  // the label's outline
        AddRect(list, {x + 120 + dx, y + 300 + dy, 60, 30}, label, {0.35f, 0.16f, 0.06f, 1}, viewport);
      AddRect(list, {x + 120, y + 300, 60, 30}, label, Color::White(), viewport);
      if (extra == Extra::Shine) {
        Mesh shine;
        shine.AddRect({x, y}, {x + 80, y + 360}, {0, 0}, {1, 1}, {255, 255, 255, 120});
        list.AddMesh(shine, {}, Texture::White(), Color::White(), BlendMode::Additive, viewport);
      }
      if (extra == Extra::Fill) AddRect(list, {x + 200, y + 200, 60, 60}, nullptr, {1, 1, 1, 0.5f}, viewport);
      if (items) list.EndItem();
    }
    return list;
  };
  const struct {
    const char* name;
    Extra extra;
    bool kept;
  } cases[] = {{"cards", Extra::None, true},
               {"with a shine", Extra::Shine, false},
               {"with a fill", Extra::Fill, false},
               {"fading", Extra::Fading, false}};
  // Scrolled: standing, moving on, cut by the mask's top and bottom edges, back in.
  const float positions[] = {400, 400, 437, 512, 512, 60, 60, 1450, 1450, 700};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer& r = display->GetRenderer();
    Draw(build(0, c.extra, 0, false), true, 12);  // the last case's pictures are dropped
    ASSERT_EQ(r.KeptItemCount(), 0u);
    std::vector<PixelBuffer> pieces;
    for (std::size_t i = 0; i < std::size(positions); ++i)
      pieces.push_back(Draw(build(positions[i], c.extra, static_cast<int>(i), false), true, 1));
    Draw(build(0, c.extra, 0, false), true, 12);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < std::size(positions); ++i) {
      SCOPED_TRACE(i);
      ExpectSameFrame(Draw(build(positions[i], c.extra, static_cast<int>(i), true), true, 1), pieces[i]);
      kept = std::max(kept, r.KeptItemCount());
    }
    EXPECT_EQ(kept > 0, c.kept);
  }
}

// A popup opening over a screen that stands: the frames begin alike, so the still beginning is
// kept as one picture and each frame starts from it; the popup's size changes in every frame.
// Then the still part changes, a picture covers the whole screen (what lies under it is left
// out) and a hit area at alpha 1/255 comes in, which draws nothing. Every frame shows what
// drawing it whole shows.
TEST_F(CopyTest, FramesThatBeginAlikeStartFromTheKeptPictureAndShowWhatTheyDraw) {
  Frame frame;
  auto cover = Texture::FromPixels(Gradient(540, 960, false), "cover");
  struct State {
    int popup;
    float itemX;
    bool covered, hitArea;
  };
  auto build = [&](const State& st) {
    DrawList list;
    AddRect(list, {0, 0, kWidth, kHeight}, frame.picture, Color::White());
    for (int i = 0; i < 8; ++i)
      AddRect(list, {st.itemX + i * 110, 300.0f + i * 120, 139, 139}, frame.item, Color::White());
    AddRect(list, {0, 0, kWidth, kHeight}, Texture::White(), {0, 0, 0, 0.6f});  // the dim
    if (st.covered) AddRect(list, {0, 0, kWidth, kHeight}, cover, Color::White());
    const float p = static_cast<float>(st.popup);
    AddRect(list, {540 - p / 2, 960 - p / 2, p, p}, frame.item, Color::White());
    if (st.hitArea) AddRect(list, {0, 0, kWidth, kHeight}, Texture::White(), {1, 1, 1, 1 / 255.0f});
    return list;
  };
  const State states[] = {{400, 60, false, false}, {400, 60, false, false}, {437, 60, false, false},
                          {478, 60, false, false}, {507, 60, false, false}, {507, 65, false, false},
                          {520, 65, false, false}, {520, 65, true, false},  {527, 65, true, false},
                          {527, 65, true, true},   {527, 65, true, true}};
  std::vector<PixelBuffer> references;
  for (const State& st : states) references.push_back(Draw(build(st), false, 1));
  for (std::size_t i = 0; i < std::size(states); ++i) {
    SCOPED_TRACE(i);
    ExpectSameFrame(Draw(build(states[i]), true, 1), references[i]);
  }
  // The hit area changed no pixel.
  const PixelBuffer withHitArea = Draw(build(states[9]), true, 1);
  const PixelBuffer without = Draw(build(states[8]), true, 1);
  EXPECT_EQ(withHitArea.rgba, without.rgba);
}

// A frame that differs from the last in a part is drawn only there, over what the screen still
// shows: a shine (triangles) sweeps under the dim, a button comes in and goes again in the middle
// of the list, a mask's clip moves while what it holds stays, a masked group stands beside it,
// what lies under the opaque background moves unseen, a large panel moves over most of the screen
// (still drawn in part, from the kept picture), and once nearly all of it changes the frame is
// drawn whole. Every frame shows what drawing it whole shows, also on a screen that no picture
// covers whole, which is cleared first.
TEST_F(CopyTest, AFrameThatChangesInAPartShowsWhatDrawingItWholeShows) {
  Frame frame;
  struct State {
    float shineX;
    bool button;
    int clipY;
    float dimAlpha;
    float hiddenX = 0;
    float panelY = -3000;  // off the screen
  };
  bool covered = true;
  auto build = [&](const State& st) {
    DrawList list;
    if (covered) {
      AddRect(list, {0, 0, kWidth, kHeight}, nullptr, {0.18f, 0.29f, 0.23f, 1});
      AddRect(list, {st.hiddenX, 500, 139, 139}, frame.item, Color::White());
      AddRect(list, {0, 0, kWidth, kHeight}, frame.picture, Color::White());
    } else {
      AddRect(list, {40, 40, 1000, 1840}, frame.picture, Color::White());
    }
    const ClipRect board{100, 200, 800, 600, true};
    AddRect(list, {-300, 0, 1619, 2352}, frame.picture, Color::White(), board);  // a still group
    for (int i = 0; i < 4; ++i) AddRect(list, {120.0f + i * 150, 300, 139, 139}, frame.item, Color::White(), board);
    Mesh shine;  // a slanted band
    const Color32 white{255, 255, 255, 160};
    shine.vertices = {{{st.shineX, 1000}, white, {0, 0}},
                      {{st.shineX + 60, 1000}, white, {1, 0}},
                      {{st.shineX + 140, 1200}, white, {1, 1}},
                      {{st.shineX + 80, 1200}, white, {0, 1}}};
    shine.indices = {0, 1, 2, 0, 2, 3};
    list.AddMesh(shine, {}, Texture::White(), Color::White(), BlendMode::Additive, {});
    if (st.button) AddRect(list, {-60, 1300, 139, 139}, frame.item, Color::White());  // over the edge
    const ClipRect moving{0, st.clipY, kWidth, 300, true};
    for (int i = 0; i < 4; ++i) AddRect(list, {40.0f + i * 250, 1450, 230, 230}, frame.item, Color::White(), moving);
    AddRect(list, {40, st.panelY, 1000, 1300}, frame.item, Color::White());
    AddRect(list, {0, 0, kWidth, kHeight}, Texture::White(), {0, 0, 0, st.dimAlpha});  // the dim
    AddRect(list, {300, 1600, 480, 200}, frame.item, Color::White());
    return list;
  };
  const State states[] = {{100, false, 1400, 0.5f},
                          {100, false, 1400, 0.5f},
                          {130, false, 1400, 0.5f},
                          {160, true, 1400, 0.5f},
                          {190, true, 1400, 0.5f},
                          {190, false, 1400, 0.5f},
                          {190, false, 1500, 0.5f},
                          {190, false, 1500, 0.5f, 40},
                          {190, false, 1500, 0.6f, 80},
                          {220, false, 1500, 0.6f, 80},
                          {250, false, 1500, 0.6f, 120},
                          {250, false, 1500, 0.6f, 120, 300},
                          {250, false, 1500, 0.6f, 120, 360},
                          {250, false, 1500, 0.6f, 120, 420}};
  for (const bool cover : {true, false}) {
    covered = cover;
    std::vector<PixelBuffer> references;
    for (const State& st : states) references.push_back(Draw(build(st), false, 1));
    for (std::size_t i = 0; i < std::size(states); ++i) {
      SCOPED_TRACE(testing::Message() << i << (covered ? "" : ", cleared"));
      ExpectSameFrame(Draw(build(states[i]), true, 1), references[i]);
    }
  }
}

// A picture that comes on screen is copied in its first frame, every part and size drawn in it;
// then a size that changes in every frame (a tween) is drawn the ordinary way, with no copy made,
// until a size holds for two frames. Once nothing of the picture was drawn for a while its next
// size is copied at once again.
TEST_F(CopyTest, OnlyWhatAPictureShowsInItsFirstFrameIsCopiedAtOnce) {
  auto item = Texture::FromPixels(Gradient(230, 230, true), "item");
  EXPECT_NE(item->ScaledCopy({0, 0, 230, 230}, 100, 100, 1), nullptr);
  EXPECT_NE(item->ScaledCopy({0, 0, 115, 230}, 50, 300, 1), nullptr);  // a slice in the same frame
  for (unsigned frame = 2; frame <= 5; ++frame) {
    const int size = 100 + static_cast<int>(frame);
    EXPECT_EQ(item->ScaledCopy({0, 0, 230, 230}, size, size, frame), nullptr);
  }
  EXPECT_EQ(item->ScaledCopy({0, 0, 230, 230}, 120, 120, 10), nullptr);
  EXPECT_NE(item->ScaledCopy({0, 0, 230, 230}, 120, 120, 11), nullptr);
  const unsigned later = 12 + CopyCache<int, SDL_Texture>::KeepFrames + 1;
  EXPECT_NE(item->ScaledCopy({0, 0, 230, 230}, 90, 90, later), nullptr);
}

// A picture no frame draws any more (a home picture kept while a level plays) keeps its pixels,
// but its scaled copies go once the renderer's frames have passed it by for a while.
TEST_F(CopyTest, ThePicturesNoFrameDrawsLoseTheirCopies) {
  auto shown = Texture::FromPixels(Gradient(230, 230, false), "shown");
  auto left = Texture::FromPixels(Gradient(230, 230, false), "left");
  ASSERT_NE(shown->ScaledCopy({0, 0, 230, 230}, 100, 100, 1), nullptr);
  ASSERT_NE(left->ScaledCopy({0, 0, 230, 230}, 100, 100, 1), nullptr);
  const unsigned keep = CopyCache<int, SDL_Texture>::KeepFrames;
  for (unsigned frame = 2; frame <= keep + 2; ++frame) {
    EXPECT_NE(shown->ScaledCopy({0, 0, 230, 230}, 100, 100, frame), nullptr);
    Texture::DropStaleCopies(frame);
  }
  EXPECT_EQ(shown->ScaledCopyCount(), 1u);
  EXPECT_EQ(left->ScaledCopyCount(), 0u);
  EXPECT_EQ(left->Width(), 230);
  EXPECT_NE(left->ScaledCopy({0, 0, 230, 230}, 100, 100, keep + 3), nullptr) << "shown again: copied at once";
  left.reset();
  Texture::DropStaleCopies(keep + 4);  // a texture gone is gone from the sweep too
}

// A backdrop: a small picture blown up over the whole screen, and a small translucent one blown up
// over much of it, are scaled straight onto the screen where they show and keep no copy (which
// would hold megabytes for a picture of kilobytes); a picture scaled a little keeps its copy. Every
// frame shows what drawing it the ordinary way shows.
TEST_F(CopyTest, ASmallPictureBlownUpIsScaledOntoTheScreenWithoutACopy) {
  auto backdrop = Texture::FromPixels(Gradient(108, 192, false), "backdrop");
  auto glow = Texture::FromPixels(Gradient(64, 64, true), "glow");
  auto card = Texture::FromPixels(Gradient(230, 230, false), "card");
  DrawList list;
  AddRect(list, {0, 0, kWidth, kHeight}, backdrop, Color::White());
  AddRect(list, {40, 200, 1000, 1100}, glow, Color::White());
  AddRect(list, {400, 1400, 300, 300}, card, Color::White());
  const PixelBuffer reference = Draw(list, false, 1);
  ExpectSameFrame(Draw(list, true), reference);
  EXPECT_EQ(backdrop->ScaledCopyCount(), 0u);
  EXPECT_EQ(glow->ScaledCopyCount(), 0u);
  EXPECT_EQ(card->ScaledCopyCount(), 1u);
}

// Two screens that place one picture a hair apart (the board, and the result screen over it) draw
// it from one copy: a copy one pixel wider or taller serves the size asked for; a smaller one or
// one two pixels off does not.
TEST_F(CopyTest, ACopyOnePixelLargerServesAndNoOther) {
  struct Case {
    int width, height;
    bool shared;
  } const cases[] = {{300, 200, true},  {299, 200, true},  {300, 199, true}, {299, 199, true},
                     {301, 200, false}, {298, 200, false}, {300, 198, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    auto picture = Texture::FromPixels(Gradient(600, 400, false), "picture");
    SDL_Surface* board = picture->ScaledCopy({0, 0, 600, 400}, 300, 200, 1);
    ASSERT_NE(board, nullptr);
    SDL_Surface* other = picture->ScaledCopy({0, 0, 600, 400}, c.width, c.height, 2);
    EXPECT_EQ(other == board, c.shared);
    EXPECT_EQ(picture->ScaledCopyCount(), 1u);  // an unshared size waits for its second frame
  }
}

// The buffer that a tween's frames are scaled into is let go once no frame has drawn through it
// for a while, and grown again when the next tween needs it.
TEST_F(CopyTest, TheBufferOfSizesDrawnOnceGoesWhenNoFrameUsesIt) {
  auto picture = Texture::FromPixels(Gradient(230, 230, true), "picture");
  Texture::DropStaleCopies(1);
  ASSERT_NE(picture->ScaledOnce({0, 0, 230, 230}, 500, 400), nullptr);
  EXPECT_GE(Texture::ScaledOnceBytes(), 500u * 400 * 4);
  const unsigned keep = CopyCache<int, SDL_Texture>::KeepFrames;
  for (unsigned frame = 2; frame <= keep + 1; ++frame) Texture::DropStaleCopies(frame);
  EXPECT_GE(Texture::ScaledOnceBytes(), 500u * 400 * 4) << "kept while a tween may still draw";
  Texture::DropStaleCopies(keep + 2);
  EXPECT_EQ(Texture::ScaledOnceBytes(), 0u);
  auto at = [](SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
  };
  SDL_Surface* again = picture->ScaledOnce({0, 0, 230, 230}, 100, 100);
  ASSERT_NE(again, nullptr);
  const std::uint32_t once = at(again, 50, 70);
  SDL_Surface* copy = picture->ScaledCopy({0, 0, 230, 230}, 100, 100, keep + 3);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(once, at(copy, 50, 70));
}

// A board fading in: an opaque picture drawn with a constant alpha, at its own size and scaled,
// and the hollow middle of a frame stretched over the background. The faded picture blends as
// by hand and the hollow middle leaves what lies under it as it was.
TEST_F(CopyTest, AFadedPictureBlendsAndAHollowMiddleShowsWhatLiesUnder) {
  const PixelBuffer pixels = Gradient(400, 300, false);
  auto picture = Texture::FromPixels(pixels, "picture");
  PixelBuffer hollow(60, 60, {200, 40, 40, 255});
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 40; ++x) hollow.Set(x, y, {0, 0, 0, 0});
  auto frame = Texture::FromPixels(hollow, "frame");
  const Color faded{1, 1, 1, 0.3f};
  DrawList list;
  AddRect(list, {0, 0, kWidth, kHeight}, nullptr, {0.18f, 0.29f, 0.23f, 1});
  AddRect(list, {100, 100, 400, 300}, picture, faded);
  AddRect(list, {100, 500, 800, 600}, picture, faded);
  for (float alpha : {0.3f, 1.0f}) {  // the middle texels 20..40, texture coordinates v up
    Mesh middle;
    middle.AddRect({100, 1200 + 300 * alpha}, {900, 1400 + 300 * alpha}, {20 / 60.0f, 40 / 60.0f},
                   {40 / 60.0f, 20 / 60.0f}, {255, 255, 255, 255});
    list.AddMesh(middle, {}, frame, {1, 1, 1, alpha}, BlendMode::Normal, {});
  }
  AddRect(list, {100, 1750, 120, 120}, frame, faded);  // the whole frame still shows its border

  const PixelBuffer reference = Draw(list, false);
  const PixelBuffer copied = Draw(list, true);
  ExpectSameFrame(copied, reference);
  const Color32 back{46, 74, 59, 255};
  for (auto [x, y] : {std::pair{0, 0}, {399, 0}, {123, 217}, {399, 299}}) {
    const Color32 src = pixels.At(x, y), shown = copied.At(100 + x, 100 + y);
    auto blend = [](int s, int d) { return (s * 3 + d * 7) / 10; };
    EXPECT_NEAR(shown.r, blend(src.r, back.r), 3) << x << "," << y;
    EXPECT_NEAR(shown.g, blend(src.g, back.g), 3) << x << "," << y;
    EXPECT_NEAR(shown.b, blend(src.b, back.b), 3) << x << "," << y;
  }
  for (int y : {1300, 1700}) EXPECT_EQ(copied.At(500, y), back);
  EXPECT_NE(copied.At(103, 1753), back);
}

// A result screen's reveal: a popup of nine slices grows over the backdrop, at a new size in every
// frame, under a large translucent panel of one colour and an opaque popup that stands; a piece
// moves far from it, and another over the opaque popup; then only the pieces move, then nothing. The slices are scaled
// onto the screen where they show, the panel's colour is blended without a copy of it, what the opaque popup paints
// over is not drawn, and apart changes are drawn apart: every frame shows what drawing it whole the ordinary way shows,
// and the panel keeps no scaled copy.
TEST_F(CopyTest, APopupGrowingUnderAPanelShowsWhatDrawingItWholeShows) {
  Frame frame;
  PixelBuffer framePixels = Gradient(260, 260, false);
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 260; ++x)
      if (std::min({x, y, 259 - x, 259 - y}) < 30)
        framePixels.Set(x, y, {250, 240, 220, static_cast<std::uint8_t>(x + y)});
  auto popup = Texture::FromPixels(framePixels, "frame");
  auto panel = Texture::FromPixels(PixelBuffer(16, 16, {43, 33, 64, 153}), "panel");
  auto card = Texture::FromPixels(Gradient(400, 300, false), "card");
  auto build = [&](int grown, int moved) {
    DrawList list;
    AddRect(list, {0, 0, kWidth, kHeight}, frame.picture, Color::White());
    const float w = 400.0f + 41 * grown, h = 300.0f + 29 * grown;
    AddNineSlice(list, {540 - w / 2, 1000 - h / 2, w, h}, popup, 100);
    AddRect(list, {100.0f + 23 * moved, 1700, 139, 139}, frame.item, Color::White());
    AddRect(list, {40, 40, 1000, 1840}, panel, Color::White());
    AddRect(list, {40, 1200, 1000, 300}, panel, {1, 0.8f, 0.6f, 0.5f});  // tinted and faded
    AddRect(list, {190, 610, 700, 700}, card, Color::White());
    AddRect(list, {300.0f + 40 * (moved % 2), 800, 139, 139}, frame.item, Color::White());  // over the card
    return list;
  };
  const std::pair<int, int> states[] = {{0, 0}, {1, 1},  {2, 2},  {3, 3},  {5, 4},
                                        {8, 5}, {12, 6}, {12, 7}, {12, 9}, {12, 9}};
  std::vector<PixelBuffer> references;
  for (auto [grown, moved] : states) references.push_back(Draw(build(grown, moved), false, 1));
  for (std::size_t i = 0; i < std::size(states); ++i) {
    SCOPED_TRACE(i);
    ExpectSameFrame(Draw(build(states[i].first, states[i].second), true, 1), references[i], /*alphaShown=*/false);
  }
  EXPECT_EQ(panel->ScaledCopyCount(), 0u);
}

}  // namespace
