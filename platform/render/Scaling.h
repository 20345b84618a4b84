#pragma once
// Scaling 32-bit pixels: bilinear, each channel on its own, sampled at the target pixels' centres
// with the edges held, as the software renderer's own linear scaler samples. Large pictures are
// scaled on several threads (plain buffers only).
#include <cstdint>

namespace Engine::Scaling {

// Scales the width x height source (rows `pitch` bytes apart) to targetWidth x targetHeight.
void Linear(const std::uint8_t* source, int pitch, int width, int height, std::uint8_t* target, int targetPitch,
            int targetWidth, int targetHeight);

}  // namespace Engine::Scaling
