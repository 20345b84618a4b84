// Reading the world matrices of 800 nodes (a canvas, 8 panels of 100 items) each frame, as drawing
// does. The reference reads them with nothing moved; the measured runs move one node first: an
// unrelated one (a flying item beside the panels), or a panel (its 100 items must be made again).
// With a cache per node only what moved is recomputed, so the unrelated move costs about nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/RatioMain.h"
#include "platform/core/Node.h"

namespace {

using Engine::Node;
using Engine::NodePtr;

struct Tree {
  NodePtr canvas = Node::CreateDetached("canvas");
  NodePtr flying = Node::Create("flying", canvas.get());
  std::vector<NodePtr> panels;
  std::vector<Node*> all;

  explicit Tree(int count) {
    canvas->Rect().SetSizeDelta({1080, 1920});
    for (int i = 0; i < count; ++i) {
      if (i % 100 == 0) {
        panels.push_back(Node::Create("panel", canvas.get()));
        panels.back()->Rect().SetAnchoredPosition({0, static_cast<float>(panels.size() * 200)});
      }
      NodePtr item = Node::Create("item", panels.back().get());
      item->Rect().SetAnchoredPosition({static_cast<float>(i % 10) * 100, static_cast<float>(i % 100 / 10) * 20});
      item->Rect().SetLocalEulerAngles({0, 0, static_cast<float>(i % 7)});
      all.push_back(item.get());
    }
  }

  float ReadAll() const {
    float sum = 0;
    for (Node* n : all) sum += n->Rect().LocalToWorld().TranslationPart().x;
    return sum;
  }
};

enum class Move { None, Unrelated, Panel };

void Read(benchmark::State& state, Move move) {
  Tree tree(static_cast<int>(state.range(0)));
  float x = 0;
  for (auto _ : state) {
    x += 1;
    if (move == Move::Unrelated) tree.flying->Rect().SetAnchoredPosition({x, 0});
    if (move == Move::Panel) tree.panels.front()->Rect().SetAnchoredPosition({x, 200});
    benchmark::DoNotOptimize(tree.ReadAll());
  }
}

void BM_ReadWorldMatrices(benchmark::State& state) { Read(state, Move::None); }
void BM_ReadAfterUnrelatedMove(benchmark::State& state) { Read(state, Move::Unrelated); }
void BM_ReadAfterPanelMove(benchmark::State& state) { Read(state, Move::Panel); }

BENCHMARK(BM_ReadWorldMatrices)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAfterUnrelatedMove)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAfterPanelMove)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_RATIO_MAIN({{"BM_ReadAfterUnrelatedMove/800", "BM_ReadWorldMatrices/800"},
                  {"BM_ReadAfterPanelMove/800", "BM_ReadWorldMatrices/800"}})
