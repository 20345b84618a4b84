#include "platform/render/Blending.h"

#include <cstddef>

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

}  // namespace

void ModulatedOver(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width,
                   int height, Color32 modulate, bool sourceOpaque) {
  const std::uint32_t alpha = sourceOpaque ? 0xFF000000u : 0;
  Parallel::ForRowBands(height, width, 16, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const auto* from = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(y) * sourcePitch);
      auto* to = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(y) * targetPitch);
      BlendRow(from, to, width, modulate, alpha);
    }
  });
}

}  // namespace Engine::Blending
