#pragma once
// Blending a picture with its colours and alpha multiplied (a fade) onto the software renderer's
// screen, as SDL blends one, on several threads for a large picture: SDL's own blitter for this
// case works a pixel at a time on one thread.
#include <cstdint>

#include "platform/render/Mesh.h"

namespace Engine::Blending {

// Blends width x height pixels of `source` (32-bit ARGB, alpha not premultiplied) over `target`
// (32-bit ARGB), each source channel multiplied by `modulate` first.
void ModulatedOver(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width,
                   int height, Color32 modulate);

}  // namespace Engine::Blending
