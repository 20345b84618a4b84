/*
 * Paints a shape as stacked fills: an enlarged dark copy, the gradient body, a shade and a
 * highlight, each covering part of the one before. Widths given in pixels are converted through
 * the canvas's PixelSize, so outlines keep their width at whatever scale a shape is drawn.
 */
#include "tools/contentgen/Ink.h"

namespace ContentGen {

float PixelExtent(const Canvas& canvas, const Shape& shape) {
  return std::min(shape.bounds.Width(), shape.bounds.Height()) / canvas.PixelSize();
}

void Outline(Canvas& canvas, const Shape& shape, Color color, float widthPx) {
  if (widthPx <= 0) return;
  canvas.Fill(Grow(shape, widthPx * canvas.PixelSize()), color);
}

void Body(Canvas& canvas, const Shape& shape, Color base, const InkStyle& style) {
  const Box& b = shape.bounds;
  float w = b.Width(), h = b.Height();
  float extent = PixelExtent(canvas, shape);
  Outline(canvas, shape, Darker(base, style.outlineDark), style.outline);
  canvas.Fill(shape, Linear({b.x0, b.y0}, {b.x0 + w * 0.25f, b.y1},
                            {{0.f, Lighter(base, 0.22f)}, {0.55f, base}, {1.f, Darker(base, 0.18f)}}));
  if (style.shade > 0) {
    // Taking away a copy shifted up and left leaves a crescent at the lower right; a shape 100
    // units wide and high loses a copy moved 9 left and 11 up.
    Shape crescent = shape - Moved(shape, {-w * 0.09f, -h * 0.11f});
    canvas.Fill(crescent, WithAlpha(Darker(base, 0.5f), style.shade), std::max(1.f, extent * 0.08f));
  }
  // Shapes of 6 pixels or less go without a highlight.
  if (style.highlight > 0 && extent > 6) {
    Shape spot =
        Grow(shape, -std::min(w, h) * 0.1f) & Ellipse({b.x0 + w * 0.34f, b.y0 + h * 0.27f}, {w * 0.24f, h * 0.15f});
    canvas.Fill(spot, WithAlpha(White, style.highlight), std::max(1.f, extent * 0.07f));
  }
}

void Glow(Canvas& canvas, Vec center, float radius, Color color) {
  canvas.Fill(
      Circle(center, radius),
      Radial(center, radius, {{0.f, color}, {0.45f, WithAlpha(color, color.a * 0.35f)}, {1.f, WithAlpha(color, 0)}}));
}

void SoftShadow(Canvas& canvas, const Shape& shape, Color color, float softnessPx) {
  canvas.Fill(shape, color, softnessPx);
}

}  // namespace ContentGen
