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
  Taps(int sourceSize, int targetSize) : first(targetSize), second(targetSize), weight(targetSize) {
    const std::int64_t step = (static_cast<std::int64_t>(sourceSize) << 16) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
      const std::int64_t at =
          std::clamp<std::int64_t>(step * i + step / 2 - (1 << 15), 0, static_cast<std::int64_t>(sourceSize - 1) << 16);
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

}  // namespace

void Linear(const std::uint8_t* source, int pitch, int width, int height, std::uint8_t* target, int targetPitch,
            int targetWidth, int targetHeight) {
  if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
  const Taps columns(width, targetWidth), rows(height, targetHeight);
  Parallel::ForRowBands(targetHeight, targetWidth, 32, [&](int first, int end) {
    AcrossRows across(columns, targetWidth);
    for (int y = first; y < end; ++y) {
      const std::uint32_t* top = across.Row(source, pitch, rows.first[y]);
      const std::uint32_t* bottom = across.Row(source, pitch, rows.second[y]);
      auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(y) * targetPitch);
      MixRows(top, bottom, out, targetWidth, rows.weight[y]);
    }
  });
}

}  // namespace Engine::Scaling
