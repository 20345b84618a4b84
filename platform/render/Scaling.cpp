#include "platform/render/Scaling.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Parallel.h"

namespace Engine::Scaling {
namespace {

// Where each target pixel samples its source along one axis: the two source pixels either side of
// the target pixel's centre and the weight (0..256) of the second, edges held at the last pixel.
struct Taps {
  std::vector<int> first, second, weight;
  Taps(int sourceSize, int targetSize) : first(targetSize), second(targetSize), weight(targetSize) {
    const std::int64_t step = (static_cast<std::int64_t>(sourceSize) << 16) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
      const std::int64_t at = std::clamp<std::int64_t>(step * i + step / 2 - (1 << 15), 0,
                                                       static_cast<std::int64_t>(sourceSize - 1) << 16);
      const int whole = static_cast<int>(at >> 16);
      first[i] = whole;
      second[i] = std::min(whole + 1, sourceSize - 1);
      weight[i] = static_cast<int>((at >> 8) & 0xFF);
    }
  }
};

// a and b mixed by weight/256, two channels at a time.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  const std::uint32_t rb = ((a & 0xFF00FFu) * (256 - weight) + (b & 0xFF00FFu) * weight) >> 8 & 0xFF00FFu;
  const std::uint32_t ag = ((a >> 8 & 0xFF00FFu) * (256 - weight) + (b >> 8 & 0xFF00FFu) * weight) & 0xFF00FF00u;
  return rb | ag;
}

}  // namespace

void Linear(const std::uint8_t* source, int pitch, int width, int height, std::uint8_t* target, int targetPitch,
            int targetWidth, int targetHeight) {
  if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
  const Taps columns(width, targetWidth), rows(height, targetHeight);
  auto row = [&](int y) {
    const auto* top = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(rows.first[y]) * pitch);
    const auto* bottom =
        reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(rows.second[y]) * pitch);
    auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(y) * targetPitch);
    for (int x = 0; x < targetWidth; ++x) {
      const int a = columns.first[x], b = columns.second[x], w = columns.weight[x];
      out[x] = Mix(Mix(top[a], top[b], w), Mix(bottom[a], bottom[b], w), rows.weight[y]);
    }
  };
  constexpr int kRowsPerTask = 32;
  const int threads = Parallel::ThreadsFor(static_cast<std::size_t>(targetWidth) * targetHeight);
  Parallel::For((targetHeight + kRowsPerTask - 1) / kRowsPerTask, threads, [&](std::size_t task) {
    const int y0 = static_cast<int>(task) * kRowsPerTask;
    for (int y = y0; y < std::min(targetHeight, y0 + kRowsPerTask); ++y) row(y);
  });
}

}  // namespace Engine::Scaling
