#pragma once
// Decorations: the plain picture layers that stand over a level's background (bushes, pots,
// lamps, palms, corals, snowmen, ...), drawn like the props in drawing units.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Random.h"

namespace ContentGen {

struct DecorKind {
  std::string name;
  Box box;  // bounds of the drawing; its bottom edge stands on the ground
  std::function<void(Canvas&, Rng&, float outlinePx)> draw;
};

const DecorKind* FindDecor(std::string_view name);
// Draws a decoration `heightPx` tall on a fresh transparent canvas with even sides.
Canvas RenderDecor(const DecorKind& kind, float heightPx, Rng& rng);

}  // namespace ContentGen
