// Scrolling a 1,000-item recycled grid (4 columns of 240 x 240 cells, an image and a label each)
// in a full-screen scroll view, one offscreen frame per iteration at 1080 x 1920. The time
// reported is the frame's CPU time less rasterising (text rasters, draw calls, present): input,
// updates, the grid's recycling, canvases, layout and the draw list. The raster time of the same
// frames is reported as a counter.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/ScrollFrames.h"
#include "framework/ui/LoopGridView.h"
#include "platform/core/Device.h"
#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace Engine;

namespace {

struct GridScene {
  Runtime runtime{{.virtualClock = true}};
  std::unique_ptr<Display> display = Display::Open({.offscreen = true});
  UiSystem ui{display.get()};
  ScrollRect* scroll = nullptr;
  Loom::LoopGridView* grid = nullptr;

  GridScene() {
    Device::SetScreenSize(1080, 1920);
    NodePtr canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<GraphicRaycaster>();
    NodePtr view = Node::Create("scroll", canvas.get());
    view->Rect().SetStretch();
    view->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.15f, 1});
    NodePtr viewport = Node::Create("Viewport", view.get());
    viewport->Rect().SetStretch();
    viewport->AddComponent<RectMask>();
    NodePtr content = Node::Create("Content", viewport.get());
    NodePtr cell = Node::Create("Cell", content.get());
    cell->Rect().SetSizeDelta({240, 240});
    cell->AddComponent<Image>()->SetColor({0.9f, 0.6f, 0.2f, 1});
    NodePtr label = Node::Create("label", cell.get());
    label->Rect().SetStretch();
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(48);
    text->SetAlignment(TextAnchor::MiddleCenter);

    scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content.get());
    scroll->SetViewport(viewport.get());
    scroll->horizontal = false;
    grid = view->AddComponent<Loom::LoopGridView>();
    grid->FixedColumnCount = 4;
    grid->ItemPadding = {20, 20};
    grid->Padding = {20, 20, 20, 20};
    grid->ItemPrefabDataList().push_back({Ref<Node>(cell.get()), 0, 0});
    grid->InitGridView(1000, [](Loom::LoopGridView* g, int index, int, int) {
      auto* item = g->NewListViewItem("Cell");
      if (auto* t = item->Owner().Find("label")->GetComponent<Text>()) t->SetText(std::to_string(index));
      return item;
    });
    runtime.Step(1);
  }
};

void BM_ScrollRecycledGrid(benchmark::State& state) {
  GridScene scene;
  BenchSupport::ScrollFrames(state, scene);
  state.counters["items_created"] = benchmark::Counter(scene.grid->CreatedItemCount());
}
BENCHMARK(BM_ScrollRecycledGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
