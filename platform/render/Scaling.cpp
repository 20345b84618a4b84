#include "platform/render/Scaling.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Parallel.h"
#include "platform/render/PixelLoops.h"

namespace Engine::Scaling {
namespace {

// Where each target pixel samples its source along one axis: the two source pixels either side of
// the target pixel's centre and the weight (0..256) of the second, edges held at the last pixel.
struct Taps {
  std::vector<int> first, second, weight;
  // Those of the `count` target pixels from `from` on.
  Taps(int sourceSize, int targetSize, int from, int count) : first(count), second(count), weight(count) {
    const std::int64_t step = (static_cast<std::int64_t>(sourceSize) << 16) / targetSize;
    for (int i = 0; i < count; ++i) {
      const std::int64_t at = std::clamp<std::int64_t>(step * (from + i) + step / 2 - (1 << 15), 0,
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

PIXEL_LOOP void MixRows(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out, int width,
                        int weight) {
  for (int x = 0; x < width; ++x) out[x] = Mix(top[x], bottom[x], weight);
}

// Source rows scaled across, the last two kept: neighbouring target rows mostly blend the same
// two, so a picture scaled up is scaled across once per source row, not once per target row.
class AcrossRows {
 public:
  AcrossRows(const Taps& columns, int width) : _columns(columns) {
    for (auto& row : _rows) row.resize(width);
  }
  const std::uint32_t* Row(const std::uint8_t* source, int pitch, int index) {
    for (int k = 0; k < 2; ++k)
      if (_index[k] == index) return _rows[_last = k].data();
    const int k = _last = 1 - _last;  // the row the other call of this target row did not ask for
    const auto* from = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(index) * pitch);
    std::uint32_t* out = _rows[k].data();
    for (std::size_t x = 0; x < _rows[k].size(); ++x)
      out[x] = Mix(from[_columns.first[x]], from[_columns.second[x]], _columns.weight[x]);
    _index[k] = index;
    return out;
  }

 private:
  const Taps& _columns;
  std::vector<std::uint32_t> _rows[2];
  int _index[2] = {-1, -1};
  int _last = 0;
};

// Rows `part` of the scaled picture, each mixed into rowAt(band's buffer, y) and then handed to
// done(y, row).
template <class RowAt, class Done>
void Scale(const std::uint8_t* source, int pitch, int width, int height, int targetWidth, int targetHeight,
           const Part& part, RowAt&& rowAt, Done&& done) {
  if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0 || part.w <= 0 || part.h <= 0) return;
  const Taps columns(width, targetWidth, part.x, part.w), rows(height, targetHeight, part.y, part.h);
  Parallel::ForRowBands(part.h, part.w, 32, [&](int first, int end) {
    AcrossRows across(columns, part.w);
    std::vector<std::uint32_t> buffer;
    for (int y = first; y < end; ++y) {
      const std::uint32_t* top = across.Row(source, pitch, rows.first[y]);
      const std::uint32_t* bottom = across.Row(source, pitch, rows.second[y]);
      std::uint32_t* out = rowAt(buffer, y);
      MixRows(top, bottom, out, part.w, rows.weight[y]);
      done(y, out);
    }
  });
}

}  // namespace

void Linear(const std::uint8_t* source, int pitch, int width, int height, std::uint8_t* target, int targetPitch,
            int targetWidth, int targetHeight) {
  Scale(
      source, pitch, width, height, targetWidth, targetHeight, {0, 0, targetWidth, targetHeight},
      [&](std::vector<std::uint32_t>&, int y) {
        return reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(y) * targetPitch);
      },
      [](int, const std::uint32_t*) {});
}

void LinearPart(const std::uint8_t* source, int pitch, int width, int height, int targetWidth, int targetHeight,
                const Part& part, const RowSink& take) {
  Scale(
      source, pitch, width, height, targetWidth, targetHeight, part,
      [&](std::vector<std::uint32_t>& buffer, int) {
        buffer.resize(static_cast<std::size_t>(part.w));
        return buffer.data();
      },
      take);
}

}  // namespace Engine::Scaling
