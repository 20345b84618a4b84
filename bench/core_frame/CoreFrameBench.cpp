// One frame of the runtime under load: nodes whose components do a little work in Update,
// running tweens and tasks waiting on long delays. Arguments: nodes with a component, tweens,
// waiting tasks; the partial loads show where the time of the full one goes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Node.h"  // also gives Component
#include "platform/core/Runtime.h"
#include "platform/core/Task.h"
#include "platform/core/Tween.h"

namespace {

class Spinner : public Engine::Component {
 public:
  void Update() override {
    _angle += 0.5f;
    if (_angle > 360) _angle -= 360;
  }

 private:
  float _angle = 0;
};

Engine::Task<void> WaitLong() { co_await Engine::Delay(1e6); }

constexpr int kChildrenPerRoot = 100;

// Nodes in trees of a hundred: a root and its children.
std::vector<Engine::NodePtr> MakeNodes(int count, bool withComponent) {
  std::vector<Engine::NodePtr> nodes;
  Engine::Node* root = nullptr;
  for (int i = 0; i < count; ++i) {
    Engine::NodePtr n = Engine::Node::Create("n" + std::to_string(i), i % kChildrenPerRoot == 0 ? nullptr : root);
    if (i % kChildrenPerRoot == 0) root = n.get();
    if (withComponent) n->AddComponent<Spinner>();
    nodes.push_back(std::move(n));
  }
  return nodes;
}

void BM_CoreFrame(benchmark::State& state) {
  const int nodeCount = static_cast<int>(state.range(0));
  const int tweenCount = static_cast<int>(state.range(1));
  const int taskCount = static_cast<int>(state.range(2));
  Engine::Runtime runtime(Engine::RuntimeOptions{.virtualClock = true});
  auto nodes = MakeNodes(nodeCount, true);
  auto targets = tweenCount > nodeCount ? MakeNodes(tweenCount, false) : nodes;
  for (int i = 0; i < tweenCount; ++i)
    Engine::Tween::AnchorMove(targets[i], {100, 50}, 1.0f + 0.001f * i).SetLoops(-1, Engine::LoopType::Yoyo);
  std::vector<Engine::Task<void>> tasks;
  for (int i = 0; i < taskCount; ++i) tasks.push_back(WaitLong());
  runtime.Step(2);  // start hooks and first tween steps out of the way
  for (auto _ : state) runtime.Step(1);
  state.counters["tweens"] = static_cast<double>(runtime.Tweens().ActiveCount());
  state.counters["waits"] = static_cast<double>(runtime.Tasks().Count());
}

BENCHMARK(BM_CoreFrame)
    ->ArgNames({"nodes", "tweens", "tasks"})
    ->Args({10000, 1000, 1000})
    ->Args({10000, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({0, 0, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
