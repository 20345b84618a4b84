#pragma once
// PNG files whose rows are compressed in bands that decode independently, so a large picture
// decodes on several threads at once. The file is an ordinary PNG that any reader opens: each band
// is one IDAT chunk that ends on a full flush of the compressor, the first row of every band is
// filtered without the row above it, and an ancillary chunk ("bnDs": rows per band, big-endian)
// tells this decoder that the bands are there. Files without it are left to the ordinary reader.
//
//   std::string png = BandedPng::Encode(rgb, width * 3, width, height, 3);
//   if (auto layout = BandedPng::Read(png)) {          // on any thread
//     std::vector<std::uint32_t> argb(width * height);
//     bool translucent = false;
//     bool ok = BandedPng::Decode(*layout, argb.data(), width * 4, 8, translucent);
//   }
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::BandedPng {

inline constexpr int DefaultRowsPerBand = 64;

// A banded PNG's header and where its bands lie; views into the file's bytes.
struct Layout {
  int width = 0, height = 0;
  int channels = 0;  // 3: RGB, 4: RGBA (8 bits each)
  int rowsPerBand = 0;
  std::vector<std::string_view> chunks;  // each band's IDAT chunk: type, data and CRC
};

// Writes 8-bit RGB (channels 3) or RGBA (channels 4) rows, `pitch` bytes apart, as a banded PNG.
std::string Encode(const std::uint8_t* pixels, int pitch, int width, int height, int channels,
                   int rowsPerBand = DefaultRowsPerBand);

// The layout of a banded PNG; empty for any other file (another PNG, a truncated or bad one).
std::optional<Layout> Read(std::string_view bytes);

// Decodes every band on up to `threads` threads (the caller's among them) into 32-bit ARGB
// pixels (0xAARRGGBB words, rows `pitch` bytes apart); `translucent` tells whether any pixel is
// not opaque. False when the file is damaged (a checksum, the compressed data or a filter); the
// pixels are then partly written.
bool Decode(const Layout& layout, std::uint32_t* argb, int pitch, int threads, bool& translucent);

}  // namespace Engine::BandedPng
