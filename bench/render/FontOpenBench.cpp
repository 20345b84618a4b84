// Opening the default fonts (DejaVu Sans and the 5 MB WenQuanYi Micro Hei collection) and laying
// out one glyph of each, as the first text of a start-up does: from their files against from a
// copy of their bytes read through a stream (the reference).
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench/support/RatioMain.h"
#include "platform/render/Font.h"

using namespace Engine;

namespace {

constexpr const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string ReadThroughStream(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Use(Font& latin, Font& cjk) {
  int w = 0, h = 0;
  TTF_SizeUTF8(latin.At(32), "A", &w, &h);
  TTF_SizeUTF8(cjk.At(32), "你", &w, &h);
  benchmark::DoNotOptimize(w);
}

void BM_OpenFontFiles(benchmark::State& state) {
  for (auto _ : state) {
    auto latin = Font::FromFile(kLatin, 32), cjk = Font::FromFile(kCjk, 32);
    if (!latin || !cjk)
      state.SkipWithError("the system fonts are missing");
    else
      Use(*latin, *cjk);
  }
}
BENCHMARK(BM_OpenFontFiles)->Unit(benchmark::kMillisecond);

void BM_OpenFontBytesCopied(benchmark::State& state) {
  for (auto _ : state) {
    auto latin = Font::FromTtfBytes(ReadThroughStream(kLatin), 32, kLatin);
    auto cjk = Font::FromTtfBytes(ReadThroughStream(kCjk), 32, kCjk);
    if (!latin || !cjk)
      state.SkipWithError("the system fonts are missing");
    else
      Use(*latin, *cjk);
  }
}
BENCHMARK(BM_OpenFontBytesCopied)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_RATIO_MAIN({{"BM_OpenFontFiles", "BM_OpenFontBytesCopied"}})
