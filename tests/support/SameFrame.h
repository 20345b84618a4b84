#pragma once
// Two frames that must look alike: their pixels differ by filtering noise at most.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/Texture.h"

namespace TestSupport {

inline void ExpectSameFrame(const Engine::PixelBuffer& a, const Engine::PixelBuffer& b) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int largest = 0;
  std::size_t off = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    const int d = std::abs(a.rgba[i] - b.rgba[i]);
    largest = std::max(largest, d);
    off += d > 2;
  }
  EXPECT_LE(largest, 4);
  EXPECT_LE(off, a.rgba.size() / 1000);
}

}  // namespace TestSupport
