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
#include <SDL.h>
#include <SDL_image.h>

#include "platform/assets/BandedPng.h"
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

// The level picture alone, decoded into the textures' pixel format: by SDL_image (the reference,
// as every picture was read before) and from its bands on 1 and on 8 threads.
void BM_LevelPictureSdlImage(benchmark::State& state) {
  const auto pictures = LevelPictures();
  if (pictures.empty()) return state.SkipWithError("no generated content: build generated_content first");
  const std::string& bytes = pictures.front().second;
  for (auto _ : state) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    benchmark::DoNotOptimize(argb->pixels);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
  }
}
BENCHMARK(BM_LevelPictureSdlImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelPictureBands(benchmark::State& state) {
  const auto pictures = LevelPictures();
  if (pictures.empty()) return state.SkipWithError("no generated content: build generated_content first");
  const auto layout = BandedPng::Read(pictures.front().second);
  if (!layout) return state.SkipWithError("the level picture is not banded");
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(layout->width) * layout->height);
  for (auto _ : state) {
    bool translucent = false;
    if (!BandedPng::Decode(*layout, argb.data(), layout->width * 4, static_cast<int>(state.range(0)), translucent))
      return state.SkipWithError("the level picture does not decode");
    benchmark::DoNotOptimize(argb.data());
  }
}
BENCHMARK(BM_LevelPictureBands)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCH_RATIO_MAIN({{"BM_LevelPicturesPrepared/real_time", "BM_LevelPicturesOnMainThread/real_time"},
                  {"BM_LevelPictureBands/1/real_time", "BM_LevelPictureSdlImage/real_time"},
                  {"BM_LevelPictureBands/8/real_time", "BM_LevelPictureSdlImage/real_time"}})
