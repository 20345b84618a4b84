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

// The same for one row of `width` pixels, on the caller's thread.
void ModulatedOverRow(const std::uint32_t* source, std::uint32_t* target, int width, Color32 modulate,
                      bool sourceOpaque = false);

// Blends width x height pixels all of one colour (32-bit ARGB, alpha not premultiplied) over
// `target`, as ModulatedOver blends a picture of that colour, without reading such a picture.
void ColourOver(std::uint32_t colour, std::uint8_t* target, int targetPitch, int width, int height, Color32 modulate);

// Copies width x height pixels over `target` as they are, or with `sourceOpaque` from 32-bit RGB
// with every alpha set to 255, as SDL copies them. A copy is bound by memory, not by the
// processor: two threads move it about as fast as more, for less CPU.
void Copy(const std::uint8_t* source, int sourcePitch, std::uint8_t* target, int targetPitch, int width, int height,
          bool sourceOpaque = false);

}  // namespace Engine::Blending
