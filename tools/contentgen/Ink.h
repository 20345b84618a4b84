#pragma once
// The house drawing style shared by props, decorations and UI sprites: a dark outline, a body
// lit from the top left, a soft shade on the lower right and a glossy highlight.
#include "tools/contentgen/Canvas.h"

namespace ContentGen {

struct InkStyle {
  float outline = 3.f;        // outline width in pixels; 0 for none
  float outlineDark = 0.62f;  // how much darker than the body the outline is
  float shade = 0.32f;        // strength of the lower-right shade
  float highlight = 0.45f;    // opacity of the highlight
};

// Draws a shaded body with outline in the colour `base`.
void Body(Canvas& canvas, const Shape& shape, Color base, const InkStyle& style = {});
// Only the outline band behind a shape (drawn first so that later parts overlap it).
void Outline(Canvas& canvas, const Shape& shape, Color color, float widthPx);
// A soft round glow.
void Glow(Canvas& canvas, Vec center, float radius, Color color);
// A soft shadow of a shape.
void SoftShadow(Canvas& canvas, const Shape& shape, Color color, float softnessPx);
// Size of a shape's bounds in pixels (its smaller side).
float PixelExtent(const Canvas& canvas, const Shape& shape);

}  // namespace ContentGen
