// The linear scaler against bilinear sampling worked out in floating point (pixel centres, edges
// held): up by ten as the play screen's backdrop, down to about half as the level picture, and
// one-pixel-wide and uneven sizes, where neighbouring target rows share source rows or not. The
// source changes sharply from pixel to pixel, so a wrong source row or column is far off, while
// the scaler's 8-bit weights stay within a few levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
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

// A part of a scaled picture made a row at a time is, pixel for pixel, that part of the picture
// scaled whole: the whole of it, one inside, one at each corner, a single row and column.
TEST(ScalingTest, APartScaledRowByRowIsThatPartOfTheWholeScaled) {
  constexpr int w = 60, h = 60, tw = 818, th = 538;
  std::vector<std::uint32_t> source(static_cast<std::size_t>(w) * h), whole(static_cast<std::size_t>(tw) * th);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) source[y * w + x] = Pixel(x, y);
  const auto* from = reinterpret_cast<const std::uint8_t*>(source.data());
  Engine::Scaling::Linear(from, w * 4, w, h, reinterpret_cast<std::uint8_t*>(whole.data()), tw * 4, tw, th);
  const Engine::Scaling::Part parts[] = {{0, 0, tw, th},         {59, 131, 519, 300}, {0, 0, 1, 1},
                                         {tw - 7, th - 5, 7, 5}, {0, 200, tw, 1},     {400, 0, 1, th}};
  for (const auto& part : parts) {
    SCOPED_TRACE(testing::Message() << part.x << "," << part.y << " " << part.w << "x" << part.h);
    std::vector<int> seen(static_cast<std::size_t>(part.h), 0);
    std::vector<int> wrong(static_cast<std::size_t>(part.h), 0);
    Engine::Scaling::LinearPart(from, w * 4, w, h, tw, th, part, [&](int y, const std::uint32_t* row) {
      ++seen[y];  // rows apart, so threads touch their own entries
      for (int x = 0; x < part.w; ++x) wrong[y] += row[x] != whole[(part.y + y) * tw + part.x + x];
    });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), part.h) << "every row once";
    EXPECT_EQ(std::accumulate(wrong.begin(), wrong.end(), 0), 0);
  }
}
