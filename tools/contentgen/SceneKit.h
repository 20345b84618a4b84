#pragma once
// Building blocks of the level backgrounds: skies, suns, clouds, ridges of land, grass, stars,
// wooden planks and the soft vignette that gives every picture depth.
#include <functional>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Ink.h"
#include "tools/contentgen/Random.h"

namespace ContentGen {

using Curve = std::function<float(float)>;

// A vertical gradient over the whole canvas; stop positions are picture rows.
void Sky(Canvas& canvas, const GradientStops& rows);
void Sun(Canvas& canvas, Vec center, float radius, Color core, Color glow);
void Cloud(Canvas& canvas, Rng& rng, Vec center, float width, Color color);
// A rolling ridge line around `baseY` (y down) across the picture.
Curve Ridge(Rng& rng, float baseY, float amplitude, float waves);
// Fills the land below a ridge with a gradient from `top` at the ridge to `bottom` at `bottomY`.
void Land(Canvas& canvas, const Curve& ridge, float topY, float bottomY, Color top, Color bottom);
// Blades of grass scattered over an area (bigger further down).
void Grass(Canvas& canvas, Rng& rng, Box area, int count, Color dark, Color light, float length);
void Stars(Canvas& canvas, Rng& rng, Box area, int count, Color color);
void Sparkle(Canvas& canvas, Vec center, float radius, Color color);
// A round tree of the distance: trunk and a lumpy crown.
void RoundTree(Canvas& canvas, Rng& rng, Vec foot, float height, Color crown, Color trunk);
// A pine silhouette.
void PineSilhouette(Canvas& canvas, Vec foot, float height, Color color, bool snow);
// Horizontal boards between two rows, each with its own shade.
void Planks(Canvas& canvas, Rng& rng, Box area, int rows, Color wood);
// Darkens the corners.
void Vignette(Canvas& canvas, float strength);
// A window with sash bars, showing the gradient `view` and optionally curtains.
void Window(Canvas& canvas, Rng& rng, Box frame, const GradientStops& view, Color frameColor, Color curtain);

}  // namespace ContentGen
