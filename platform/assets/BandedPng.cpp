#include "platform/assets/BandedPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Parallel.h"

namespace Engine::BandedPng {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kBandsChunk = "bnDs";
constexpr int kMaxSide = 16384;
constexpr std::size_t kBatchBytes = 32 * 1024;  // rows decoded at a time

enum Filter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

std::uint32_t Be32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t{u[0]} << 24 | std::uint32_t{u[1]} << 16 | std::uint32_t{u[2]} << 8 | u[3];
}

void PutBe32(std::string& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                         static_cast<char>(v)};
  out.append(bytes, 4);
}

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type);
  out.append(data);
  PutBe32(out, Crc(std::string_view(out).substr(start)));
}

std::uint8_t PaethPredictor(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The byte before filtering or after unfiltering: `left` and `upLeft` are 0 in the first pixel,
// `up` is 0 in the first row of a band.
std::uint8_t Predict(Filter filter, std::uint8_t left, std::uint8_t up, std::uint8_t upLeft) {
  switch (filter) {
    case Sub: return left;
    case Up: return up;
    case Average: return static_cast<std::uint8_t>((left + up) / 2);
    case Paeth: return PaethPredictor(left, up, upLeft);
    default: return 0;
  }
}

// Filters one row with `filter` into out (filter byte first); returns the sum of the filtered
// bytes as signed magnitudes, the usual guess of how well the row compresses.
long FilterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above, int bytes, int bpp,
               std::uint8_t* out) {
  out[0] = filter;
  long cost = 0;
  for (int i = 0; i < bytes; ++i) {
    const std::uint8_t left = i >= bpp ? row[i - bpp] : 0, up = above ? above[i] : 0;
    const std::uint8_t upLeft = above && i >= bpp ? above[i - bpp] : 0;
    const auto v = static_cast<std::uint8_t>(row[i] - Predict(filter, left, up, upLeft));
    out[i + 1] = v;
    cost += v < 128 ? v : 256 - v;
  }
  return cost;
}

// The rows of one band, each filtered the way that costs least; the first row of a band sees no
// row above it, so only None and Sub are open to it.
std::string FilterBand(const std::uint8_t* pixels, int pitch, int bytes, int bpp, int y0, int y1) {
  std::string out(static_cast<std::size_t>(y1 - y0) * (bytes + 1), '\0');
  std::vector<std::uint8_t> trial(bytes + 1);
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * pitch;
    const std::uint8_t* above = y > y0 ? row - pitch : nullptr;
    auto* best = reinterpret_cast<std::uint8_t*>(out.data()) + static_cast<std::size_t>(y - y0) * (bytes + 1);
    long bestCost = FilterRow(None, row, above, bytes, bpp, best);
    for (Filter f : {Sub, Up, Average}) {
      if (!above && f != Sub) continue;
      const long cost = FilterRow(f, row, above, bytes, bpp, trial.data());
      if (cost < bestCost) bestCost = cost, std::memcpy(best, trial.data(), trial.size());
    }
  }
  return out;
}

// Compresses `in` onto `z`'s stream and returns what came out, ending on `flush`.
std::string Deflate(z_stream& z, std::string_view in, int flush) {
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char buffer[1 << 16];
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    deflate(&z, flush);
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (z.avail_out == 0);
  return out;
}

// ---- decoding -------------------------------------------------------------------------------

struct BandResult {
  bool ok = false;
  bool translucent = false;
};

// One row back to its bytes; `above` is null in the first row of a band. A byte depends on the
// one a pixel to its left, so the pixel to the left is carried in registers.
template <int Bpp>
void UnfilterRow(Filter filter, std::uint8_t* __restrict cur, const std::uint8_t* __restrict above, int bytes) {
  struct Pixel {
    std::uint8_t c[Bpp];
  };
  Pixel left{};
  auto each = [&](auto&& f) {
    for (int i = 0; i < bytes; i += Bpp) {
      Pixel p;
      std::memcpy(&p, cur + i, Bpp);
      for (int k = 0; k < Bpp; ++k) p.c[k] = static_cast<std::uint8_t>(p.c[k] + f(left.c[k], i + k));
      std::memcpy(cur + i, &p, Bpp);
      left = p;
    }
  };
  switch (filter) {
    case Sub: each([](std::uint8_t a, int) { return a; }); return;
    case Up:
      for (int i = 0; i < bytes; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + above[i]);
      return;
    case Average: each([&](std::uint8_t a, int i) { return static_cast<std::uint8_t>((a + above[i]) / 2); }); return;
    case Paeth:
      each([&](std::uint8_t a, int i) { return PaethPredictor(a, above[i], i >= Bpp ? above[i - Bpp] : 0); });
      return;
    default: return;
  }
}

// Unfilters `count` rows, `bytes` + 1 apart; `above` is the row over the first one, null at the
// top of a band.
bool Unfilter(std::uint8_t* rows, int count, int bytes, int bpp, const std::uint8_t* above) {
  for (int r = 0; r < count; ++r) {
    std::uint8_t* line = rows + static_cast<std::size_t>(r) * (bytes + 1);
    const auto filter = static_cast<Filter>(line[0]);
    if (filter > Paeth || (!above && filter > Sub)) return false;
    std::uint8_t* cur = line + 1;
    if (bpp == 3)
      UnfilterRow<3>(filter, cur, above, bytes);
    else
      UnfilterRow<4>(filter, cur, above, bytes);
    above = cur;
  }
  return true;
}

void ToArgb(const std::uint8_t* rows, int count, int width, int channels, std::uint32_t* argb, int pitch,
            bool& translucent) {
  const int bytes = width * channels;
  for (int r = 0; r < count; ++r) {
    const std::uint8_t* in = rows + static_cast<std::size_t>(r) * (bytes + 1) + 1;
    auto* out =
        reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(argb) + static_cast<std::size_t>(r) * pitch);
    if (channels == 3) {
      for (int x = 0; x < width; ++x, in += 3)
        out[x] = 0xFF000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
      continue;
    }
    std::uint8_t alphaAll = 0xFF;
    for (int x = 0; x < width; ++x, in += 4) {
      out[x] = std::uint32_t{in[3]} << 24 | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
      alphaAll &= in[3];
    }
    translucent = translucent || alphaAll != 0xFF;
  }
}

BandResult DecodeBand(const Layout& layout, std::size_t band, std::uint32_t* argb, int pitch) {
  BandResult result;
  const std::string_view chunk = layout.chunks[band];
  if (Crc(chunk) != Be32(chunk.data() + chunk.size())) return result;
  std::string_view data = chunk.substr(4);
  const bool first = band == 0, last = band + 1 == layout.chunks.size();
  if (first) {
    if (data.size() < 2) return result;
    const auto cmf = static_cast<unsigned char>(data[0]), flg = static_cast<unsigned char>(data[1]);
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20)) return result;
    data.remove_prefix(2);
  }
  if (last) {  // the chunks' CRCs already guard every compressed byte: the closing checksum is skipped
    if (data.size() < 4) return result;
    data.remove_suffix(4);
  }
  const int y0 = static_cast<int>(band) * layout.rowsPerBand;
  const int rows = std::min(layout.rowsPerBand, layout.height - y0);
  const int bytes = layout.width * layout.channels;
  const std::size_t stride = static_cast<std::size_t>(bytes) + 1;
  // A few rows at a time, in a buffer small enough to stay in the allocator's warm heap: a buffer of
  // the band's size would be a fresh mapping for every band, its every page faulted in again.
  const int batch = static_cast<int>(std::max<std::size_t>(1, kBatchBytes / stride));
  std::vector<std::uint8_t> lines((1 + static_cast<std::size_t>(batch)) * stride);  // the row above, the batch
  std::uint8_t* const batchRows = lines.data() + stride;
  auto* out = reinterpret_cast<std::uint8_t*>(argb) + static_cast<std::size_t>(y0) * pitch;

  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return result;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  bool rowsOk = true;
  for (int r0 = 0; r0 < rows && rowsOk; r0 += batch) {
    const int count = std::min(batch, rows - r0);
    z.next_out = batchRows;
    z.avail_out = static_cast<uInt>(count * stride);
    while (status == Z_OK && z.avail_out > 0) status = inflate(&z, Z_NO_FLUSH);
    rowsOk =
        z.avail_out == 0 && Unfilter(batchRows, count, bytes, layout.channels, r0 > 0 ? lines.data() + 1 : nullptr);
    if (!rowsOk) break;
    ToArgb(batchRows, count, layout.width, layout.channels,
           reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(r0) * pitch), pitch, result.translucent);
    std::memcpy(lines.data(), batchRows + (count - 1) * stride, stride);
  }
  // The stream must hold nothing past the band's rows: a spare byte shows data running over.
  std::uint8_t spare = 0;
  z.next_out = &spare;
  z.avail_out = 1;
  while (rowsOk && status == Z_OK && z.avail_out == 1) status = inflate(&z, Z_NO_FLUSH);
  const bool whole = rowsOk && z.avail_out == 1 && z.avail_in == 0;
  inflateEnd(&z);
  const bool failed = status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR;
  if (!whole || failed || (status == Z_STREAM_END) != last) return result;  // only the last band ends the stream
  result.ok = true;
  return result;
}

}  // namespace

std::string Encode(const std::uint8_t* pixels, int pitch, int width, int height, int channels, int rowsPerBand) {
  std::string out(kSignature);
  std::string header;
  PutBe32(header, static_cast<std::uint32_t>(width));
  PutBe32(header, static_cast<std::uint32_t>(height));
  header += {8, static_cast<char>(channels == 4 ? 6 : 2), 0, 0, 0};
  PutChunk(out, "IHDR", header);
  std::string bands;
  PutBe32(bands, static_cast<std::uint32_t>(rowsPerBand));
  PutChunk(out, kBandsChunk, bands);

  z_stream z{};
  deflateInit(&z, Z_DEFAULT_COMPRESSION);
  for (int y0 = 0; y0 < height; y0 += rowsPerBand) {
    const int y1 = std::min(height, y0 + rowsPerBand);
    const std::string filtered = FilterBand(pixels, pitch, width * channels, channels, y0, y1);
    // A full flush ends the band on a byte boundary with nothing to refer back to.
    PutChunk(out, "IDAT", Deflate(z, filtered, y1 == height ? Z_FINISH : Z_FULL_FLUSH));
  }
  deflateEnd(&z);
  PutChunk(out, "IEND", {});
  return out;
}

std::optional<Layout> Read(std::string_view bytes) {
  if (bytes.substr(0, kSignature.size()) != kSignature) return std::nullopt;
  Layout layout;
  bool header = false;
  for (std::size_t at = kSignature.size();;) {
    if (bytes.size() - at < 12) return std::nullopt;
    const std::uint32_t length = Be32(bytes.data() + at);
    if (length > bytes.size() - at - 12) return std::nullopt;
    const std::string_view chunk = bytes.substr(at + 4, 4 + length);  // type and data
    const std::string_view type = chunk.substr(0, 4), data = chunk.substr(4);
    at += 12 + length;
    if (!header) {  // IHDR comes first
      if (type != "IHDR" || length != 13 || Crc(chunk) != Be32(chunk.data() + chunk.size())) return std::nullopt;
      layout.width = static_cast<int>(std::min<std::uint32_t>(Be32(data.data()), kMaxSide + 1));
      layout.height = static_cast<int>(std::min<std::uint32_t>(Be32(data.data() + 4), kMaxSide + 1));
      const int depth = data[8], colour = data[9];
      layout.channels = colour == 2 ? 3 : colour == 6 ? 4 : 0;
      if (layout.width < 1 || layout.height < 1 || layout.width > kMaxSide || layout.height > kMaxSide || depth != 8 ||
          layout.channels == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return std::nullopt;
      header = true;
    } else if (type == kBandsChunk) {
      if (length != 4 || !layout.chunks.empty()) return std::nullopt;
      layout.rowsPerBand = static_cast<int>(std::min<std::uint32_t>(Be32(data.data()), kMaxSide));
    } else if (type == "IDAT") {
      layout.chunks.push_back(chunk);
    } else if (type == "IEND") {
      break;
    } else if (type == "tRNS" || type == "PLTE" || !(type[0] & 0x20)) {
      return std::nullopt;  // a transparent colour, or a critical chunk this decoder does not know
    }
  }
  if (layout.rowsPerBand < 1) return std::nullopt;
  const std::size_t bands = (static_cast<std::size_t>(layout.height) + layout.rowsPerBand - 1) / layout.rowsPerBand;
  if (layout.chunks.size() != bands) return std::nullopt;
  return layout;
}

bool Decode(const Layout& layout, std::uint32_t* argb, int pitch, int threads, bool& translucent) {
  std::vector<BandResult> results(layout.chunks.size());
  Parallel::For(results.size(), threads,
                [&](std::size_t band) { results[band] = DecodeBand(layout, band, argb, pitch); });
  translucent = false;
  for (const BandResult& r : results) {
    if (!r.ok) return false;
    translucent = translucent || r.translucent;
  }
  return true;
}

}  // namespace Engine::BandedPng
