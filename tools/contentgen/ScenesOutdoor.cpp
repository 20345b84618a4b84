/*
 * Paints outdoor backgrounds and records with each one the zones where things may be placed and a
 * list of decor. The painters work on the canvas in `s.base` from the far sky to the near ground;
 * later fills cover earlier ones, so the order of statements is the order of depth. Ridge curves
 * are kept in variables and asked again for heights, so that trees and houses stand on the same
 * line as the land. Random choices come from the caller's Rng, so one draw added or removed shifts
 * those after it.
 */
#include "tools/contentgen/SceneKit.h"
#include "tools/contentgen/ScenePainters.h"

namespace ContentGen {

namespace {

constexpr float W = PictureWidth, H = PictureHeight;

Scene NewScene() { return Scene{Canvas(PictureWidth, PictureHeight, White), {}, {}, White, 0}; }

// The usual zones: the sky above `skyBottom` and the ground from `groundTop` down.
void SkyAndGround(Scene& s, float skyBottom, float groundTop) {
  // Boxes are left, top, right, bottom, so `skyBottom` must be over 190 and `groundTop` under H -
  // 120 for the zones to have any height.
  s.zones.push_back({{100, 190, W - 100, skyBottom}, Placement::Air});
  s.zones.push_back({{100, groundTop, W - 100, H - 120}, Placement::Ground});
}

void Clouds(Canvas& c, Rng& rng, int count, float top, float bottom, Color color) {
  for (int i = 0; i < count; ++i)
    Cloud(c, rng, {rng.Range(80, W - 80), rng.Range(top, bottom)}, rng.Range(260, 480), color);
}

// Scatters flowers that grow towards the bottom of the area, which is its near side: the size
// factor runs from 0.6 at the top edge to 1.6 at the bottom, so a base radius of 10 becomes 6 or
// 16. The divisor is at least 1, which covers an area without height.
void Flowers(Canvas& c, Rng& rng, Box area, int count) {
  for (int i = 0; i < count; ++i) {
    Vec at{rng.Range(area.x0, area.x1), rng.Range(area.y0, area.y1)};
    float r = rng.Range(7, 13) * (0.6f + (at.y - area.y0) / std::max(1.f, area.Height()));
    Color petal = Hsv(rng.Pick(std::vector<float>{0, 40, 300, 330, 200, 55}), rng.Range(0.3f, 0.7f), 1);
    c.Fill(Segment(at, at + Vec{0, r * 2.2f}, r * 0.18f), Hex(0x3F8A3A));
    // Five petals a fifth of a turn apart (1.2566 is 2 * Pi / 5). They reach inwards to 0.7r -
    // 0.55r = 0.15r, so the centre disc of 0.4r closes the hole.
    for (int k = 0; k < 5; ++k) c.Fill(Circle(at + Polar(k * 1.2566f, r * 0.7f), r * 0.55f), petal);
    c.Fill(Circle(at, r * 0.4f), Hex(0xF7C948));
  }
}

// Draws the two rails in pieces that stop at the gap, then the pickets over them. From 1120 to
// 1340 the rails lie at 1186 and 1285.
void Fence(Canvas& c, float top, float bottom, float gapFrom, float gapTo, Color paint) {
  InkStyle ink;
  ink.outline = 3;
  ink.highlight = 0;
  float rail1 = top + (bottom - top) * 0.3f, rail2 = top + (bottom - top) * 0.75f;
  for (float y : {rail1, rail2}) {
    Body(c, RoundRect({0, y - 12, gapFrom, y + 12}, 4), Darker(paint, 0.12f), ink);
    Body(c, RoundRect({gapTo, y - 12, W, y + 12}, 4), Darker(paint, 0.12f), ink);
  }
  for (float x = 20; x < W; x += 74) {
    // Leaves out a picket if part of its width of 48 falls inside the gap. With a gap from 710 to
    // 890, those at 760, 834 and 908 go, while 686 stays because its right edge only touches 710.
    if (x + 24 > gapFrom && x - 24 < gapTo) continue;
    Shape picket = Polygon({{x - 24, bottom}, {x - 24, top + 30}, {x, top}, {x + 24, top + 30}, {x + 24, bottom}});
    Body(c, picket, paint, ink);
  }
}

// A bird is two curved strokes that meet at `at`. As y grows downwards, the minus signs lift the
// wings: halfway along, a wing is 0.35s above the meeting point.
void Seagulls(Canvas& c, Rng& rng, int count, Box area) {
  for (int i = 0; i < count; ++i) {
    Vec at{rng.Range(area.x0, area.x1), rng.Range(area.y0, area.y1)};
    float s = rng.Range(16, 30);
    c.Fill(Polyline(QuadraticPoints(at + Vec{-s, -s * 0.2f}, at + Vec{-s * 0.5f, -s * 0.6f}, at, 6), 2.6f),
           Hex(0x3A4A5A));
    c.Fill(Polyline(QuadraticPoints(at, at + Vec{s * 0.5f, -s * 0.6f}, at + Vec{s, -s * 0.2f}, 6), 2.6f),
           Hex(0x3A4A5A));
  }
}

void Waves(Canvas& c, Rng& rng, Box area, int count, Color color) {
  for (int i = 0; i < count; ++i) {
    // `depth` is 0 at the far, top side of the area and 1 at the near side. With it the length
    // grows from 40 to 180 and the opacity from 0.35 to 0.75. The area needs a height, as it is
    // the divisor.
    float y = rng.Range(area.y0, area.y1), depth = (y - area.y0) / area.Height();
    float x = rng.Range(area.x0, area.x1), len = 40 + 140 * depth;
    std::vector<Vec> line;
    for (int k = 0; k <= 8; ++k) line.push_back({x + len * k / 8, y + 3 * std::sin(k * 0.9f)});
    c.Fill(Polyline(line, 1.2f + 2.5f * depth), WithAlpha(color, 0.35f + 0.4f * depth));
  }
}

void Bubbles(Canvas& c, Rng& rng, Box area, int count) {
  for (int i = 0; i < count; ++i) {
    Vec at{rng.Range(area.x0, area.x1), rng.Range(area.y0, area.y1)};
    float r = rng.Range(5, 20);
    c.Fill(Circle(at, r), WithAlpha(Hex(0xBFEFFF), 0.18f));
    c.Fill(Stroke(Circle(at, r), 2.2f), WithAlpha(White, 0.55f));
    c.Fill(Circle(at + Vec{-r * 0.35f, -r * 0.35f}, r * 0.25f), WithAlpha(White, 0.75f));
  }
}

void LightRays(Canvas& c, Rng& rng, Vec origin, int count, Color color) {
  for (int i = 0; i < count; ++i) {
    // Pi / 2 points straight down because y grows downwards. The rays are longer than the picture
    // is high because the callers put their origin above its top edge.
    float a = Pi / 2 + rng.Range(-0.55f, 0.55f), spread = rng.Range(0.03f, 0.07f);
    c.Fill(Polygon({origin, origin + Polar(a - spread, H * 1.2f), origin + Polar(a + spread, H * 1.2f)}), color, 60);
  }
}

// `foot` is the middle of the base line. At a size of 100 the walls are 100 wide and 70 high and
// the roof spans 66 to 115 above the foot, so it overlaps the walls by 4 and leaves no gap.
void House(Canvas& c, Vec foot, float size, Color wall, Color roof, Color window, bool glow) {
  InkStyle ink;
  ink.outline = 2.5f;
  ink.highlight = 0;
  Body(c, RoundRect({foot.x - size * 0.5f, foot.y - size * 0.7f, foot.x + size * 0.5f, foot.y}, 2), wall, ink);
  Body(c,
       Polygon({{foot.x - size * 0.64f, foot.y - size * 0.66f},
                {foot.x, foot.y - size * 1.15f},
                {foot.x + size * 0.64f, foot.y - size * 0.66f}}),
       roof, ink);
  for (float dx : {-0.25f, 0.25f}) {
    Vec w{foot.x + dx * size, foot.y - size * 0.42f};
    if (glow) Glow(c, w, size * 0.3f, WithAlpha(window, 0.5f));
    c.Fill(RoundRect(BoxAround(w, {size * 0.1f, size * 0.12f}), 2), window);
  }
}

}  // namespace

Scene PaintGarden(Rng& rng, int variant) {
  Scene s = NewScene();
  Canvas& c = s.base;
  // Variants 1, 4 and 7 are evenings; 0, 2 and 3 are not.
  bool evening = variant % 3 == 1;
  if (evening) {
    Sky(c, {{0, Hex(0x5A6BC4)}, {700, Hex(0xE99AA8)}, {1200, Hex(0xFFD49A)}});
    Sun(c, {rng.Range(1100, 1450), 900}, 120, Hex(0xFFB347), Hex(0xFFC98A));
    s.ambient = Hex(0xFFD8B8);
    s.ambientAmount = 0.25f;
  } else {
    Sky(c, {{0, Hex(0x6FBEF0)}, {900, Hex(0xCDEBFA)}, {1250, Hex(0xF2FAFF)}});
    Sun(c, {rng.Range(1150, 1450), 330}, 95, Hex(0xFFE27A), Hex(0xFFF5C8));
  }
  Clouds(c, rng, 5, 180, 760, evening ? Hex(0xFFE0E6) : White);
  // The curve is kept for the trees, which ask it for their ground height. The extra 30 sets their
  // feet under the ridge line, so they don't float on a slope.
  Curve far = Ridge(rng, 1020, 50, 1.5f);
  Land(c, far, 950, 1300, Hex(0xA6D3A8), Hex(0x8CC38E));
  for (int i = 0; i < 9; ++i) {
    float x = rng.Range(0, W);
    RoundTree(c, rng, {x, far(x) + 30}, rng.Range(110, 180), Hsv(rng.Range(95, 135), 0.45f, 0.62f), Hex(0x7A5A44));
  }
  Curve near = Ridge(rng, 1180, 30, 1.1f);
  Land(c, near, 1130, 1400, Hex(0x93CC72), Hex(0x7DBB62));
  // Shared by the fence, which leaves 90 free on both sides of it, and by the stepping stones,
  // which end there.
  float gate = rng.Range(500, 1150);
  Fence(c, 1120, 1340, gate - 90, gate + 90, Hex(0xF6EEE2));
  // This edge waves between 1322 and 1338, above the pickets' feet at 1340, so the lawn painted
  // here hides where the fence ends.
  Land(
      c, [](float x) { return 1330 + 8 * std::sin(x * 0.004f); }, 1320, H, Hex(0x8FD06C), Hex(0x4C9A46));
  Flowers(c, rng, {20, 1330, W - 20, 1420}, 70);
  InkStyle ink;
  ink.outline = 3;
  for (int i = 0; i < 13; ++i) {
    // `t` runs from 0 at the nearest stone to 1 at the gate. The power of 0.8 spreads the near
    // stones: the first step covers about 14 percent of the climb, the last about 7. Weighting x
    // by t * t lets the path sway at first and still arrive at the gate.
    float t = i / 12.f;
    float y = Mixf(H - 60, 1380, std::pow(t, 0.8f));
    float x = Mixf(W / 2 + 180 * std::sin(1.3f + t * 3), gate, t * t);
    float w = Mixf(130, 45, t);
    Body(c, Ellipse({x + rng.Range(-15, 15), y}, {w, w * 0.42f}), Mix(Hex(0xC8BBA8), Hex(0xA8A29A), rng.Unit()), ink);
  }
  Grass(c, rng, {0, 1400, W, H}, 1100, Hex(0x3E8A3A), Hex(0x9AD874), 30);
  Flowers(c, rng, {40, 1500, W - 40, H - 80}, 40);
  Vignette(c, 0.35f);
  SkyAndGround(s, 880, 1480);
  s.decor = {{"bush", {rng.Range(120, 300), 1440}, rng.Range(260, 330)},
             {"bush", {rng.Range(1350, 1550), 1450}, rng.Range(240, 320)},
             {"birdhouse", {rng.Range(250, 600), 1560}, 470},
             {"flowerpot", {rng.Range(1000, 1450), rng.Range(1950, 2200)}, 330},
             {"rock", {rng.Range(200, 700), rng.Range(2100, 2300)}, 150}};
  return s;
}

Scene PaintBeach(Rng& rng, int variant) {
  Scene s = NewScene();
  Canvas& c = s.base;
  bool evening = variant % 3 == 2;
  float horizon = 1060;
  if (evening) {
    Sky(c, {{0, Hex(0x4B5FB5)}, {700, Hex(0xF29C8F)}, {horizon, Hex(0xFFD59A)}});
    Sun(c, {rng.Range(400, 1200), horizon - 60}, 110, Hex(0xFF9A4A), Hex(0xFFC07A));
    s.ambient = Hex(0xFFD6BE);
    s.ambientAmount = 0.22f;
  } else {
    Sky(c, {{0, Hex(0x4DAEEA)}, {800, Hex(0xAEDFF7)}, {horizon, Hex(0xFFF3DC)}});
    Sun(c, {rng.Range(200, 600), 300}, 90, Hex(0xFFE884), Hex(0xFFF6CC));
  }
  Clouds(c, rng, 3, 200, 700, evening ? Hex(0xFFD8D0) : White);
  Seagulls(c, rng, 5, {150, 250, W - 150, 800});
  float island = rng.Range(200, 1400);
  // The ellipse is centred 10 below the horizon and cut off there, so 40 of its 50 units of height
  // show.
  c.Fill(Ellipse({island, horizon + 10}, {180, 50}) & RoundRect({0, 0, W, horizon}), Hex(0x5E8F7A));
  // The lambda captures nothing, so it repeats `horizon` as a literal; the two must change
  // together.
  c.Fill(Below([](float) { return 1060.f; }, {0, horizon, W, H}),
         Linear({0, horizon}, evening ? Hex(0x3B5A9A) : Hex(0x1C76BE), {0, 1540}, Hex(0x40CBD6)));
  Waves(c, rng, {0, horizon + 10, W, 1500}, 140, White);
  for (int i = 0; i < 30; ++i)
    Sparkle(c, {rng.Range(0, W), rng.Range(horizon + 20, 1400)}, rng.Range(5, 11), WithAlpha(White, 0.8f));
  Curve shore = Ridge(rng, 1545, 18, 2.5f);
  // Foam, wet sand and dry sand are layers from one curve. Where the shore is at 1545, they start
  // at 1521, 1545 and 1615, which leaves a band of 24 and one of 70 in view. Foam painted after
  // the sand would cover it.
  c.Fill(Below([&](float x) { return shore(x) - 24; }, {0, 1480, W, H}), WithAlpha(White, 0.9f), 3);
  Land(c, shore, 1500, 1700, Hex(0xD9B98A), Hex(0xF2D9A4));
  Land(
      c, [&](float x) { return shore(x) + 70; }, 1560, H, Hex(0xF6E0AC), Hex(0xE4BC7A));
  for (int i = 0; i < 60; ++i) {
    float y = rng.Range(1700, H - 40), x = rng.Range(0, W), len = rng.Range(60, 180);
    c.Fill(Polyline(QuadraticPoints({x, y}, {x + len / 2, y - 12}, {x + len, y}, 8), 2),
           WithAlpha(Hex(0xC9A064), 0.35f));
  }
  for (int i = 0; i < 40; ++i)
    c.Fill(Ellipse({rng.Range(0, W), rng.Range(1650, H)}, {rng.Range(4, 9), rng.Range(3, 6)}), Hex(0xB89A70));
  float tx = rng.Range(250, 900), ty = rng.Range(1950, 2150);
  Shape towel = Polygon({{tx, ty}, {tx + 520, ty - 40}, {tx + 600, ty + 200}, {tx + 40, ty + 250}});
  InkStyle ink;
  ink.outline = 3;
  Body(c, towel, Hex(0xF25F5C), ink);
  // Stripes 1, 3 and 5 reach past the towel and are cut to it by the intersection. They are 95
  // wide at the top and 105 at the bottom, following the towel as it widens from 520 to 560.
  for (int k = 1; k < 6; k += 2)
    c.Fill(towel & Polygon({{tx + k * 95.f, ty - 60},
                            {tx + k * 95.f + 95, ty - 60},
                            {tx + k * 105.f + 140, ty + 300},
                            {tx + k * 105.f + 35, ty + 300}}),
           Hex(0xFFF3E0));
  Vignette(c, 0.3f);
  SkyAndGround(s, 860, 1680);
  s.zones.push_back({{120, horizon + 80, W - 120, 1440}, Placement::Any});
  // One toss decides both sides: the rock goes opposite the palm.
  bool palmLeft = rng.Chance(0.5f);
  s.decor = {{"palm", {palmLeft ? 260.f : W - 620, 1760}, 1250},
             {"sandcastle", {rng.Range(900, 1400), rng.Range(2150, 2300)}, 340},
             {"rock", {palmLeft ? W - 260 : 300.f, 1700}, 170}};
  return s;
}

Scene PaintNight(Rng& rng, int variant) {
  Scene s = NewScene();
  Canvas& c = s.base;
  Sky(c, {{0, Hex(0x0E1440)}, {700, Hex(0x26306E)}, {1300, Hex(0x5B4C94)}, {1500, Hex(0x8A6AA8)}});
  // The ellipse is built round the origin and then turned and moved, so it tilts about its own
  // middle. The variant changes only this tilt: -0.6 when it is even, -0.3 for 1, 3 and so on.
  c.Fill(Transformed(Ellipse({}, {1400, 170}), PlaceAt({W / 2, 700}, 1, -0.6f + 0.3f * (variant % 2))),
         WithAlpha(White, 0.07f), 220);
  Stars(c, rng, {0, 0, W, 1450}, 340, Hex(0xFFF8E6));
  Vec moon{rng.Range(300, 1350), rng.Range(300, 520)};
  Glow(c, moon, 520, Hex(0xFFF3C4, 0.25f));
  c.Fill(Circle(moon, 125), Radial(moon + Vec{-30, -30}, 160, {{0.f, Hex(0xFFFBE6)}, {1.f, Hex(0xF2DFA0)}}));
  for (Vec cr : {Vec{-40, 20}, Vec{35, -30}, Vec{20, 50}})
    c.Fill(Circle(moon + cr, 18), WithAlpha(Hex(0xD9C68A), 0.6f));
  Curve far = Ridge(rng, 1360, 60, 1.2f);
  Land(c, far, 1290, 1700, Hex(0x2E3678), Hex(0x262D66));
  for (int i = 0; i < 6; ++i) {
    // Even steps from 140 to W - 140 with a shift of up to 60 keep the houses spread out, where a
    // free random x could heap them up.
    float x = 140 + i * (W - 280) / 5 + rng.Range(-60, 60);
    House(c, {x, far(x) + 20}, rng.Range(90, 130), Hex(0x2A2F62), Hex(0x3B2F5E), Hex(0xFFD86B), true);
  }
  Curve mid = Ridge(rng, 1580, 45, 0.9f);
  Land(c, mid, 1530, 1900, Hex(0x1F2A5A), Hex(0x18204A));
  for (int i = 0; i < 12; ++i) {
    float x = rng.Range(0, W);
    PineSilhouette(c, {x, mid(x) + 20}, rng.Range(150, 260), Hex(0x131A3C), false);
  }
  Land(c, Ridge(rng, 1760, 25, 1.3f), 1730, H, Hex(0x1D3B4A), Hex(0x0F1E2C));
  Grass(c, rng, {0, 1760, W, H}, 650, Hex(0x0E2A30), Hex(0x2F5E5E), 32);
  for (int i = 0; i < 50; ++i) {
    Vec at{rng.Range(0, W), rng.Range(1800, H - 40)};
    c.Fill(Circle(at, rng.Range(4, 8)), WithAlpha(Hex(0xDCE6FF), 0.8f));
  }
  for (int i = 0; i < 28; ++i) {
    Vec at{rng.Range(60, W - 60), rng.Range(1450, H - 100)};
    Glow(c, at, rng.Range(18, 34), Hex(0xF4FF9A, 0.7f));
    c.Fill(Circle(at, 3.5f), Hex(0xFBFFD0));
  }
  Vignette(c, 0.45f);
  s.ambient = Hex(0xA9B6F0);
  s.ambientAmount = 0.32f;
  SkyAndGround(s, 1200, 1850);
  s.decor = {{"lantern", {rng.Range(250, 600), rng.Range(1950, 2050)}, 720},
             {"pine", {rng.Range(1250, 1500), 1900}, 820},
             {"bush", {rng.Range(700, 1100), rng.Range(2200, 2330)}, 260}};
  return s;
}

Scene PaintForest(Rng& rng, int variant) {
  Scene s = NewScene();
  Canvas& c = s.base;
  bool autumn = variant % 3 == 2;
  Color canopy = autumn ? Hex(0xD9913F) : Hex(0x6BA35A);
  Sky(c, {{0, autumn ? Hex(0xF4E3C0) : Hex(0xDDEFD0)},
          {1200, autumn ? Hex(0xE2C08A) : Hex(0xAED6A0)},
          {H, Hex(0x6FA566)}});
  LightRays(c, rng, {W * 0.8f, -200}, 6, Hex(0xFFF6C8, 0.16f));
  // Layer 0 is the far one, with thinner trunks and crowns mixed half and half with a pale green.
  // It has to come first so that layer 1 stands in front of it.
  for (int layer = 0; layer < 2; ++layer) {
    int trunks = layer == 0 ? 10 : 6;
    for (int i = 0; i < trunks; ++i) {
      float x = rng.Range(0, W), w = layer == 0 ? rng.Range(40, 70) : rng.Range(90, 140);
      Color bark = layer == 0 ? Hex(0xAFC4A4) : Hex(0x8A7A60);
      float bottom = layer == 0 ? 1500 : 1620;
      c.Fill(RoundRect({x - w / 2, -20, x + w / 2, bottom}, 8),
             Linear({x - w / 2, 0}, Lighter(bark, 0.15f), {x + w / 2, 0}, Darker(bark, 0.15f)));
      Color crown = layer == 0 ? Mix(canopy, Hex(0xC9E2BC), 0.5f) : canopy;
      for (int k = 0; k < 4; ++k)
        c.Fill(Circle({x + rng.Range(-200, 200), rng.Range(-60, 380)}, rng.Range(130, 230)),
               Mix(crown, Lighter(crown, 0.2f), rng.Unit()));
    }
  }
  Land(c, Ridge(rng, 1520, 40, 1.2f), 1470, H, Hex(0x7DB35A), Hex(0x3F7A3A));
  float px = rng.Range(600, 1100);
  c.Fill(Polygon({{px - 40, 1530}, {px + 40, 1530}, {W / 2 + 380, H + 10}, {W / 2 - 380, H + 10}}),
         Hex(0xC9A878, 0.85f), 30);
  for (float side : {-1.f, 1.f}) {
    // These framing trunks stand at most 120 from the side and are 115 from middle to edge, so
    // they end by 235 and stay clear of the upper zone, which starts at 260.
    float x = side < 0 ? rng.Range(20, 120) : W - rng.Range(20, 120), w = 230;
    Color bark = Hex(0x5C4634);
    InkStyle ink;
    ink.outline = 4;
    // Trunk and roots are joined before drawing, so the ink follows their common outline and not
    // the seam between them.
    Body(c, RoundRect({x - w / 2, -40, x + w / 2, 1900}, 30) | Polygon({{x - w, 1900}, {x, 1600}, {x + w, 1900}}), bark,
         ink);
    for (int k = 0; k < 10; ++k) {
      float bx = x + rng.Range(-w * 0.35f, w * 0.35f), by = rng.Range(0, 1800);
      c.Fill(Segment({bx, by}, {bx + rng.Range(-10, 10), by + rng.Range(80, 200)}, 4), Darker(bark, 0.45f));
    }
    c.Fill(Circle({x - side * 40, 60}, 300) | Circle({x + side * 160, 0}, 260), Darker(canopy, 0.15f));
  }
  Grass(c, rng, {0, 1560, W, H}, 650, Hex(0x2F6A30), Hex(0x8FC465), 34);
  for (int i = 0; i < 70; ++i)
    c.Fill(Transformed(Ellipse({}, {10, 5}), PlaceAt({rng.Range(0, W), rng.Range(1600, H - 30)}, 1, rng.Range(0, Pi))),
           Hsv(rng.Range(15, 45), 0.75f, 0.85f));
  Vignette(c, 0.4f);
  s.ambient = Hex(0xF0F8E0);
  s.ambientAmount = 0.12f;
  // Trunks and crowns leave no open sky, so one wide zone between the framing trees replaces the
  // usual air zone.
  s.zones.push_back({{260, 260, W - 260, 1400}, Placement::Any});
  s.zones.push_back({{100, 1640, W - 100, H - 120}, Placement::Ground});
  s.decor = {{"stump", {rng.Range(300, 650), rng.Range(1750, 1900)}, 300},
             {"fern", {rng.Range(1000, 1350), rng.Range(1700, 1800)}, 320},
             {"rock", {rng.Range(400, 1300), rng.Range(2200, 2320)}, 170},
             {"bush", {rng.Range(900, 1400), rng.Range(2000, 2150)}, 280}};
  return s;
}

Scene PaintUnderwater(Rng& rng, int variant) {
  Scene s = NewScene();
  Canvas& c = s.base;
  Sky(c, {{0, Hex(0x7FE0F0)}, {500, Hex(0x2FA7D6)}, {1400, Hex(0x176BA8)}, {H, Hex(0x0D3A6E)}});
  for (int i = 0; i < 12; ++i) {
    std::vector<Vec> ripple;
    float y = rng.Range(20, 140), x = rng.Range(-100, W);
    for (int k = 0; k <= 10; ++k) ripple.push_back({x + k * 30.f, y + 6 * std::sin(k * 0.8f)});
    c.Fill(Polyline(ripple, 3), WithAlpha(White, 0.35f));
  }
  // The light enters at 0.3 of the width for even variants and at 0.7 for 1, 3 and so on; nothing
  // else in this scene depends on the variant.
  LightRays(c, rng, {W * (0.3f + 0.4f * (variant % 2)), -300}, 7, Hex(0xE6FBFF, 0.12f));
  Land(c, Ridge(rng, 1700, 130, 1.4f), 1550, 2000, Hex(0x1F5F8E), Hex(0x184C78));
  for (int i = 0; i < 9; ++i) {
    Vec at{rng.Range(200, W - 200), rng.Range(500, 1300)};
    // Body and tail are joined into one fill, so the translucent colour is not laid twice where
    // they overlap.
    c.Fill(Ellipse(at, {26, 11}) | Polygon({at + Vec{-22, 0}, at + Vec{-44, -12}, at + Vec{-44, 12}}),
           Hex(0x2A78A8, 0.7f));
  }
  for (int i = 0; i < 8; ++i) {
    float x = rng.Range(0, W), h = rng.Range(300, 600);
    std::vector<Vec> weed;
    // Adding `i` to the phase bends the plants differently. Points climb from 1900 in twelfths of
    // `h`: with 480, point 3 is 120 up, at 1780.
    for (int k = 0; k <= 12; ++k) weed.push_back({x + 20 * std::sin(k * 0.6f + i), 1900 - h * k / 12});
    c.Fill(Polyline(weed, 9), Hex(0x2B6E5A, 0.8f));
  }
  Curve floor = Ridge(rng, 1900, 45, 1.1f);
  Land(c, floor, 1850, H, Hex(0xD2C39A), Hex(0x8F8266));
  for (int i = 0; i < 50; ++i) {
    float y = rng.Range(1960, H - 40), x = rng.Range(0, W), len = rng.Range(60, 160);
    c.Fill(Polyline(QuadraticPoints({x, y}, {x + len / 2, y - 10}, {x + len, y}, 8), 2),
           WithAlpha(Hex(0x7A6E54), 0.4f));
  }
  for (int i = 0; i < 30; ++i) {
    InkStyle ink;
    ink.outline = 2;
    Body(c, Ellipse({rng.Range(0, W), rng.Range(1950, H - 30)}, {rng.Range(10, 26), rng.Range(7, 14)}), Hex(0x8C8F94),
         ink);
  }
  Bubbles(c, rng, {60, 150, W - 60, 2200}, 70);
  Vignette(c, 0.45f);
  s.ambient = Hex(0xBFE8FF);
  s.ambientAmount = 0.18f;
  s.zones.push_back({{100, 220, W - 100, 1750}, Placement::Any});
  s.zones.push_back({{100, 2000, W - 100, H - 120}, Placement::Ground});
  s.decor = {{"coral", {rng.Range(250, 600), 2000}, 420},
             {"seaweed", {rng.Range(1150, 1450), 1980}, 720},
             {"chest", {rng.Range(750, 1150), rng.Range(2200, 2300)}, 300},
             {"rock", {rng.Range(150, 500), rng.Range(2250, 2330)}, 180}};
  return s;
}

Scene PaintWinter(Rng& rng, int variant) {
  Scene s = NewScene();
  Canvas& c = s.base;
  bool dusk = variant % 3 == 1;
  if (dusk) {
    Sky(c, {{0, Hex(0x6C6FB8)}, {900, Hex(0xE9B4C4)}, {1300, Hex(0xFCE3D0)}});
    s.ambient = Hex(0xFFDCE6);
    s.ambientAmount = 0.18f;
  } else {
    Sky(c, {{0, Hex(0x8FBEE8)}, {900, Hex(0xD4E8F7)}, {1300, Hex(0xF2F7FB)}});
  }
  Sun(c, {rng.Range(250, 1400), 420}, 80, Hex(0xFFF4D8), Hex(0xFFFFFF));
  Clouds(c, rng, 3, 220, 640, White);
  for (int i = 0; i < 4; ++i) {
    float x = rng.Range(100, W - 100), h = rng.Range(380, 560), w = h * rng.Range(0.9f, 1.3f);
    Shape peak = Polygon({{x - w, 1200}, {x, 1200 - h}, {x + w, 1200}});
    c.Fill(peak, Hex(0x9DB3CF));
    // The snow cap is drawn wider than the peak and 10 higher, then cut to it, so it fits the
    // slopes whatever `w` is. Its jagged lower edge lies between 48 and 62 percent of the height.
    c.Fill(peak & Polygon({{x - w, 1200 - h * 0.6f},
                           {x, 1200 - h - 10},
                           {x + w, 1200 - h * 0.6f},
                           {x + w * 0.3f, 1200 - h * 0.5f},
                           {x, 1200 - h * 0.62f},
                           {x - w * 0.3f, 1200 - h * 0.48f}}),
           Hex(0xF5F9FC));
    c.Fill(peak & Polygon({{x, 1200 - h}, {x + w, 1200}, {x + w * 0.2f, 1200}}), WithAlpha(Hex(0x5F7DA8), 0.25f));
  }
  Curve far = Ridge(rng, 1260, 40, 1.3f);
  Land(c, far, 1200, 1550, Hex(0xEAF2FA), Hex(0xCADCEE));
  for (int i = 0; i < 16; ++i) {
    float x = rng.Range(0, W);
    PineSilhouette(c, {x, far(x) + 30}, rng.Range(110, 190), Hex(0x4F7A7A), true);
  }
  float cx = rng.Range(300, W - 300);
  Vec cabin{cx, far(cx) + 60};
  // Six puffs rise from just over the chimney, growing from 18 to 48 in radius and fading from 0.6
  // to 0.2 in opacity.
  for (int k = 0; k < 6; ++k)
    c.Fill(Circle(cabin + Vec{60.f + k * 12, -240.f - k * 55}, 18.f + k * 6),
           WithAlpha(Hex(0xD8DEE6), 0.6f - k * 0.08f));
  // The chimney goes before the house, whose roof then covers its lower part and leaves the top
  // standing out of the slope.
  c.Fill(RoundRect({cabin.x + 40, cabin.y - 230, cabin.x + 80, cabin.y - 130}), Hex(0x7A5A4A));
  House(c, cabin, 190, Hex(0x8A5A3C), Hex(0xF6FAFF), Hex(0xFFD27A), true);
  Curve near = Ridge(rng, 1500, 30, 1.0f);
  Land(c, near, 1460, H, Hex(0xFAFCFF), Hex(0xD8E6F3));
  for (int i = 0; i < 24; ++i)
    c.Fill(Ellipse({rng.Range(0, W), rng.Range(1600, H - 40)}, {rng.Range(120, 320), rng.Range(14, 30)}),
           WithAlpha(Hex(0x9FB8D6), 0.22f), 18);
  float fx = rng.Range(300, 1300);
  for (int k = 0; k < 14; ++k) {
    // Footprints run from the bottom edge up to 1560, to the left on even `k` and to the right on
    // odd. Their size and sideways step both shrink from 18 to 7, so the trail recedes.
    float t = k / 13.f;
    Vec at{fx + 260 * std::sin(t * 3), Mixf(H - 60, 1560, t)};
    float sz = Mixf(18, 7, t);
    c.Fill(Ellipse(at + Vec{(k % 2 ? 1.f : -1.f) * sz, 0}, {sz * 0.6f, sz}), WithAlpha(Hex(0x8DA7C8), 0.55f));
  }
  for (int i = 0; i < 260; ++i)
    c.Fill(Circle({rng.Range(0, W), rng.Range(0, H)}, rng.Range(2, 6)), WithAlpha(White, rng.Range(0.5f, 0.95f)));
  Vignette(c, 0.3f);
  // Dusk keeps the tint chosen along with its sky; the day values are set only here.
  s.ambient = dusk ? s.ambient : Hex(0xE6F0FF);
  s.ambientAmount = dusk ? s.ambientAmount : 0.1f;
  SkyAndGround(s, 960, 1620);
  s.decor = {{"snowman", {rng.Range(250, 600), rng.Range(1900, 2000)}, 580},
             {"snowpine", {rng.Range(1200, 1500), 1760}, 760},
             {"rock", {rng.Range(700, 1200), rng.Range(2200, 2320)}, 150}};
  return s;
}

}  // namespace ContentGen
