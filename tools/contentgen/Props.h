#pragma once
// The things a player looks for: keys, cups, stars, apples, bells, umbrellas, fish and many more,
// each drawn in drawing units around the origin (about two units across) in the house style.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Ink.h"
#include "tools/contentgen/Random.h"

namespace ContentGen {

// Where a thing looks natural: on a surface, in the air, or anywhere.
enum class Placement { Ground, Air, Any };

struct PropPaint {
  Color main;
  Color accent;
  InkStyle ink;
};

struct PropKind {
  std::string name;  // one word: it becomes a part of patch names
  Box box;           // bounds of the drawing in drawing units
  Placement placement;
  std::vector<Color> palette;  // main colours to choose from
  std::vector<Color> accents;  // accent colours to choose from
  std::function<void(Canvas&, const PropPaint&)> draw;
};

const std::vector<PropKind>& Props();
const PropKind* FindProp(std::string_view name);

// Draws a thing on a fresh transparent canvas whose larger side of the unrotated drawing is
// `sizePx`, turned by `radians`. The canvas is the rotated drawing's bounds plus a margin, with
// even sides so that its centre falls on a whole pixel.
Canvas RenderProp(const PropKind& kind, float sizePx, float radians, const PropPaint& paint);
// Colours for one thing, picked from its palettes.
PropPaint PickPaint(const PropKind& kind, Rng& rng, float outlinePx);

// Sprite size helper shared with decorations: even pixel sides around a rotated box.
void SpriteFrame(Box box, float scale, float radians, float marginPx, int& width, int& height);

}  // namespace ContentGen
