/*
 * Paints the reusable parts of a scene straight onto the caller's canvas, in picture pixels with y
 * down. Later fills cover earlier ones, so a scene is built from the far background to the near
 * things, with the vignette last. The random parts draw from the caller's `Rng`, so adding or
 * removing a draw shifts the values that everything painted afterwards gets. `Ridge` paints
 * nothing itself: it returns a curve that `Land` fills below.
 */
#include "tools/contentgen/SceneKit.h"

#include "tools/contentgen/Scenes.h"

namespace ContentGen {

// Copies the stops and turns their rows into fractions of the picture height for the gradient: row
// 1212 of 2424 becomes 0.5.
void Sky(Canvas& canvas, const GradientStops& rows) {
  GradientStops stops = rows;
  for (auto& stop : stops) stop.first /= PictureHeight;
  canvas.Cover(Linear({0, 0}, {0, static_cast<float>(PictureHeight)}, stops));
}

void Sun(Canvas& canvas, Vec center, float radius, Color core, Color glow) {
  Glow(canvas, center, radius * 4.5f, WithAlpha(glow, 0.45f));
  Glow(canvas, center, radius * 1.8f, WithAlpha(glow, 0.6f));
  canvas.Fill(Circle(center, radius), Radial(center, radius, {{0.f, Lighter(core, 0.5f)}, {1.f, core}}));
}

void Cloud(Canvas& canvas, Rng& rng, Vec center, float width, Color color) {
  float h = width * 0.28f;
  Shape cloud =
      RoundRect({center.x - width / 2, center.y - h * 0.35f, center.x + width / 2, center.y + h * 0.35f}, h * 0.35f);
  int puffs = rng.Int(3, 5);
  for (int i = 0; i < puffs; ++i) {
    float t = (i + 0.5f) / puffs;
    // Puffs near the middle come out bigger: with 4 puffs t is 0.125, 0.375, 0.625 and 0.875, so
    // the last factor is 0.625, 0.875, 0.875 and 0.625.
    float r = h * rng.Range(0.45f, 0.8f) * (1 - std::fabs(t - 0.5f));
    cloud = cloud | Circle({center.x - width / 2 + width * t, center.y - h * 0.1f - r * 0.5f}, r + h * 0.15f);
  }
  // The puffs are joined into one shape before filling, so this translucent shadow keeps an even
  // tone where they overlap.
  canvas.Fill(Moved(cloud, {width * 0.02f, h * 0.12f}), WithAlpha(Darker(color, 0.25f), 0.35f), 6);
  canvas.Fill(
      cloud,
      Linear({0, center.y - h}, Lighter(color, 0.3f), {0, center.y + h * 0.4f}, Mix(color, Hex(0xC9D8EC), 0.35f)), 2);
}

// Sums three sine waves with random phases. Their weights add up to 1, so the line stays within
// `amplitude` of `baseY`. `waves` counts the periods of the main wave across the picture. The
// curve captures its values by copy because it outlives this call.
Curve Ridge(Rng& rng, float baseY, float amplitude, float waves) {
  float p1 = rng.Range(0, 6.3f), p2 = rng.Range(0, 6.3f), p3 = rng.Range(0, 6.3f);
  float k = waves * 2 * Pi / PictureWidth;
  return [=](float x) {
    return baseY + amplitude * (0.6f * std::sin(x * k + p1) + 0.3f * std::sin(x * k * 2.3f + p2) +
                                0.1f * std::sin(x * k * 5.1f + p3));
  };
}

void Land(Canvas& canvas, const Curve& ridge, float topY, float bottomY, Color top, Color bottom) {
  canvas.Fill(Below(ridge, {-10, topY - 10, PictureWidth + 10.f, PictureHeight + 10.f}),
              Linear({0, topY}, top, {0, bottomY}, bottom));
}

void Grass(Canvas& canvas, Rng& rng, Box area, int count, Color dark, Color light, float length) {
  for (int i = 0; i < count; ++i) {
    Vec foot{rng.Range(area.x0, area.x1), rng.Range(area.y0, area.y1)};
    // Runs from 0 at the top of the area to 1 at the bottom, so a `length` of 40 gives about 20 at
    // the top and 60 at the bottom before the random factor. The maximum avoids dividing by zero
    // for a flat area.
    float depth = (foot.y - area.y0) / std::max(1.f, area.Height());
    float len = length * (0.5f + depth) * rng.Range(0.7f, 1.3f);
    float lean = rng.Range(-0.5f, 0.5f);
    Vec tip = foot + Vec{lean * len * 0.6f, -len};
    Color c = Mix(dark, light, rng.Unit());
    float w = len * 0.09f + 1;
    canvas.Fill(Polygon({foot + Vec{-w, 0}, tip, foot + Vec{w, 0}}), c);
  }
}

void Sparkle(Canvas& canvas, Vec center, float radius, Color color) {
  Glow(canvas, center, radius * 1.6f, WithAlpha(color, 0.4f));
  canvas.Fill(Star(center, 4, radius, radius * 0.22f, 0), color);
}

void Stars(Canvas& canvas, Rng& rng, Box area, int count, Color color) {
  for (int i = 0; i < count; ++i) {
    Vec at{rng.Range(area.x0, area.x1), rng.Range(area.y0, area.y1)};
    float r = rng.Range(1.2f, 3.6f);
    canvas.Fill(Circle(at, r), WithAlpha(color, rng.Range(0.45f, 1.f)));
    if (rng.Chance(0.06f)) Sparkle(canvas, at, r * 5, color);
  }
}

void RoundTree(Canvas& canvas, Rng& rng, Vec foot, float height, Color crown, Color trunk) {
  InkStyle ink;
  ink.outline = std::max(1.5f, height * 0.012f);
  Body(canvas, RoundRect({foot.x - height * 0.05f, foot.y - height * 0.5f, foot.x + height * 0.05f, foot.y}, 2), trunk,
       ink);
  float r = height * 0.3f;
  // The crown's centre sits at 0.62 of the height. A lump reaches at most 0.55r + 0.7r = 0.375 of
  // the height beyond it, so the crown tops out at 0.995 of `height`, and it hides the trunk's
  // upper end because it is painted later.
  Vec c = foot + Vec{0, -height * 0.62f};
  Shape blob = Circle(c, r);
  for (int i = 0; i < 5; ++i)
    blob = blob | Circle(c + Polar(rng.Range(0, 2 * Pi), r * 0.55f), r * rng.Range(0.5f, 0.7f));
  Body(canvas, blob, crown, ink);
}

void PineSilhouette(Canvas& canvas, Vec foot, float height, Color color, bool snow) {
  float w = height * 0.36f;
  canvas.Fill(RoundRect({foot.x - w * 0.1f, foot.y - height * 0.2f, foot.x + w * 0.1f, foot.y}), Darker(color, 0.3f));
  for (int i = 0; i < 3; ++i) {
    // For a height of 100 the tiers span 100 to 45, 76 to 25 and 52 to 5 above the foot. They
    // overlap, and each lower, wider one is painted over the one above.
    float top = foot.y - height + i * height * 0.24f, bottom = foot.y - height * 0.45f + i * height * 0.2f;
    float half = w * (0.6f + i * 0.25f);
    Shape tier = Polygon({{foot.x, top}, {foot.x + half, bottom}, {foot.x - half, bottom}});
    canvas.Fill(tier, color);
    // The cap is cut to the tier: at 45% of the way down the tier is 0.45 of `half` wide on each
    // side and the cap 0.5, so snow reaches both slopes.
    if (snow)
      canvas.Fill(tier & Polygon({{foot.x, top - 2},
                                  {foot.x + half * 0.5f, top + (bottom - top) * 0.45f},
                                  {foot.x - half * 0.5f, top + (bottom - top) * 0.45f}}),
                  Hex(0xF2F7FC));
  }
}

// Splits the height by the weights 1, 1.25, 1.5 and so on. Eight rows over 824 pixels have a total
// weight of 15, so the first is about 55 high and the last about 151. Boards are not clipped at
// the sides, so the area should span the full picture width.
void Planks(Canvas& canvas, Rng& rng, Box area, int rows, Color wood) {
  float y = area.y0;
  // Rows grow towards the viewer.
  float total = 0;
  for (int i = 0; i < rows; ++i) total += 1 + i * 0.25f;
  for (int i = 0; i < rows; ++i) {
    float h = area.Height() * (1 + i * 0.25f) / total;
    // Each row starts up to 300 pixels left of the area, which keeps the joints of neighbouring
    // rows from lining up.
    float x = area.x0 - rng.Range(0, 300);
    while (x < area.x1) {
      float w = rng.Range(380, 620);
      Color c = Mix(wood, rng.Chance(0.5f) ? Lighter(wood, 0.2f) : Darker(wood, 0.15f), rng.Range(0, 0.6f));
      canvas.Fill(RoundRect({x + 2, y + 2, x + w - 2, y + h - 2}, 3), Linear({0, y}, Lighter(c, 0.08f), {0, y + h}, c));
      for (int k = 0; k < 3; ++k) {
        float gy = y + h * rng.Range(0.2f, 0.8f);
        canvas.Fill(Segment({x + w * rng.Range(0.05f, 0.4f), gy},
                            {x + w * rng.Range(0.6f, 0.95f), gy + rng.Range(-3, 3)}, 1.2f),
                    WithAlpha(Darker(c, 0.3f), 0.35f));
      }
      x += w;
    }
    canvas.Fill(RoundRect({area.x0, y + h - 3, area.x1, y + h + 1}), WithAlpha(Darker(wood, 0.6f), 0.6f));
    y += h;
  }
}

void Vignette(Canvas& canvas, float strength) {
  Vec c{PictureWidth / 2.f, PictureHeight / 2.f};
  // Half the diagonal, about 1471 pixels, so full strength falls exactly on the corners. The clear
  // part ends at 62%, about 912, which leaves the middle of the left and right sides (834 away)
  // untouched.
  float r = Length(c);
  canvas.Cover(Radial(
      c, r, {{0.f, WithAlpha(Black, 0)}, {0.62f, WithAlpha(Black, 0)}, {1.f, WithAlpha(Hex(0x1A1030), strength)}}));
}

// Paints from back to front: frame, view, clouds, hill, shine, bars, sill, then curtains and rod.
// Unlike in `Sky`, the stops of `view` are already fractions from 0 to 1. The glass must be more
// than 120 wide and 150 high, or the ranges for the clouds turn round.
void Window(Canvas& canvas, Rng& rng, Box frame, const GradientStops& view, Color frameColor, Color curtain) {
  InkStyle ink;
  ink.outline = 4;
  Body(canvas, RoundRect(frame.Grown(34), 10), frameColor, ink);
  Box glass = frame;
  canvas.Fill(RoundRect(glass, 4), Linear({0, glass.y0}, {0, glass.y1}, view));
  for (int i = 0; i < 2; ++i) {
    Vec at{rng.Range(glass.x0 + 60, glass.x1 - 60), rng.Range(glass.y0 + 60, glass.y0 + glass.Height() * 0.4f)};
    Shape puff = Circle(at, 36) | Circle(at + Vec{44, 8}, 28) | Circle(at + Vec{-42, 10}, 26);
    canvas.Fill(RoundRect(glass, 4) & puff, WithAlpha(White, 0.85f), 2);
  }
  canvas.Fill(RoundRect(glass, 4) & Below([&](float x) { return glass.y1 - 90 - 30 * std::sin(x * 0.01f); }, glass),
              Hex(0x7DBB6E));
  canvas.Fill(RoundRect(glass, 4) & Polygon({{glass.x0, glass.y0 + 60},
                                             {glass.x0 + 80, glass.y0},
                                             {glass.x0 + 200, glass.y0},
                                             {glass.x0, glass.y0 + 240}}),
              WithAlpha(White, 0.18f));
  float mx = glass.Center().x, my = glass.y0 + glass.Height() * 0.45f;
  canvas.Fill(RoundRect({mx - 9, glass.y0, mx + 9, glass.y1}), frameColor);
  canvas.Fill(RoundRect({glass.x0, my - 9, glass.x1, my + 9}), frameColor);
  Body(canvas, RoundRect({frame.x0 - 60, frame.y1 + 30, frame.x1 + 60, frame.y1 + 62}, 6), frameColor, ink);
  // A fully transparent curtain colour means a bare window, without drapes or rod.
  if (curtain.a <= 0) return;
  for (float side : {-1.f, 1.f}) {
    // `side` mirrors one outline for both drapes. For a frame starting at x 220 the left drape
    // spans 150 to 310 at the top and narrows to 120 to 160 at the bottom.
    float edge = side < 0 ? frame.x0 - 70 : frame.x1 + 70;
    float inner = side < 0 ? frame.x0 + 90 : frame.x1 - 90;
    Shape drape = Polygon({{edge, frame.y0 - 80},
                           {inner, frame.y0 - 80},
                           {inner - side * 20, frame.y0 + frame.Height() * 0.55f},
                           {edge + side * 30, frame.y1 + 120},
                           {edge - side * 10, frame.y1 + 120}});
    Body(canvas, drape, curtain, ink);
    for (int k = 1; k < 4; ++k) {
      float x = Mixf(edge, inner, k / 4.f);
      canvas.Fill(drape & Segment({x, frame.y0 - 80}, {Mixf(edge, inner, k / 5.f), frame.y1 + 120}, 5),
                  WithAlpha(Darker(curtain, 0.3f), 0.5f), 8);
    }
  }
  // Painted last so the rod covers the drapes' upper edges, which start 10 pixels above its lower
  // side.
  Body(canvas, RoundRect({frame.x0 - 110, frame.y0 - 110, frame.x1 + 110, frame.y0 - 70}, 18), Hex(0x8A6A4A), ink);
}

}  // namespace ContentGen
