// One offscreen frame at 1080 x 1920: a full-screen 1668 x 2424 picture scaled to fit, 50
// sprites and 20 texts, drawn by the software renderer. Reports the split between layout and
// logic (canvases, layout, draw list) and rasterising (text rasters, draw calls, present).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace Engine;

namespace {

// Opaque everywhere, unlike the disc below. The ramps stay within a byte because x is at most w -
// 1: 1667 * 255 / 1668 gives 254.
std::shared_ptr<Texture> Picture(int w, int h) {
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.Set(x, y, {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h), 120, 255});
  return Texture::FromPixels(p, "picture");
}

std::shared_ptr<Texture> Disc(int size) {
  PixelBuffer p(size, size);
  float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre, hence the 0.5, which keeps the disc symmetric.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      // Alpha falls from 255 to 0 over the last pixel of the radius: for size 128, pixel (127, 63)
      // lies 63.5 from the centre and gets about half. These partly covered pixels need real
      // blending. Clamping keeps the conversion to a byte in range at the centre and in the
      // corners.
      auto a = static_cast<std::uint8_t>(255 * Clamp01(r - d));
      p.Set(x, y, {255, 200, 40, a});
    }
  return Texture::FromPixels(p, "disc");
}

// The display is declared before `ui`, which holds its pointer, and so is destroyed after it.
struct Scene {
  Runtime runtime{{.virtualClock = true}};
  std::unique_ptr<Display> display = Display::Open({.offscreen = true});
  UiSystem ui{display.get()};

  Scene() {
    NodePtr canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    NodePtr picture = Node::Create("picture", canvas.get());
    picture->Rect().SetStretch();
    auto* image = picture->AddComponent<Image>();
    image->SetSprite(Sprite::Create(Picture(1668, 2424)));
    // Keeps the picture's shape inside the stretched rect: at a width of 1080 it is about 1570
    // high, not 1920.
    image->SetPreserveAspect(true);
    auto disc = Sprite::Create(Disc(128));
    // Seven columns, 140 apart, and sizes of 100 to 160, so some neighbours overlap and blend. The
    // sizes lie on both sides of the disc's 128 pixels, so it is both shrunk and enlarged.
    for (int i = 0; i < 50; ++i) {
      NodePtr s = Node::Create("sprite" + std::to_string(i), canvas.get());
      s->Rect().SetAnchoredPosition({static_cast<float>((i % 7) * 140 - 420), static_cast<float>((i / 7) * 230 - 800)});
      s->Rect().SetSizeDelta({100.0f + (i % 4) * 20, 100.0f + (i % 4) * 20});
      s->AddComponent<Image>()->SetSprite(disc);
    }
    for (int i = 0; i < 20; ++i) {
      NodePtr t = Node::Create("text" + std::to_string(i), canvas.get());
      t->Rect().SetAnchoredPosition({0, static_cast<float>(i * 90 - 860)});
      t->Rect().SetSizeDelta({900, 80});
      auto* text = t->AddComponent<Text>();
      text->SetFontSize(40);
      // The number makes each string different, so no two nodes show the same text; the line mixes
      // Latin and Chinese characters.
      text->SetText("Level " + std::to_string(i + 1) + ": find the hidden objects 你好");
      text->SetAlignment(TextAnchor::MiddleCenter);
    }
    runtime.Step(2);  // first frames rasterise the texts
  }
};

// Nothing in the scene changes between iterations, so this is the cost of a frame whose texts are
// already rasterised.
void BM_OffscreenFrame(benchmark::State& state) {
  Scene scene;
  double layout = 0, raster = 0;
  for (auto _ : state) {
    scene.runtime.Step(1);
    layout += scene.ui.LastTimings().layoutSeconds;
    raster += scene.ui.LastTimings().rasterSeconds;
  }
  state.counters["layout_ms"] = benchmark::Counter(layout * 1000, benchmark::Counter::kAvgIterations);
  state.counters["raster_ms"] = benchmark::Counter(raster * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond);

// The same frame with every text changing, so each one rasterises again.
void BM_OffscreenFrameNewTexts(benchmark::State& state) {
  Scene scene;
  // Relies on the canvas being the scene's first root. The pointers are gathered once, before
  // timing, and stay usable because the loop destroys no nodes.
  auto texts = scene.runtime.ActiveScene().Roots().front()->GetComponentsInChildren<Text>();
  int frame = 0;
  double layout = 0, raster = 0;
  for (auto _ : state) {
    ++frame;
    // The counter makes each string differ from the last frame's, and the node name from the other
    // texts': frame 3 gives "Score 3 text7". Setting the texts counts towards the benchmark's own
    // time.
    for (auto* t : texts) t->SetText("Score " + std::to_string(frame) + " " + t->GetNode()->Name());
    scene.runtime.Step(1);
    layout += scene.ui.LastTimings().layoutSeconds;
    raster += scene.ui.LastTimings().rasterSeconds;
  }
  state.counters["layout_ms"] = benchmark::Counter(layout * 1000, benchmark::Counter::kAvgIterations);
  state.counters["raster_ms"] = benchmark::Counter(raster * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OffscreenFrameNewTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
