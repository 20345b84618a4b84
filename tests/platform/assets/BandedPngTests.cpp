// Banded PNG files: any reader opens them as ordinary PNGs, the band decoder shows the same pixels
// on any number of threads, and a damaged file is refused (the texture decoders then fall back to
// the ordinary reader, which says why) instead of showing garbage or crashing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/BandedPng.h"
#include "platform/render/Texture.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// Rows of 8-bit channels: gradients with noise, so that every filter gets picked somewhere.
std::vector<std::uint8_t> Picture(int w, int h, int channels, bool translucent) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * channels);
  std::uint32_t seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      std::uint8_t* px = &p[(static_cast<std::size_t>(y) * w + x) * channels];
      px[0] = static_cast<std::uint8_t>(x * 255 / w);
      px[1] = static_cast<std::uint8_t>(y * 255 / h + (seed >> 28));
      px[2] = static_cast<std::uint8_t>(seed >> 24);
      if (channels == 4) px[3] = translucent && (x + y) % 7 == 0 ? static_cast<std::uint8_t>(x % 200) : 255;
    }
  return p;
}

// What SDL_image reads from the bytes, as 0xAARRGGBB words; empty when it cannot read them.
std::vector<std::uint32_t> ReadBySdlImage(const std::string& png) {
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  if (!loaded) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * argb->w], static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch,
                static_cast<std::size_t>(argb->w) * 4);
  SDL_FreeSurface(argb);
  return out;
}

std::optional<std::vector<std::uint32_t>> DecodeBands(const std::string& png, int threads,
                                                      bool* translucent = nullptr) {
  const auto layout = BandedPng::Read(png);
  if (!layout) return std::nullopt;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(layout->width) * layout->height);
  bool anyTranslucent = false;
  if (!BandedPng::Decode(*layout, out.data(), layout->width * 4, threads, anyTranslucent)) return std::nullopt;
  if (translucent) *translucent = anyTranslucent;
  return out;
}

TEST(BandedPngTest, AnyReaderOpensItAndTheBandsShowTheSamePixels) {
  struct Case {
    const char* name;
    int w, h, channels, rowsPerBand;
    bool translucent;
    std::size_t bands;
  };
  for (const Case& c : {Case{"RGB, a short last band", 200, 150, 3, 64, false, 3},
                        Case{"RGBA with translucent pixels", 97, 130, 4, 16, true, 9},
                        Case{"RGBA all opaque, one band", 40, 10, 4, 64, false, 1}}) {
    SCOPED_TRACE(c.name);
    const auto pixels = Picture(c.w, c.h, c.channels, c.translucent);
    const std::string png = BandedPng::Encode(pixels.data(), c.w * c.channels, c.w, c.h, c.channels, c.rowsPerBand);
    const auto reference = ReadBySdlImage(png);
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(c.w) * c.h);
    EXPECT_EQ(reference[1], 0xFF000000u | std::uint32_t{pixels[c.channels]} << 16 |
                                std::uint32_t{pixels[c.channels + 1]} << 8 | pixels[c.channels + 2]);

    const auto layout = BandedPng::Read(png);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->chunks.size(), c.bands);
    for (int threads : {1, 4}) {
      bool translucent = !c.translucent;
      const auto decoded = DecodeBands(png, threads, &translucent);
      ASSERT_TRUE(decoded) << threads << " threads";
      EXPECT_EQ(*decoded, reference) << threads << " threads";
      EXPECT_EQ(translucent, c.translucent);
    }
    // The textures' decoder takes the banded way and knows the alpha as the ordinary one does.
    auto texture = Texture::FromPngBytes(png, "banded");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->HasAlpha(), c.translucent);
  }
}

TEST(BandedPngTest, OtherPngFilesAreLeftToTheOrdinaryReader) {
  const auto pixels = Picture(30, 20, 3, false);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), 30, 20, 24, 90,
                                                      SDL_PIXELFORMAT_RGB24);
  TestSupport::TempDir dir;
  IMG_SavePNG(s, (dir / "plain.png").c_str());
  SDL_FreeSurface(s);
  const std::string png = TestSupport::ReadFile(dir / "plain.png");
  EXPECT_FALSE(BandedPng::Read(png));
  auto texture = Texture::FromPngBytes(png, "plain");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 30);
}

TEST(BandedPngTest, ADamagedFileIsRefusedWithoutACrash) {
  const int w = 120, h = 90;
  const auto pixels = Picture(w, h, 4, true);
  const std::string good = BandedPng::Encode(pixels.data(), w * 4, w, h, 4, 32);
  const std::size_t secondBand = good.find("IDAT", good.find("IDAT") + 4);
  ASSERT_NE(secondBand, std::string::npos);
  struct Case {
    const char* name;
    std::string bytes;
    bool layoutReads;    // the bands are found (and then refused)
    bool ordinaryReads;  // the textures' decoder falls back to a reader that takes it
  };
  std::string flipped = good;
  flipped[secondBand + 12] = static_cast<char>(flipped[secondBand + 12] ^ 0x5A);
  // Rows per band that no longer match the bands, in a chunk with a right CRC: a sound PNG still.
  std::string mismatched = good;
  const std::size_t bands = mismatched.find("bnDs");
  mismatched[bands + 7] = 16;
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(&mismatched[bands]), 8));
  for (int i = 0; i < 4; ++i) mismatched[bands + 8 + i] = static_cast<char>(crc >> (24 - 8 * i));
  for (const Case& c :
       {Case{"a flipped byte in a band", flipped, true, false},
        Case{"cut in the middle", good.substr(0, good.size() / 2), false, false},
        Case{"cut before the end chunk", good.substr(0, good.size() - 12), false, true},
        Case{"rows per band that do not match", mismatched, false, true}, Case{"nothing", "", false, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BandedPng::Read(c.bytes).has_value(), c.layoutReads);
    EXPECT_FALSE(DecodeBands(c.bytes, 4));
    auto texture = Texture::FromPngBytes(c.bytes, "damaged");
    EXPECT_EQ(texture != nullptr, c.ordinaryReads);
    if (texture) {
      EXPECT_EQ(texture->Width(), w);
    }
  }
}

// The level pictures the build makes are banded and show what SDL_image shows.
// A header whose height leaves the number of bands as it is, with its CRC made right: the last
// band's data then holds more or fewer rows than that band must have.
TEST(BandedPngTest, ABandHoldingMoreOrFewerRowsThanItsShareIsRefused) {
  const int w = 120, h = 90;
  const auto pixels = Picture(w, h, 3, false);
  const std::string good = BandedPng::Encode(pixels.data(), w * 3, w, h, 3, 32);  // bands of 32, 32, 26 rows
  auto withHeight = [&](std::uint32_t height) {
    std::string bytes = good;
    const std::size_t header = bytes.find("IHDR");
    for (int i = 0; i < 4; ++i) bytes[header + 8 + i] = static_cast<char>(height >> (24 - 8 * i));
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(&bytes[header]), 17));
    for (int i = 0; i < 4; ++i) bytes[header + 17 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return bytes;
  };
  ASSERT_TRUE(DecodeBands(withHeight(h), 4)) << "the rewritten header alone changes nothing";
  for (const std::uint32_t height : {70u, 65u, 96u, 95u}) {
    SCOPED_TRACE(height);
    const std::string bytes = withHeight(height);
    ASSERT_TRUE(BandedPng::Read(bytes).has_value());
    EXPECT_FALSE(DecodeBands(bytes, 1));
    EXPECT_FALSE(DecodeBands(bytes, 4));
  }
}

TEST(BandedPngTest, TheBuildsLevelPictureDecodesInBandsAsItReads) {
  const auto path = std::filesystem::path(MARIGOLD_BINARY_DIR) /
                    "generated-assets/Marigold/Bundles/Art/Levels/10001_garden/Texture/base.png";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no generated content";
  const std::string png = TestSupport::ReadFile(path);
  const auto layout = BandedPng::Read(png);
  ASSERT_TRUE(layout);
  EXPECT_GT(layout->chunks.size(), 8u);
  const auto decoded = DecodeBands(png, 8);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, ReadBySdlImage(png));
}

}  // namespace
