#pragma once
// Level backgrounds: themed scenes painted at the design size, with the areas where things to
// find may sit and the decorations that stand over the background as separate layers.
#include <functional>
#include <string>
#include <vector>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Props.h"
#include "tools/contentgen/Random.h"

namespace ContentGen {

constexpr int PictureWidth = 1668;
constexpr int PictureHeight = 2424;

// An area (picture pixels, y down) where the centres of things to find may go.
struct Zone {
  Box box;
  Placement placement;
};

// A decoration standing on the ground: its lower middle point and its height in pixels.
struct DecorSpot {
  std::string kind;
  Vec foot;
  float height;
};

struct Scene {
  Canvas base;
  std::vector<Zone> zones;
  std::vector<DecorSpot> decor;
  Color ambient = White;  // light colour that things placed in the scene take on
  float ambientAmount = 0;
};

struct Theme {
  std::string name;
  std::vector<std::string> words;       // level words, one per appearance of the theme
  std::vector<std::string> favourites;  // props that suit the scene
  std::function<Scene(Rng&, int variant)> paint;
};

const std::vector<Theme>& Themes();

}  // namespace ContentGen
