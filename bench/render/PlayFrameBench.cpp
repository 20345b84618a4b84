// One play-screen frame with the software renderer at 1080 x 1920, built as the play screen is:
// a background, the 1668 x 2424 level picture fitted into the board under a rect mask, 26
// pictures of objects and decorations scaled onto it, the translucent tray panel with 5 cells and
// the header panels. Variants: still, during a flight (one object moving and growing in every
// frame), and zoomed in (the board's content at 1.6 x, clipped). Each is compared with the same
// frame drawn with every picture scaled and every fill blended in every frame (the reference).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/RatioMain.h"
#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiSystem.h"

using namespace Engine;

namespace {

// Builds a sprite with a red ramp across and a green ramp down, so neighbouring pixels differ and
// the picture is no flat fill. With `round` false every pixel is opaque; with it true the pixels
// outside a centred disc get alpha 0, which makes the renderer deal with transparency.
std::shared_ptr<Sprite> Picture(int w, int h, bool round) {
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The disc's radius is a little under half the width: at 230 pixels it is 230 / 2.2 = 104.5
      // against a half width of 115, so a clear rim of about 10 pixels stays at each side. The
      // edge is hard, alpha being either 255 or 0.
      const bool inside = !round || std::hypot(x - w / 2.0, y - h / 2.0) < w / 2.2;
      p.Set(x, y,
            {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h), 120,
             static_cast<std::uint8_t>(inside ? 255 : 0)});
    }
  return Sprite::Create(Texture::FromPixels(p, "picture"));
}

// Still and Zoom change nothing between frames, as the zoom is set once while the screen is built;
// Flight alone makes Frame() touch a node.
enum class Motion { Still, Flight, Zoom };

// The member order matters: `ui` takes the display's pointer, so the display must be built before
// it and, by reverse destruction, outlive it.
struct PlayScreen {
  Runtime runtime{{.virtualClock = true}};
  std::unique_ptr<Display> display = Display::Open({.offscreen = true});
  UiSystem ui{display.get()};
  Node* flying = nullptr;
  Node* content = nullptr;

  // Places a node by its top left corner in design units with y counted downwards, while anchored
  // positions count upwards, hence the minus: {30, 20, 360, 110} lands at (30, -20). Without a
  // sprite the image is a plain colour fill.
  NodePtr Panel(Node* parent, Rect r, Color color, std::shared_ptr<Sprite> sprite = nullptr) {
    NodePtr n = Node::Create("panel", parent);
    n->Rect().SetAnchors({0, 1}, {0, 1});
    n->Rect().SetPivot({0, 1});
    n->Rect().SetAnchoredPosition({r.x, -r.y});
    n->Rect().SetSizeDelta({r.width, r.height});
    auto* image = n->AddComponent<Image>();
    image->SetColor(color);
    if (sprite) image->SetSprite(std::move(sprite));
    return n;
  }

  PlayScreen(Motion motion, bool reuseCopies) {
    // Set before the first frame, so the warm-up frames already run in the mode that is measured.
    display->GetRenderer().SetReuseCopies(reuseCopies);
    NodePtr canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    Panel(canvas.get(), {0, 0, 1080, 1920}, {0.18f, 0.29f, 0.23f, 1})->Rect().SetStretch();
    Panel(canvas.get(), {30, 20, 360, 110}, {0.11f, 0.17f, 0.14f, 0.82f});
    Panel(canvas.get(), {730, 20, 320, 110}, {0.11f, 0.17f, 0.14f, 0.82f});
    NodePtr board = Panel(canvas.get(), {34, 150, 1012, 1470}, {1, 1, 1, 1});
    // The board only carries the mask; with its own image off it adds no white fill to the frame.
    board->GetComponent<Image>()->SetEnabled(false);
    board->AddComponent<RectMask>();
    NodePtr zoom = Node::Create("content", board.get());
    zoom->Rect().SetStretch();
    content = zoom.get();
    // The scale goes on the content, not on the board, so the mask's area stays 1012 x 1470 while
    // the content grows to about 1619 x 2352.
    if (motion == Motion::Zoom) content->Rect().SetLocalScale({1.6f, 1.6f, 1});
    Panel(content, {0, 0, 1012, 1470}, {1, 1, 1, 1}, Picture(1668, 2424, false))->Rect().SetStretch();
    auto object = Picture(230, 230, true);
    // Six columns, with widths of 120, 150 or 180 and heights of 120 or 160, so one shared sprite
    // is needed at six sizes. For i = 25: column 1, row 4, at (200, 1280), 150 x 160.
    for (int i = 0; i < 26; ++i)
      Panel(content, {40.0f + (i % 6) * 160, 80.0f + (i / 6) * 300, 120.0f + (i % 3) * 30, 120.0f + (i % 2) * 40},
            {1, 1, 1, 1}, object);
    Panel(canvas.get(), {20, 1640, 1040, 260}, {0.11f, 0.17f, 0.14f, 0.88f});
    for (int i = 0; i < 5; ++i) {
      NodePtr cell = Panel(canvas.get(), {30.0f + i * 210, 1670, 200, 200}, {0.96f, 0.92f, 0.84f, 1});
      Panel(cell.get(), {25, 25, 150, 150}, {1, 1, 1, 1}, object);
    }
    // A child of the canvas rather than of the content, so the board's mask does not clip it on
    // its way to the tray.
    if (motion == Motion::Flight) flying = Panel(canvas.get(), {500, 900, 139, 139}, {1, 1, 1, 1}, object).get();
    // Frames run here fall outside the timed loop, which keeps first-time work out of the figures.
    runtime.Step(3);
  }

  void Frame(int frame) {
    // Position and size both change with each frame, so a copy scaled for the last frame does not
    // fit this one. At frame 30, t is 0.5: position (300, -1300), size 144.5. At frame 60 the
    // flight starts over.
    if (flying) {
      const float t = static_cast<float>(frame % 60) / 60.0f;
      flying->Rect().SetAnchoredPosition({500 - 400 * t, -900 - 800 * t});
      flying->Rect().SetSizeDelta({139 + 11 * t, 139 + 11 * t});
    }
    runtime.Step(1);
  }
};

void Run(benchmark::State& state, Motion motion, bool reuseCopies) {
  PlayScreen screen(motion, reuseCopies);
  int frame = 0;
  double layout = 0, raster = 0;
  for (auto _ : state) {
    screen.Frame(++frame);
    layout += screen.ui.LastTimings().layoutSeconds;
    raster += screen.ui.LastTimings().rasterSeconds;
  }
  // The sums are in seconds over the whole run; times 1000 and divided by the iterations they
  // become milliseconds per frame: 0.5 s over 100 frames gives 5.
  state.counters["layout_ms"] = benchmark::Counter(layout * 1000, benchmark::Counter::kAvgIterations);
  state.counters["raster_ms"] = benchmark::Counter(raster * 1000, benchmark::Counter::kAvgIterations);
}

void BM_PlayFrame(benchmark::State& s) { Run(s, Motion::Still, true); }
void BM_PlayFrameReference(benchmark::State& s) { Run(s, Motion::Still, false); }
void BM_PlayFrameFlight(benchmark::State& s) { Run(s, Motion::Flight, true); }
void BM_PlayFrameFlightReference(benchmark::State& s) { Run(s, Motion::Flight, false); }
void BM_PlayFrameZoom(benchmark::State& s) { Run(s, Motion::Zoom, true); }
void BM_PlayFrameZoomReference(benchmark::State& s) { Run(s, Motion::Zoom, false); }

BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameFlight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameFlightReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameZoomReference)->Unit(benchmark::kMillisecond);

}  // namespace

// The cases are paired by their registered names, so renaming a benchmark function means changing
// its string here too.
BENCH_RATIO_MAIN({{"BM_PlayFrame", "BM_PlayFrameReference", 4},
                  {"BM_PlayFrameFlight", "BM_PlayFrameFlightReference", 4},
                  {"BM_PlayFrameZoom", "BM_PlayFrameZoomReference", 4}})
