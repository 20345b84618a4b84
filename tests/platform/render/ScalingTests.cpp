// The linear scaler against bilinear sampling worked out in floating point (pixel centres, edges
// held): up by ten as the play screen's backdrop, down to about half as the level picture, and
// one-pixel-wide and uneven sizes, where neighbouring target rows share source rows or not. The
// source changes sharply from pixel to pixel, so a wrong source row or column is far off, while
// the scaler's 8-bit weights stay within a few levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/Scaling.h"

namespace {

std::uint32_t Pixel(int x, int y) {
  return static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) << 24 | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
         static_cast<std::uint32_t>((y * 13) & 0xFF) << 8 | static_cast<std::uint32_t>((x ^ y) & 0xFF);
}

// Channel `shift` of the source sampled at target pixel (x, y).
double Sample(const std::vector<std::uint32_t>& source, int w, int h, int tw, int th, int x, int y, int shift) {
  auto at = [](int target, int size, int targetSize) {
    return std::clamp((target + 0.5) * size / targetSize - 0.5, 0.0, size - 1.0);
  };
  const double sx = at(x, w, tw), sy = at(y, h, th);
  const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  auto c = [&](int px, int py) { return static_cast<double>(source[py * w + px] >> shift & 0xFF); };
  const double fx = sx - x0, fy = sy - y0;
  const double top = c(x0, y0) * (1 - fx) + c(x1, y0) * fx, bottom = c(x0, y1) * (1 - fx) + c(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

}  // namespace

TEST(ScalingTest, MatchesBilinearSamplingUpDownAndAtTheEdges) {
  const struct {
    int w, h, tw, th;
  } cases[] = {{108, 192, 1080, 1920}, {1668, 242, 902, 131}, {1, 40, 1, 97}, {40, 1, 313, 3}, {17, 29, 16, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.tw << "x" << c.th);
    std::vector<std::uint32_t> source(static_cast<std::size_t>(c.w) * c.h),
        target(static_cast<std::size_t>(c.tw) * c.th);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) source[y * c.w + x] = Pixel(x, y);
    Engine::Scaling::Linear(reinterpret_cast<const std::uint8_t*>(source.data()), c.w * 4, c.w, c.h,
                            reinterpret_cast<std::uint8_t*>(target.data()), c.tw * 4, c.tw, c.th);
    int largest = 0;
    for (int y = 0; y < c.th; ++y)
      for (int x = 0; x < c.tw; ++x)
        for (int shift : {0, 8, 16, 24}) {
          const double expected = Sample(source, c.w, c.h, c.tw, c.th, x, y, shift);
          largest = std::max(
              largest, static_cast<int>(std::lround(std::fabs((target[y * c.tw + x] >> shift & 0xFF) - expected))));
        }
    EXPECT_LE(largest, 8);
  }
}
