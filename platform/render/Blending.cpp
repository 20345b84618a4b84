#include "platform/render/Blending.h"

#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/core/Parallel.h"
#include "platform/render/PixelLoops.h"

namespace Engine::Blending {
namespace {

std::uint32_t Channel(std::uint32_t pixel, int shift) { return pixel >> shift & 0xFF; }

// x / 255 for x up to 255 * 255, without a division.
std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// SDL's blend of a modulated pixel: alpha and colours multiplied, the colours then by the alpha
// (which leaves them as they are when it is 255), and the target kept by what the alpha leaves.
std::uint32_t Over(std::uint32_t source, std::uint32_t target, Color32 m) {
  const std::uint32_t a = Div255(Channel(source, 24) * m.a);
  const std::uint32_t r = Div255(Div255(Channel(source, 16) * m.r) * a);
  const std::uint32_t g = Div255(Div255(Channel(source, 8) * m.g) * a);
  const std::uint32_t b = Div255(Div255(Channel(source, 0) * m.b) * a);
  const std::uint32_t keep = 255 - a;
  return (a + Div255(keep * Channel(target, 24))) << 24 | (r + Div255(keep * Channel(target, 16))) << 16 |
         (g + Div255(keep * Channel(target, 8))) << 8 | (b + Div255(keep * Channel(target, 0)));
}

// `alpha`: 0, or 0xFF000000 for a source without an alpha channel (whose top byte means nothing).
PIXEL_LOOP void BlendRow(const std::uint32_t* from, std::uint32_t* to, int width, Color32 m, std::uint32_t alpha) {
  for (int x = 0; x < width; ++x) to[x] = Over(from[x] | alpha, to[x], m);
}

// A premultiplied pixel over the target: its colours already hold its alpha.
std::uint32_t PremultipliedPixelOver(std::uint32_t source, std::uint32_t target) {
  const std::uint32_t keep = 255 - Channel(source, 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= (Channel(source, shift) + Div255(keep * Channel(target, shift))) << shift;
  return out;
}

PIXEL_LOOP void PremultipliedRow(const std::uint32_t* from, std::uint32_t* to, int width) {
  for (int x = 0; x < width; ++x) to[x] = PremultipliedPixelOver(from[x], to[x]);
}

// Pictures are mostly wholly clear or wholly opaque, translucent only at their edges: runs of
// clear pixels leave the target as it is, runs of opaque ones unmodulated are copied (which is
// what blending them gives), and only the rest is blended.
constexpr int kRun = 8;

void BlendRowInRuns(const std::uint32_t* from, std::uint32_t* to, int width, Color32 m, std::uint32_t alpha) {
  const bool copies = m == Color32{255, 255, 255, 255};
  int x = 0, pending = 0;  // pixels from `pending` to `x` wait to be blended
  auto flush = [&] {
    if (x > pending) BlendRow(from + pending, to + pending, x - pending, m, alpha);
  };
  for (; x + kRun <= width; x += kRun) {
    std::uint32_t all = 0xFF000000u, any = 0;
    for (int k = 0; k < kRun; ++k) all &= from[x + k] | alpha, any |= from[x + k] | alpha;
    const bool clear = (any & 0xFF000000u) == 0, opaque = (all & 0xFF000000u) == 0xFF000000u;
    if (!clear && !(opaque && copies)) continue;
    flush();
    if (!clear)
      for (int k = 0; k < kRun; ++k) to[x + k] = from[x + k] | 0xFF000000u;
    pending = x + kRun;
  }
  x = width;
  flush();
}

#if defined(__GNUC__) && defined(__x86_64__)
#define AVX2 __attribute__((target("avx2")))

AVX2 __m256i Div255(__m256i v) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)), 8);
}

AVX2 __m256i AlphaWords(__m256i s) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF); }

// Over for two pixels in each 128-bit half as B, G, R, A words, `modulate` the same.
AVX2 __m256i Over(__m256i s, __m256i t, __m256i modulate) {
  const __m256i full = _mm256_set1_epi16(255);
  s = Div255(_mm256_mullo_epi16(s, modulate));
  const __m256i a = AlphaWords(s);
  const __m256i colour = Div255(_mm256_mullo_epi16(s, _mm256_blend_epi16(a, full, 0x88)));
  return _mm256_add_epi16(colour, Div255(_mm256_mullo_epi16(t, _mm256_sub_epi16(full, a))));
}

// The same for premultiplied pixels, not modulated.
AVX2 __m256i PremultipliedOver(__m256i s, __m256i t) {
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), AlphaWords(s));
  return _mm256_add_epi16(s, Div255(_mm256_mullo_epi16(t, keep)));
}

// BlendRowInRuns with wide vector instructions, eight pixels at a time in 16-bit lanes, to the
// same results (every product of two channels and each step of Div255 fits in 16 bits).
AVX2 void BlendRowInRunsAvx2(const std::uint32_t* from, std::uint32_t* to, int width, Color32 m, std::uint32_t alpha) {
  const bool copies = m == Color32{255, 255, 255, 255};
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi8(-1), orAlpha = _mm256_set1_epi32(static_cast<int>(alpha));
  const __m256i modulate = _mm256_set1_epi64x(static_cast<long long>(static_cast<std::uint64_t>(m.a) << 48 |
                                                                     static_cast<std::uint64_t>(m.r) << 32 |
                                                                     static_cast<std::uint64_t>(m.g) << 16 | m.b));
  constexpr unsigned kAlphaBytes = 0x88888888u;
  int x = 0;
  for (; x + kRun <= width; x += kRun) {
    const __m256i s = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x)), orAlpha);
    const unsigned clear = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, zero))) & kAlphaBytes;
    if (clear == kAlphaBytes) continue;
    auto* target = reinterpret_cast<__m256i*>(to + x);
    const unsigned opaque = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, ones))) & kAlphaBytes;
    if (copies && opaque == kAlphaBytes) {
      _mm256_storeu_si256(target, s);
      continue;
    }
    const __m256i t = _mm256_loadu_si256(target);
    const __m256i low = Over(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(t, zero), modulate);
    const __m256i high = Over(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(t, zero), modulate);
    _mm256_storeu_si256(target, _mm256_packus_epi16(low, high));
  }
  BlendRow(from + x, to + x, width - x, m, alpha);
}

// PremultipliedRow the same way, with the same runs: clear ones left out, opaque ones copied.
AVX2 void PremultipliedRowAvx2(const std::uint32_t* from, std::uint32_t* to, int width) {
  const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi8(-1);
  constexpr unsigned kAlphaBytes = 0x88888888u;
  int x = 0;
  for (; x + kRun <= width; x += kRun) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
    const unsigned clear = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, zero))) & kAlphaBytes;
    if (clear == kAlphaBytes) continue;
    auto* target = reinterpret_cast<__m256i*>(to + x);
    const unsigned opaque = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, ones))) & kAlphaBytes;
    if (opaque == kAlphaBytes) {
      _mm256_storeu_si256(target, s);
      continue;
    }
    const __m256i t = _mm256_loadu_si256(target);
    const __m256i low = PremultipliedOver(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(t, zero));
    const __m256i high = PremultipliedOver(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(t, zero));
    _mm256_storeu_si256(target, _mm256_packus_epi16(low, high));
  }
  PremultipliedRow(from + x, to + x, width - x);
}
#endif

using RowBlender = void (*)(const std::uint32_t*, std::uint32_t*, int, Color32, std::uint32_t);

RowBlender PickRowBlender() {
#if defined(__GNUC__) && defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return BlendRowInRunsAvx2;
#endif
  return BlendRowInRuns;
}

using PremultipliedBlender = void (*)(const std::uint32_t*, std::uint32_t*, int);

PremultipliedBlender PickPremultipliedBlender() {
#if defined(__GNUC__) && defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return PremultipliedRowAvx2;
#endif
  return PremultipliedRow;
}

// Runs `blendRow(from, to)` over every row of the two pictures, on several threads when large
// (`maxThreads` at most, when it is given).
template <class BlendRows>
void ForEachRow(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width,
                int height, BlendRows&& blendRow, int rowsPerBand = 16, int maxThreads = 0) {
  Parallel::ForRowBands(
      height, width, rowsPerBand,
      [&](int first, int end) {
        for (int y = first; y < end; ++y) {
          const auto* from = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(y) * sourcePitch);
          auto* to = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(y) * targetPitch);
          blendRow(from, to);
        }
      },
      maxThreads);
}

PIXEL_LOOP void CopyRow(const std::uint32_t* from, std::uint32_t* to, int width, std::uint32_t alpha) {
  for (int x = 0; x < width; ++x) to[x] = from[x] | alpha;
}

RowBlender RowBlenderHere() {
  static const RowBlender blendRow = PickRowBlender();
  return blendRow;
}

}  // namespace

void ModulatedOver(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width,
                   int height, Color32 modulate, bool sourceOpaque) {
  const RowBlender blendRow = RowBlenderHere();
  const std::uint32_t alpha = sourceOpaque ? 0xFF000000u : 0;
  ForEachRow(source, sourcePitch, target, targetPitch, width, height,
             [&](const std::uint32_t* from, std::uint32_t* to) { blendRow(from, to, width, modulate, alpha); });
}

void PremultipliedOver(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width,
                       int height) {
  static const PremultipliedBlender blendRow = PickPremultipliedBlender();
  ForEachRow(source, sourcePitch, target, targetPitch, width, height,
             [&](const std::uint32_t* from, std::uint32_t* to) { blendRow(from, to, width); });
}

void ModulatedOverRow(const std::uint32_t* source, std::uint32_t* target, int width, Color32 modulate,
                      bool sourceOpaque) {
  RowBlenderHere()(source, target, width, modulate, sourceOpaque ? 0xFF000000u : 0);
}

void ColourOver(std::uint32_t colour, std::uint8_t* target, int targetPitch, int width, int height, Color32 modulate) {
  if (width <= 0 || height <= 0) return;
  // Every row blends one row of the colour, which stays in the processor's cache.
  const std::vector<std::uint32_t> row(static_cast<std::size_t>(width), colour);
  ModulatedOver(reinterpret_cast<const std::uint8_t*>(row.data()), 0, target, targetPitch, width, height, modulate);
}

void Copy(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width, int height,
          bool sourceOpaque) {
  ForEachRow(
      source, sourcePitch, target, targetPitch, width, height,
      [&](const std::uint32_t* from, std::uint32_t* to) {
        if (sourceOpaque)
          CopyRow(from, to, width, 0xFF000000u);
        else
          std::memcpy(to, from, static_cast<std::size_t>(width) * 4);
      },
      64, 2);
}

}  // namespace Engine::Blending
