#pragma once
// Frames of a scrolled grid: the scroll goes back and forth (600 frames a full pass), each
// iteration times one frame without its rasterising, which the counter "raster_ms" reports apart.
#include <benchmark/benchmark.h>

#include <chrono>

namespace BenchSupport {

template <class Scene>
void ScrollFrames(benchmark::State& state, Scene& scene) {
  int frame = 0;
  double raster = 0;
  for (auto _ : state) {
    float t = static_cast<float>(frame % 1200) / 600.0f;
    scene.scroll->SetVerticalNormalizedPosition(t <= 1 ? 1 - t : t - 1);
    auto start = std::chrono::steady_clock::now();
    scene.runtime.Step(1);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double rasterSeconds = scene.ui.LastTimings().rasterSeconds;
    raster += rasterSeconds;
    state.SetIterationTime(seconds - rasterSeconds);
    ++frame;
  }
  state.counters["raster_ms"] = benchmark::Counter(raster * 1000 / (frame > 0 ? frame : 1));
}

}  // namespace BenchSupport
