#pragma once
// Colours with straight alpha, channels 0..1, and the mixes the painters use.
#include <cmath>
#include <cstdint>

#include "tools/contentgen/Geometry.h"

namespace ContentGen {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

inline Color Hex(std::uint32_t rgb, float alpha = 1.f) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}
inline Color Mix(Color x, Color y, float t) {
  return {Mixf(x.r, y.r, t), Mixf(x.g, y.g, t), Mixf(x.b, y.b, t), Mixf(x.a, y.a, t)};
}
inline Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
inline Color Lighter(Color c, float t) { return Mix(c, Color{1, 1, 1, c.a}, t); }
// Darker keeps some saturation by leaning towards a deep tone of the colour itself.
inline Color Darker(Color c, float t) {
  Color deep{c.r * c.r * 0.35f, c.g * c.g * 0.35f, c.b * c.b * 0.4f + 0.04f, c.a};
  return Mix(c, deep, t);
}
inline Color Multiply(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a}; }

// Hue (0..360), saturation and value to a colour.
inline Color Hsv(float h, float s, float v, float alpha = 1.f) {
  h = std::fmod(std::fmod(h, 360.f) + 360.f, 360.f) / 60.f;
  int i = static_cast<int>(h);
  float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

const Color White{1, 1, 1, 1};
const Color Black{0, 0, 0, 1};
const Color Clear{0, 0, 0, 0};

}  // namespace ContentGen
