// SDL's big blocks lie in mappings of their own that go back to the system when freed and end on a
// large page when they nearly fill it; a zeroed block is zero, a moved one keeps its bytes, and
// blocks of SDL's own allocator stay its own.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/assets/BandedPng.h"
#include "platform/render/PictureMemory.h"
#include "platform/render/Texture.h"

using namespace Engine;

namespace {

constexpr std::size_t kBig = PictureMemory::BigBytes + 12345;

class PictureMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { PictureMemory::Install(); }
};

// Whether every page of the range is mapped (mincore refuses a range with unmapped pages).
bool Mapped(const void* block, std::size_t bytes) {
  std::vector<unsigned char> pages((bytes + 4095) / 4096);
  return mincore(const_cast<void*>(block), bytes, pages.data()) == 0;
}

bool AllZero(const void* block, std::size_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(block);
  return std::all_of(p, p + bytes, [](std::uint8_t b) { return b == 0; });
}

TEST_F(PictureMemoryTest, ALevelSizedPictureLiesInAMappingOfItsOwnThatGoesBackWhenFreed) {
  const int w = 1080, h = 1920;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
  const std::string png = BandedPng::Encode(rgb.data(), w * 3, w, h, 3);

  DecodedPicture picture = DecodePicture(png);
  ASSERT_TRUE(picture.surface);
  SDL_Surface* surface = picture.surface.get();
  const void* pixels = surface->pixels;
  const std::size_t bytes = static_cast<std::size_t>(surface->pitch) * surface->h;
  EXPECT_TRUE(PictureMemory::OwnMapping(pixels));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pixels) % (2 * 1024 * 1024), 0u) << "starts on a large page";
  const auto* argb = static_cast<const std::uint32_t*>(pixels);
  EXPECT_EQ(argb[w * 5 + 3], 0xFF000000u | std::uint32_t{rgb[(w * 5 + 3) * 3]} << 16 |
                                 std::uint32_t{rgb[(w * 5 + 3) * 3 + 1]} << 8 | rgb[(w * 5 + 3) * 3 + 2]);
  ASSERT_TRUE(Mapped(pixels, bytes));

  picture.surface.reset();
  EXPECT_FALSE(PictureMemory::OwnMapping(pixels));
  EXPECT_FALSE(Mapped(pixels, bytes)) << "the freed picture went back to the system";

  // A small picture stays in the ordinary heap.
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(small);
  EXPECT_FALSE(PictureMemory::OwnMapping(small->pixels));
  SDL_FreeSurface(small);
}

// A block whose last large page would be nearly full gets that page whole; one that would leave
// most of it empty ends at its last small page.
TEST_F(PictureMemoryTest, ABlockEndsOnALargePageOnlyWhenItNearlyFillsIt) {
  constexpr std::size_t kLargePage = 2 * 1024 * 1024;
  struct Case {
    std::size_t bytes;
    std::size_t mapped;
  };
  const Case cases[] = {
      {std::size_t{1080} * 1920 * 4, 4 * kLargePage},  // a full-screen picture: 7.9 MB
      {4 * kLargePage - kLargePage / 8, 4 * kLargePage},
      {3 * kLargePage + kLargePage / 2, 3 * kLargePage + kLargePage / 2},
      {kBig, (kBig + 4095) / 4096 * 4096},
  };
  for (const Case& c : cases) {
    auto* block = static_cast<std::uint8_t*>(PictureMemory::Allocate(c.bytes));
    ASSERT_TRUE(block);
    EXPECT_TRUE(Mapped(block, c.mapped)) << c.bytes;
    EXPECT_FALSE(Mapped(block + c.mapped, 4096)) << c.bytes;
    std::memset(block, 0x5A, c.bytes);
    PictureMemory::Free(block);
    EXPECT_FALSE(Mapped(block, c.mapped)) << c.bytes;
  }
}

TEST_F(PictureMemoryTest, AZeroedBlockHoldsNothingOfTheBlockFreedBeforeIt) {
  for (int round = 0; round < 3; ++round) {
    auto* block = static_cast<std::uint8_t*>(SDL_malloc(kBig));
    ASSERT_TRUE(block);
    std::memset(block, 0xAB, kBig);
    SDL_free(block);
    void* zeroed = SDL_calloc(kBig / 16, 16);
    ASSERT_TRUE(zeroed);
    EXPECT_TRUE(AllZero(zeroed, kBig / 16 * 16));
    SDL_free(zeroed);
  }
  // A new picture's surface shows no pixel of the one freed before it.
  SDL_Surface* first = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(first);
  SDL_FillRect(first, nullptr, 0xFF336699u);
  SDL_FreeSurface(first);
  SDL_Surface* next = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(next);
  EXPECT_TRUE(AllZero(next->pixels, static_cast<std::size_t>(next->pitch) * next->h));
  SDL_FreeSurface(next);
}

TEST_F(PictureMemoryTest, AMovedBlockKeepsItsBytesBetweenTheHeapAndItsOwnMapping) {
  struct Case {
    std::size_t from, to;
  };
  for (const Case c : {Case{1000, kBig}, Case{kBig, 2 * kBig}, Case{2 * kBig, kBig}, Case{kBig, 1000}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    auto* block = static_cast<std::uint8_t*>(SDL_malloc(c.from));
    ASSERT_TRUE(block);
    for (std::size_t i = 0; i < c.from; ++i) block[i] = static_cast<std::uint8_t>(i * 31 + 5);
    auto* moved = static_cast<std::uint8_t*>(SDL_realloc(block, c.to));
    ASSERT_TRUE(moved);
    // A block grown out of the heap stays there (realloc knows its size; nothing else does).
    EXPECT_EQ(PictureMemory::OwnMapping(moved), c.from >= PictureMemory::BigBytes && c.to >= PictureMemory::BigBytes);
    bool same = true;
    for (std::size_t i = 0; i < std::min(c.from, c.to); ++i)
      same = same && moved[i] == static_cast<std::uint8_t>(i * 31 + 5);
    EXPECT_TRUE(same);
    SDL_free(moved);
  }
}

TEST_F(PictureMemoryTest, BlocksOfSdlsOwnAllocatorGoBackToIt) {
  SDL_malloc_func malloc = nullptr;
  SDL_calloc_func calloc = nullptr;
  SDL_realloc_func realloc = nullptr;
  SDL_free_func free = nullptr;
  SDL_GetOriginalMemoryFunctions(&malloc, &calloc, &realloc, &free);
  // Made before the installation, in SDL's own heap: freed and moved there.
  void* early = malloc(kBig);
  ASSERT_TRUE(early);
  EXPECT_FALSE(PictureMemory::OwnMapping(early));
  std::memset(early, 7, kBig);
  void* grown = SDL_realloc(early, 2 * kBig);
  ASSERT_TRUE(grown);
  EXPECT_EQ(static_cast<std::uint8_t*>(grown)[kBig - 1], 7);
  SDL_free(grown);
  SDL_free(nullptr);
}

}  // namespace
