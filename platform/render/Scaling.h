#pragma once
// Scaling 32-bit pixels: bilinear, each channel on its own, sampled at the target pixels' centres
// with the edges held, as the software renderer's own linear scaler samples. Large pictures are
// scaled on several threads (plain buffers only).
#include <cstdint>
#include <functional>

namespace Engine::Scaling {

// Scales the width x height source (rows `pitch` bytes apart) to targetWidth x targetHeight.
void Linear(const std::uint8_t* source, int pitch, int width, int height, std::uint8_t* target, int targetPitch,
            int targetWidth, int targetHeight);

// A part of the target: columns [x, x + w) of rows [y, y + h).
struct Part {
  int x = 0, y = 0, w = 0, h = 0;
};
// Receives row `y` of a part (counted from the part's top), `pixels` its w pixels, valid during
// the call; called from several threads at once for different rows.
using RowSink = std::function<void(int y, const std::uint32_t* pixels)>;

// Scales as Linear does, but only `part` of the targetWidth x targetHeight target, handing each
// row of it to `take` instead of writing a whole target: a picture drawn at a size for one frame
// alone is scaled onto the screen where it shows.
void LinearPart(const std::uint8_t* source, int pitch, int width, int height, int targetWidth, int targetHeight,
                const Part& part, const RowSink& take);

}  // namespace Engine::Scaling
