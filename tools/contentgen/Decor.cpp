/*
 * Paints the decorations of the scenes from simple shapes and renders one by name into its own
 * canvas. FindDecor looks a kind up in a table that pairs a name and a bounding box with a
 * painter, and RenderDecor scales that box to the wanted height and runs the painter. Painters
 * work in drawing units with the ground at y = 0 and height going negative, and later fills cover
 * earlier ones, so the order of calls is the depth order. Colours and shapes vary through the
 * caller's Rng, so adding, removing or reordering draws changes the pictures a seed gives.
 */
#include "tools/contentgen/Decor.h"

#include "tools/contentgen/Ink.h"
#include "tools/contentgen/Props.h"

namespace ContentGen {

namespace {

// What a painter needs for one drawing. The canvas and Rng are references, so a const Pen can
// still paint and draw random numbers.
struct Pen {
  Canvas& c;
  Rng& rng;
  InkStyle ink;

  // The namespace prefix is needed: inside this struct a bare Body would find this member and not
  // the free function.
  void Body(const Shape& s, Color color) const { ContentGen::Body(c, s, color, ink); }
  void Flat(const Shape& s, Color color) const { c.Fill(s, color); }
};

// Meant for shapes built around the origin, which then turn in place before moving to `at`.
Shape Turned(Shape s, Vec at, float radians) { return Transformed(std::move(s), PlaceAt(at, 1, radians)); }

const Color Foliage = Hex(0x4FA145), Terracotta = Hex(0xD0744A), Bark = Hex(0x7A5233), Stone = Hex(0x9AA0A6);

void Bush(const Pen& p) {
  // The rounded bar closes the gaps between the lower circles, so the bush has a broad, flat foot.
  Shape bush = Circle({-0.7f, -0.55f}, 0.58f) | Circle({0.7f, -0.55f}, 0.58f) | Circle({0, -0.98f}, 0.68f) |
               Circle({-0.32f, -0.5f}, 0.56f) | Circle({0.36f, -0.46f}, 0.56f) |
               RoundRect({-1.2f, -0.6f, 1.2f, 0}, 0.1f);
  Color green = Hsv(p.rng.Range(95, 130), 0.55f, 0.62f);
  p.Body(bush, green);
  for (int i = 0; i < 14; ++i) {
    // Braced lists evaluate from left to right, so x is drawn before y with every compiler and a
    // seed keeps its picture.
    Vec at{p.rng.Range(-1.0f, 1.0f), p.rng.Range(-1.4f, -0.3f)};
    // Intersecting with the bush clips the soft highlights at its edge; other painters use the
    // same way to keep details inside a shape.
    p.c.Fill(bush & Circle(at, 0.16f), WithAlpha(Lighter(green, 0.25f), 0.6f), 3);
  }
  if (p.rng.Chance(0.6f)) {
    Color bloom = p.rng.Pick(std::vector<Color>{Hex(0xF27BAA), Hex(0xFFFFFF), Hex(0xF7CE3E), Hex(0xE2413B)});
    for (int i = 0; i < 9; ++i) {
      Vec at{p.rng.Range(-0.95f, 0.95f), p.rng.Range(-1.35f, -0.35f)};
      // A shape returns a signed distance, negative inside. Asking for more than 0.1 of depth
      // keeps a blossom of radius 0.07 wholly on the bush; spots nearer the edge are dropped, so
      // fewer than nine may appear.
      if (bush(at) < -0.1f) p.Flat(Circle(at, 0.07f), bloom);
    }
  }
}

void FlowerPot(const Pen& p) {
  Color bloom = Hsv(p.rng.Range(0, 360), 0.55f, 0.95f);
  // Stems and leaves for all flowers come first, so no stem crosses a blossom. The stems start at
  // y = -0.8, below the pot's upper edge at -0.86, and the pot painted last hides their ends.
  for (int i = 0; i < 5; ++i) {
    Vec top{-0.5f + i * 0.25f, -1.55f - 0.25f * std::sin(i * 1.3f + 1)};
    p.c.Fill(Polyline(QuadraticPoints({0, -0.8f}, {top.x * 0.3f, -1.2f}, top, 8), 0.04f), Hex(0x4C8C3A));
    p.Body(Turned(Ellipse({}, {0.16f, 0.07f}), Lerp(Vec{0, -0.8f}, top, 0.55f) + Vec{0.1f, 0}, 0.5f), Foliage);
  }
  for (int i = 0; i < 5; ++i) {
    // Must stay the same formula as in the stem loop, or blossoms leave their stems. For i = 0 it
    // gives x = -0.5 and y = -1.55 - 0.25 * sin(1), about -1.76.
    Vec top{-0.5f + i * 0.25f, -1.55f - 0.25f * std::sin(i * 1.3f + 1)};
    // Five petals at 72 degree steps; the yellow disc then covers the middle where they meet.
    for (int k = 0; k < 5; ++k) p.Body(Circle(top + Polar(k * 2 * Pi / 5, 0.12f), 0.1f), bloom);
    p.Flat(Circle(top, 0.07f), Hex(0xF7CE3E));
  }
  p.Body(Polygon({{-0.62f, -0.86f}, {0.62f, -0.86f}, {0.46f, 0}, {-0.46f, 0}}), Terracotta);
  p.Body(RoundRect({-0.72f, -1.0f, 0.72f, -0.78f}, 0.06f), Lighter(Terracotta, 0.1f));
}

void Rock(const Pen& p) {
  std::vector<Vec> points;
  int n = 9;
  for (int i = 0; i < n; ++i) {
    // Runs from Pi to 2 Pi, the upper half circle because y points down: i = 0 is the left end, i
    // = 4 the top and i = 8 the right end.
    float a = Pi + i * Pi / (n - 1);
    float r = p.rng.Range(0.85f, 1.05f);
    // The min keeps rounding in the sine from pushing an end point below the ground.
    points.push_back({std::cos(a) * 1.1f * r, std::min(0.f, std::sin(a) * 0.95f * r)});
  }
  // Growing rounds the corners but also pushes the base below y = 0; the intersection cuts it flat
  // again.
  Shape rock = Grow(Polygon(points), 0.06f) & RoundRect({-2, -2, 2, 0});
  Color grey = Mix(Stone, Hsv(p.rng.Range(20, 220), 0.2f, 0.6f), 0.3f);
  p.Body(rock, grey);
  if (p.rng.Chance(0.5f)) p.c.Fill(rock & Ellipse({-0.2f, -0.9f}, {0.7f, 0.25f}), WithAlpha(Hex(0x6FAF4A), 0.85f), 4);
  p.c.Fill(rock & Segment({-0.3f, -0.6f}, {0.1f, -0.35f}, 0.02f), WithAlpha(Darker(grey, 0.5f), 0.7f));
}

void Birdhouse(const Pen& p) {
  // The post reaches up to -1.5, past the house's lower edge at -1.4, so the house painted next
  // hides the joint.
  p.Body(RoundRect({-0.1f, -1.5f, 0.1f, 0}, 0.03f), Bark);
  Color wall = Hsv(p.rng.Range(0, 360), 0.45f, 0.85f);
  p.Body(RoundRect({-0.45f, -2.1f, 0.45f, -1.4f}, 0.04f), wall);
  p.Body(Grow(Polygon({{-0.6f, -2.02f}, {0, -2.45f}, {0.6f, -2.02f}}), 0.03f), Hex(0xB5473A));
  p.Flat(Circle({0, -1.8f}, 0.13f), Hex(0x3A2A20));
  p.Body(Segment({0, -1.58f}, {0.16f, -1.58f}, 0.03f), Bark);
}

void PottedPlant(const Pen& p) {
  Color leaf = Hsv(p.rng.Range(110, 140), 0.6f, 0.55f);
  for (int i = 0; i < 7; ++i) {
    // Fans seven leaves around straight up in steps of 0.38 radians, from -1.14 to +1.14. Odd
    // leaves reach 0.95 and even ones 0.8, which staggers them.
    float a = -Pi / 2 + (i - 3) * 0.38f;
    Vec at = Vec{0, -1.2f} + Polar(a, 0.8f + 0.15f * (i % 2));
    p.c.Fill(Segment({0, -1.1f}, at, 0.03f), Darker(leaf, 0.3f));
    Shape blade = Turned(Ellipse({}, {0.42f, 0.26f}), at, a);
    // Cuts a narrow slit into the blade, tilted half a radian from the leaf's own direction.
    blade = blade - Turned(RoundRect({0.05f, -0.02f, 0.5f, 0.02f}), at, a + 0.5f);
    p.Body(blade, i % 2 ? leaf : Lighter(leaf, 0.1f));
  }
  Color pot = Hsv(p.rng.Range(0, 360), 0.3f, 0.9f);
  p.Body(Polygon({{-0.58f, -1.15f}, {0.58f, -1.15f}, {0.44f, 0}, {-0.44f, 0}}), pot);
  p.c.Fill(RoundRect({-0.56f, -0.7f, 0.56f, -0.6f}), Darker(pot, 0.2f));
}

void FloorLamp(const Pen& p) {
  // Painted first so the light lies behind the lamp. Its radius sets the box in the table: -2.7 -
  // 0.75 = -3.45 is the upper edge.
  Glow(p.c, {0, -2.7f}, 0.75f, Hex(0xFFE9A8, 0.55f));
  p.Body(Ellipse({0, -0.08f}, {0.5f, 0.1f}), Hex(0x5A4A3E));
  p.Body(RoundRect({-0.04f, -2.5f, 0.04f, -0.1f}), Hex(0x8C7A66));
  Color shade = Hsv(p.rng.Range(20, 60), 0.35f, 0.97f);
  p.Body(Polygon({{-0.3f, -3.1f}, {0.3f, -3.1f}, {0.62f, -2.4f}, {-0.62f, -2.4f}}), shade);
  p.c.Fill(Ellipse({0, -2.4f}, {0.55f, 0.06f}), Hex(0xFFF6D0, 0.9f));
}

void Palm(const Pen& p) {
  std::vector<Vec> trunk = QuadraticPoints({0, 0}, {-0.25f, -2.0f}, {0.55f, -3.4f}, 14);
  Shape stem = Circle(trunk[0], 0.26f);
  // Joins short pieces into one stem that gets thinner by 0.008 per step from 0.26 at the foot.
  for (size_t i = 1; i < trunk.size(); ++i) stem = stem | Segment(trunk[i - 1], trunk[i], 0.26f - 0.008f * i);
  Color bark = Hex(0xA87A4A);
  p.Body(stem, bark);
  for (size_t i = 1; i < trunk.size(); ++i) {
    Vec dir = trunk[i] - trunk[i - 1];
    // A vector at right angles to the trunk. At 0.3 it is longer than the trunk's 0.26, so each
    // ring reaches both edges and the intersection trims it.
    Vec side = Vec{-dir.y, dir.x} / Length(dir) * 0.3f;
    p.c.Fill(stem & Segment(trunk[i] - side, trunk[i] + side, 0.02f), Darker(bark, 0.35f));
  }
  Vec crown = trunk.back();
  for (int i = 0; i < 7; ++i) {
    float a = -Pi + i * Pi / 6 + 0.1f;
    // The drop grows with how level the frond is: almost 0.7 for one pointing sideways, nearly
    // nothing for one pointing up.
    Vec tip = crown + Polar(a, 1.55f) + Vec{0, 0.7f * std::fabs(std::cos(a))};
    std::vector<Vec> rib = QuadraticPoints(crown, crown + Polar(a, 0.9f) + Vec{0, -0.4f}, tip, 12);
    Shape frond = Polyline(rib, 0.03f);
    // The sine makes the frond widest halfway along and narrow towards both ends.
    for (size_t k = 2; k < rib.size(); ++k) frond = frond | Circle(rib[k], 0.3f * std::sin(Pi * k / rib.size()));
    Color green = i % 2 ? Hex(0x3F9E4A) : Hex(0x4DB356);
    p.Body(frond, green);
    p.c.Fill(frond & Polyline(rib, 0.025f), Darker(green, 0.4f));
  }
  // Painted after the fronds, so the two nuts cover the place where they join.
  for (float x : {-0.14f, 0.16f}) p.Body(Circle(crown + Vec{x, 0.2f}, 0.16f), Hex(0x7A4E2A));
}

void SandCastle(const Pen& p) {
  Color sand = Hex(0xE9C98A);
  auto tower = [&](float x, float w, float h) {
    Shape t = RoundRect({x - w, -h, x + w, 0}, 0.04f);
    // The counter takes exactly -1, 0 and 1, giving three battlements. Each starts 0.02 below the
    // tower's top so the union has no seam. For w = 0.5 the outer ones are centred at 0.35 from
    // the middle and end at 0.46, inside the wall.
    for (float k = -1; k <= 1; k += 1)
      t = t | RoundRect({x + k * w * 0.7f - w * 0.22f, -h - 0.16f, x + k * w * 0.7f + w * 0.22f, -h + 0.02f}, 0.03f);
    return t;
  };
  // The side towers go behind the main one: their inner edges at 0.48 slip just under its wall at
  // 0.5.
  p.Body(tower(-0.8f, 0.32f, 1.0f) | tower(0.8f, 0.32f, 1.0f), Darker(sand, 0.05f));
  p.Body(tower(0, 0.5f, 1.3f), sand);
  p.Flat(RoundRect({-0.16f, -0.5f, 0.16f, 0}, 0.16f), Hex(0x8A6A44));
  // The pole starts at -1.46, the top of the main tower's battlements (1.3 + 0.16).
  p.c.Fill(Segment({0, -1.46f}, {0, -1.95f}, 0.025f), Hex(0x6B4A2E));
  p.Body(Polygon({{0.02f, -1.95f}, {0.4f, -1.84f}, {0.02f, -1.72f}}), Hex(0xE2413B));
  for (int i = 0; i < 6; ++i)
    p.Flat(Circle({p.rng.Range(-1.0f, 1.0f), p.rng.Range(-0.9f, -0.1f)}, 0.035f), Darker(sand, 0.3f));
}

void CookPot(const Pen& p) {
  for (int i = 0; i < 3; ++i) {
    std::vector<Vec> steam;
    for (int k = 0; k <= 10; ++k)
      steam.push_back({-0.4f + i * 0.4f + 0.1f * std::sin(k * 0.9f + i), -1.3f - k * 0.07f});
    p.c.Fill(Polyline(steam, 0.05f), WithAlpha(White, 0.35f), 3);
  }
  Color metal = p.rng.Chance(0.5f) ? Hex(0xD9483B) : Hex(0x3C7FB8);
  // The handles start at 0.84 from the middle and the pot's side is at 0.9, so the pot painted
  // next covers their inner ends.
  for (float s : {-1.f, 1.f})
    p.Body(RoundRect({s * 1.0f - 0.16f, -0.85f, s * 1.0f + 0.16f, -0.7f}, 0.06f), Hex(0x3A3A3A));
  p.Body(RoundRect({-0.9f, -1.0f, 0.9f, 0}, 0.22f), metal);
  p.Body(Ellipse({0, -1.02f}, {0.95f, 0.13f}), Darker(metal, 0.15f));
  p.Body(RoundRect({-0.12f, -1.25f, 0.12f, -1.08f}, 0.06f), Hex(0x3A3A3A));
}

void Jars(const Pen& p) {
  float x = -0.95f;
  for (int i = 0; i < 3; ++i) {
    float h = p.rng.Range(0.8f, 1.3f), w = p.rng.Range(0.3f, 0.42f);
    Color fill = Hsv(p.rng.Range(0, 360), 0.6f, 0.8f);
    Shape jar = RoundRect({x - w, -h, x + w, 0}, 0.12f);
    Outline(p.c, jar, Hex(0x56707F), p.ink.outline);
    p.Flat(jar, Hex(0xE8F4F8, 0.9f));
    // Fills the lower 62 percent of the jar; the rectangle is simply wider than any jar and the
    // intersection shapes it.
    p.c.Fill(jar & RoundRect({-3, -h * 0.62f, 3, 0}), fill);
    p.Flat(RoundRect({x - w * 0.7f, -h + 0.12f, x - w * 0.5f, -0.2f}, 0.04f), WithAlpha(White, 0.6f));
    p.Body(RoundRect({x - w * 0.9f, -h - 0.18f, x + w * 0.9f, -h + 0.04f}, 0.05f), Hex(0xB5874E));
    // Here w is half the width of the jar just drawn. The next centre lies 0.55 past its right
    // edge, and the next half width is at most 0.42, so the jars stay at least 0.13 apart.
    x += w + 0.55f;
  }
}

void Lantern(const Pen& p) {
  // The glow fixes the lantern's box: 1.2 to each side, and up to -2.9 - 1.2 = -4.1.
  Glow(p.c, {0, -2.9f}, 1.2f, Hex(0xFFD86B, 0.55f));
  p.Body(RoundRect({-0.3f, -0.2f, 0.3f, 0}, 0.04f), Hex(0x2E3440));
  p.Body(RoundRect({-0.07f, -2.6f, 0.07f, -0.1f}), Hex(0x3B4252));
  p.Body(Grow(Polygon({{-0.3f, -2.6f}, {0.3f, -2.6f}, {0.22f, -3.15f}, {-0.22f, -3.15f}}), 0.02f), Hex(0x3B4252));
  p.Flat(RoundRect({-0.2f, -3.08f, 0.2f, -2.66f}, 0.04f), Hex(0xFFE38A));
  p.Body(Grow(Polygon({{-0.36f, -3.15f}, {0.36f, -3.15f}, {0, -3.38f}}), 0.02f), Hex(0x2E3440));
}

void PineTree(const Pen& p, bool snowy) {
  // The snowy tree has a fixed colour and takes no number from the Rng; the plain one takes one.
  Color needles = snowy ? Hex(0x2F6E55) : Hsv(p.rng.Range(120, 150), 0.55f, 0.42f);
  p.Body(RoundRect({-0.14f, -0.7f, 0.14f, 0}, 0.03f), Bark);
  for (int i = 0; i < 3; ++i) {
    // Tiers run from the top down and each lower one is painted over the one above: the first
    // spans -2.95 to -1.55 and the second starts at -2.25, so they overlap by 0.7.
    float top = -2.95f + i * 0.7f, bottom = -1.55f + i * 0.7f, w = 0.6f + i * 0.22f;
    Shape tier = Grow(Polygon({{0, top}, {w, bottom}, {-w, bottom}}), 0.04f);
    p.Body(tier, needles);
    if (snowy) {
      // Snow lies on the tip and along the lower edge; both shapes are larger than needed and
      // clipped to the tier.
      Shape cap = tier & (Polygon({{0, top - 0.1f}, {w * 0.6f, top + 0.55f}, {-w * 0.6f, top + 0.55f}}) |
                          RoundRect({-w - 0.1f, bottom - 0.1f, w + 0.1f, bottom + 0.1f}));
      p.c.Fill(cap, Hex(0xF4F9FF));
    }
  }
}

void Stump(const Pen& p) {
  p.Body(Polygon({{-1.0f, 0}, {-0.6f, -0.45f}, {-0.4f, 0}}) | Polygon({{1.0f, 0}, {0.6f, -0.45f}, {0.4f, 0}}), Bark);
  p.Body(RoundRect({-0.68f, -0.95f, 0.68f, 0}, 0.08f), Bark);
  Shape top = Ellipse({0, -0.95f}, {0.68f, 0.2f});
  p.Body(top, Hex(0xD9B07A));
  // The rings keep nearly the proportions of the cut face (0.2 / 0.68, about 0.3), so they lie in
  // the same perspective.
  for (float r : {0.45f, 0.28f, 0.12f}) p.c.Fill(Stroke(Ellipse({0, -0.95f}, {r, r * 0.3f}), 0.025f), Hex(0xA87B4B));
  for (float x : {-0.4f, 0.1f, 0.45f}) p.c.Fill(Segment({x, -0.75f}, {x + 0.05f, -0.15f}, 0.025f), Darker(Bark, 0.4f));
}

void Fern(const Pen& p) {
  Color green = Hsv(p.rng.Range(90, 125), 0.6f, 0.58f);
  for (int i = 0; i < 7; ++i) {
    float a = -Pi / 2 + (i - 3) * 0.32f;
    std::vector<Vec> rib =
        QuadraticPoints({0, 0}, Polar(a, 0.9f), Polar(a, 1.5f) + Vec{0, 0.3f * std::fabs(a + Pi / 2)}, 10);
    Shape frond = Polyline(rib, 0.025f);
    for (size_t k = 1; k < rib.size(); ++k) {
      // Leaflets shorten along the rib and keep a remainder of 0.04, so the tip is not bare.
      float w = 0.2f * (1 - static_cast<float>(k) / rib.size()) + 0.04f;
      Vec dir = rib[k] - rib[k - 1];
      Vec side = Vec{-dir.y, dir.x} / Length(dir) * w;
      frond = frond | Segment(rib[k], rib[k] + side, 0.035f) | Segment(rib[k], rib[k] - side, 0.035f);
    }
    p.Body(frond, i % 2 ? green : Darker(green, 0.12f));
  }
}

void Coral(const Pen& p) {
  // Hsv wraps the hue, so values above 360 are valid and go on into red: 380 acts as 20.
  Color pink = Hsv(p.rng.Range(330, 380), 0.55f, 0.95f);
  Shape coral = Ellipse({0, -0.16f}, {0.3f, 0.14f});
  // A std::function because the lambda calls itself. Every call adds its piece to the one shared
  // shape, which is painted once at the end so the branches merge into a single body.
  std::function<void(Vec, float, float, int)> branch = [&](Vec from, float angle, float length, int depth) {
    Vec to = from + Polar(angle, length);
    coral = coral | Segment(from, to, 0.09f + 0.03f * depth);
    if (depth == 0) return;
    // The whole left side is finished before the right one draws its numbers. From depth 3 this
    // gives 1 + 2 + 4 + 8 = 15 pieces, each level 0.72 times as long as the one before.
    branch(to, angle - p.rng.Range(0.25f, 0.55f), length * 0.72f, depth - 1);
    branch(to, angle + p.rng.Range(0.25f, 0.55f), length * 0.72f, depth - 1);
  };
  branch({0, -0.2f}, -Pi / 2, 0.55f, 3);
  p.Body(coral, pink);
}

void Seaweed(const Pen& p) {
  for (int i = 0; i < 4; ++i) {
    float x0 = -0.5f + i * 0.33f, h = p.rng.Range(2.0f, 2.9f), phase = p.rng.Range(0, 6);
    std::vector<Vec> ribbon;
    for (int k = 0; k <= 16; ++k)
      ribbon.push_back({x0 + 0.18f * std::sin(k * 0.7f + phase), -0.12f - (h - 0.12f) * k / 16});
    p.Body(Polyline(ribbon, 0.1f), Hsv(100 + i * 12, 0.6f, 0.55f + 0.05f * i));
  }
}

void Chest(const Pen& p) {
  Color wood = Hex(0x9A6132), metal = Hex(0xE5B53B);
  // The coins go first, so the chest hides all but what sticks out at its foot and sides.
  for (int i = 0; i < 7; ++i)
    p.Body(Ellipse({p.rng.Range(-1.0f, 1.0f), -p.rng.Range(0.05f, 0.12f)}, {0.16f, 0.07f}), metal);
  p.Body(RoundRect({-1.0f, -0.85f, 1.0f, -0.05f}, 0.06f), wood);
  // The rectangle keeps only the upper half of the ellipse, which makes a domed lid that sits on
  // the box at -0.85.
  p.Body(Ellipse({0, -0.85f}, {1.0f, 0.45f}) & RoundRect({-1.1f, -1.4f, 1.1f, -0.85f}), Lighter(wood, 0.08f));
  for (float x : {-0.7f, 0.7f}) p.c.Fill(RoundRect({x - 0.08f, -1.3f, x + 0.08f, -0.05f}), metal);
  p.Body(RoundRect({-0.16f, -0.95f, 0.16f, -0.62f}, 0.04f), metal);
  p.Flat(Circle({0, -0.8f}, 0.05f), Hex(0x3A2A20));
}

void Snowman(const Pen& p) {
  Color snow = Hex(0xF7FBFF);
  p.Body(Circle({0, -0.72f}, 0.72f), snow);
  // The arms begin inside the middle ball, 0.45 from its centre with a radius of 0.52, so that
  // ball must be painted after them to hide the ends.
  p.c.Fill(Segment({-0.45f, -1.7f}, {-1.0f, -2.1f}, 0.04f), Bark);
  p.c.Fill(Segment({0.45f, -1.7f}, {1.0f, -2.05f}, 0.04f), Bark);
  p.Body(Circle({0, -1.7f}, 0.52f), snow);
  p.Body(Circle({0, -2.45f}, 0.38f), snow);
  Color scarf = Hsv(p.rng.Range(0, 360), 0.7f, 0.85f);
  // Covers the neck, where the head overlaps the middle ball, and so must follow both.
  p.Body(RoundRect({-0.42f, -2.16f, 0.42f, -1.98f}, 0.08f) | RoundRect({0.12f, -2.1f, 0.32f, -1.6f}, 0.06f), scarf);
  p.Body(RoundRect({-0.3f, -3.0f, 0.3f, -2.7f}, 0.04f) | RoundRect({-0.44f, -2.76f, 0.44f, -2.68f}, 0.03f),
         Hex(0x2E2A28));
  p.Body(Polygon({{0, -2.48f}, {0.42f, -2.4f}, {0, -2.36f}}), Hex(0xF58A2A));
  for (float x : {-0.13f, 0.13f}) p.Flat(Circle({x, -2.56f}, 0.045f), Hex(0x2E2A28));
  for (float y : {-1.85f, -1.6f, -1.35f}) p.Flat(Circle({0, y}, 0.05f), Hex(0x2E2A28));
}

std::vector<DecorKind> MakeDecor() {
  // Adapts a painter that takes a Pen to the signature the table stores. Each call builds a fresh
  // Pen, so nothing carries over between drawings except the state of the Rng.
  auto with = [](auto draw) {
    return [draw](Canvas& c, Rng& rng, float outline) {
      Pen pen{c, rng, {}};
      pen.ink.outline = outline;
      draw(pen);
    };
  };
  // Boxes are in drawing units and decide both scale and canvas size. A painter that grows past
  // its box may be cut off at the canvas edge, so change the two together. The palm's box is
  // lopsided because its trunk leans to the right.
  return {
      {"bush", {-1.26f, -1.68f, 1.26f, 0}, with(Bush)},
      {"flowerpot", {-0.8f, -2.0f, 0.8f, 0}, with(FlowerPot)},
      {"rock", {-1.2f, -1.1f, 1.2f, 0}, with(Rock)},
      {"birdhouse", {-0.64f, -2.5f, 0.64f, 0}, with(Birdhouse)},
      {"plant", {-1.36f, -2.4f, 1.36f, 0}, with(PottedPlant)},
      {"lamp", {-0.76f, -3.45f, 0.76f, 0}, with(FloorLamp)},
      {"palm", {-1.3f, -5.0f, 2.4f, 0}, with(Palm)},
      {"sandcastle", {-1.2f, -2.0f, 1.2f, 0}, with(SandCastle)},
      {"cookpot", {-1.2f, -1.9f, 1.2f, 0}, with(CookPot)},
      {"jars", {-1.4f, -1.7f, 1.4f, 0}, with(Jars)},
      {"lantern", {-1.2f, -4.1f, 1.2f, 0}, with(Lantern)},
      {"pine", {-1.1f, -3.05f, 1.1f, 0}, with([](const Pen& p) { PineTree(p, false); })},
      {"snowpine", {-1.2f, -3.1f, 1.2f, 0}, with([](const Pen& p) { PineTree(p, true); })},
      {"stump", {-1.05f, -1.2f, 1.05f, 0}, with(Stump)},
      {"fern", {-1.6f, -1.6f, 1.6f, 0.05f}, with(Fern)},
      {"coral", {-1.5f, -2.2f, 1.5f, 0}, with(Coral)},
      {"seaweed", {-0.8f, -3.0f, 0.8f, 0}, with(Seaweed)},
      {"chest", {-1.2f, -1.45f, 1.2f, 0}, with(Chest)},
      {"snowman", {-1.1f, -3.1f, 1.1f, 0}, with(Snowman)},
  };
}

}  // namespace

const DecorKind* FindDecor(std::string_view name) {
  // Built on the first call, which C++ makes safe when several threads arrive at once, and never
  // changed after, so returned pointers stay valid while the program runs. An unknown name gives
  // null.
  static const std::vector<DecorKind> kinds = MakeDecor();
  for (const DecorKind& kind : kinds)
    if (kind.name == name) return &kind;
  return nullptr;
}

Canvas RenderDecor(const DecorKind& kind, float heightPx, Rng& rng) {
  // Pixels per drawing unit: a bush box 1.68 high rendered at 168 pixels gives 100.
  float scale = heightPx / kind.box.Height();
  const float outline = 4, margin = 6;
  int width = 0, height = 0;
  // Sets the width and height of the canvas. The transform after it uses the middle of the box and
  // not x = 0, so a lopsided drawing is still centred; for the palm that middle is 0.55.
  SpriteFrame(kind.box, scale, 0, margin, width, height);
  Canvas canvas(width, height);
  // The drawing's bottom edge lands `margin` pixels above the canvas bottom.
  canvas.SetTransform(PlaceAt({width / 2.f, height - margin}, scale, 0, {kind.box.Center().x, kind.box.y1}));
  kind.draw(canvas, rng, outline);
  return canvas;
}

}  // namespace ContentGen
