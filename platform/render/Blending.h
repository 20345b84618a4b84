#pragma once
// Blending a translucent picture, its colours and alpha multiplied (a fade, a tint) or not, onto
// the software renderer's screen, on several threads for a large picture and with wide vector
// instructions: SDL's own blitters work a pixel at a time on one thread. Runs of clear pixels are
// left out and runs of opaque ones not multiplied are copied. A multiplied picture blends as SDL
// blends one; one not multiplied SDL rounds differently, by 2 levels at most.
#include <cstdint>

#include "platform/render/Mesh.h"

namespace Engine::Blending {

// Blends width x height pixels of `source` (32-bit ARGB, alpha not premultiplied) over `target`
// (32-bit ARGB), each source channel multiplied by `modulate` first. `sourceOpaque`: the source
// is 32-bit RGB (an opaque picture without an alpha channel), every pixel's alpha taken as 255.
void ModulatedOver(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width,
                   int height, Color32 modulate, bool sourceOpaque = false);

// Blends a premultiplied picture (32-bit ARGB, its colours multiplied by its alpha: what blending
// pictures onto a clear one leaves) over `target`, as the pictures blended one by one would have.
void PremultipliedOver(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width,
                       int height);

}  // namespace Engine::Blending
