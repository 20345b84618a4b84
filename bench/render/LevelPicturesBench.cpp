// The pictures of a level (the generated garden: its 1668 x 2424 picture and 13 patch pictures)
// made ready for its first board frame. The reference decodes them on the main thread, as loads
// did before; the measured run decodes them on worker threads while the main thread runs frames
// and only turns the finished pixels into textures. Reported: the wall time until the board can
// open ("wall") and the main thread's share of it ("main_ms"), which is what stalls frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "bench/support/RatioMain.h"
#include "platform/core/MainThread.h"
#include "platform/render/Display.h"
#include "platform/render/PictureDecoding.h"
#include "platform/render/Texture.h"

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;

PictureDecoding::Pictures LevelPictures() {
  namespace fs = std::filesystem;
  const fs::path level = fs::path(MARIGOLD_GENERATED_ASSETS) / "Marigold/Bundles/Art/Levels/10001_garden";
  PictureDecoding::Pictures pictures;
  auto add = [&](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    pictures.emplace_back(file.string(), std::string(std::istreambuf_iterator<char>(in), {}));
  };
  if (!fs::exists(level)) return pictures;
  add(level / "Texture/base.png");
  for (const auto& entry : fs::directory_iterator(level / "Atlas")) add(entry.path());
  return pictures;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_LevelPicturesOnMainThread(benchmark::State& state) {
  auto display = Display::Open({.offscreen = true});
  const auto pictures = LevelPictures();
  if (pictures.empty()) state.SkipWithError("no generated content: build generated_content first");
  double main = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const auto& [path, bytes] : pictures) {
      auto texture = Texture::FromPngBytes(bytes, path);
      benchmark::DoNotOptimize(texture->SdlTexture());
    }
    main += Ms(Clock::now() - start);
  }
  state.counters["main_ms"] = benchmark::Counter(main, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelPicturesOnMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelPicturesPrepared(benchmark::State& state) {
  auto display = Display::Open({.offscreen = true});
  MainThread::MarkCurrentAsMain();
  const auto pictures = LevelPictures();
  if (pictures.empty()) state.SkipWithError("no generated content: build generated_content first");
  double main = 0;
  for (auto _ : state) {
    bool ready = false;
    PictureDecoding::Prepare(pictures, [&] { ready = true; });
    while (!ready) {  // the frame loop: drains the queue, then waits for the next frame
      const auto start = Clock::now();
      MainThread::Drain();
      if (ready)
        for (const auto& entry : pictures)
          if (auto texture = PictureDecoding::Take(entry.first, entry.second))
            benchmark::DoNotOptimize(texture->SdlTexture());
      main += Ms(Clock::now() - start);
      if (!ready) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  state.counters["main_ms"] = benchmark::Counter(main, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelPicturesPrepared)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCH_RATIO_MAIN({{"BM_LevelPicturesPrepared/real_time", "BM_LevelPicturesOnMainThread/real_time"}})
