/*
 * Holds the catalogue of props and turns an entry into a sprite. A drawer paints one prop in
 * drawing units, roughly from -1 to 1 with y growing downwards, and works from back to front
 * because later fills cover earlier ones. MakeProps ties each drawer to its bounds, zone and
 * colours, and Props keeps that table for FindProp and other callers. To get a sprite, a caller
 * takes colours and outline width from PickPaint and hands them to RenderProp, which sizes the
 * canvas with SpriteFrame, sets the transform and runs the drawer.
 */
#include "tools/contentgen/Props.h"

namespace ContentGen {

namespace {

// Shorthands for the drawers below.
void B(Canvas& c, const Shape& s, Color color, const PropPaint& p) { Body(c, s, color, p.ink); }
void Flat(Canvas& c, const Shape& s, Color color) { c.Fill(s, color); }
// An outlined part without shading, for small details.
void Detail(Canvas& c, const Shape& s, Color color, const PropPaint& p) {
  // Four fifths of the prop's own outline, so 5 pixels become 4 on a small part.
  Outline(c, s, Darker(color, p.ink.outlineDark), p.ink.outline * 0.8f);
  c.Fill(s, color);
}
// The shape is modelled around the origin, turned there and then moved, so `at` is where its
// origin lands. With y growing downwards a positive angle turns it clockwise.
Shape Turned(Shape s, Vec at, float radians) { return Transformed(std::move(s), PlaceAt(at, 1, radians)); }

const Color Gold = Hex(0xF2B92B), Cream = Hex(0xFFF3D6), Brown = Hex(0x8A5A34), Leaf = Hex(0x5DB84A);

void DrawKey(Canvas& c, const PropPaint& p) {
  Shape bow = Circle({-0.58f, 0}, 0.38f) - Circle({-0.58f, 0}, 0.16f);
  Shape shaft = RoundRect({-0.3f, -0.09f, 0.96f, 0.09f}, 0.05f);
  Shape teeth = RoundRect({0.52f, 0.f, 0.66f, 0.36f}, 0.04f) | RoundRect({0.76f, 0.f, 0.9f, 0.27f}, 0.04f);
  // Joined into one shape first, so a single outline runs round the whole key without seams
  // between the parts.
  B(c, bow | shaft | teeth, p.main, p);
  // The dot's centre is 0.26 from the bow's centre, which puts it on the ring between the hole at
  // 0.16 and the edge at 0.38.
  Flat(c, Circle({-0.58f, -0.26f}, 0.05f), p.accent);
}

void DrawMug(Canvas& c, const PropPaint& p) {
  // The handle is a full ring; the body drawn next covers its left part and leaves the loop at the
  // right.
  B(c, Stroke(Circle({0.48f, 0.1f}, 0.3f), 0.15f), p.main, p);
  Shape body = RoundRect({-0.72f, -0.66f, 0.5f, 0.86f}, 0.2f);
  B(c, body, p.main, p);
  // The band is wider than the body on both sides and is cut to it, so its ends follow the body's
  // edges.
  Flat(c, body & RoundRect({-0.8f, 0.02f, 0.6f, 0.22f}), p.accent);
  Flat(c, Ellipse({-0.11f, -0.62f}, {0.5f, 0.1f}), Darker(p.main, 0.45f));
  Flat(c, Heart({-0.11f, 0.42f}, 0.34f), Lighter(p.accent, 0.3f));
}

void DrawStar(Canvas& c, const PropPaint& p) {
  Shape star = Grow(Star({0, 0.06f}, 5, 0.86f, 0.4f), 0.08f);
  B(c, star, p.main, p);
  Flat(c, Circle({-0.2f, -0.02f}, 0.07f), Darker(p.main, 0.7f));
  Flat(c, Circle({0.2f, -0.02f}, 0.07f), Darker(p.main, 0.7f));
  // Keeping just the part of the ring below y 0.12 leaves its lower arc, the smile.
  Flat(c, Stroke(Circle({0, 0.08f}, 0.16f), 0.05f) & RoundRect({-0.3f, 0.12f, 0.3f, 0.4f}), Darker(p.main, 0.7f));
}

void DrawApple(Canvas& c, const PropPaint& p) {
  // Drawn before the body so that the body and its outline cover the stem's lower end.
  c.Fill(Segment({0, -0.38f}, {0.1f, -0.88f}, 0.06f), Brown);
  Shape body =
      SmoothUnion(Circle({-0.3f, 0.15f}, 0.6f), Circle({0.3f, 0.15f}, 0.6f), 0.15f) - Circle({0, -0.58f}, 0.16f);
  B(c, body, p.main, p);
  B(c, Turned(Ellipse({}, {0.28f, 0.12f}), {0.38f, -0.7f}, -0.5f), Leaf, p);
}

void DrawBell(Canvas& c, const PropPaint& p) {
  // The loop and the clapper come first; the dome and the rim then hide their inner ends.
  B(c, Stroke(Circle({0, -0.82f}, 0.13f), 0.08f), Darker(p.main, 0.2f), p);
  B(c, Circle({0, 0.76f}, 0.17f), Darker(p.main, 0.25f), p);
  // The circle's radius of 0.46 equals half the polygon's top edge at the same height, so the
  // round top runs into the flaring sides without a step.
  Shape dome = SmoothUnion(Circle({0, -0.3f}, 0.46f),
                           Polygon({{-0.46f, -0.3f}, {0.46f, -0.3f}, {0.74f, 0.55f}, {-0.74f, 0.55f}}), 0.12f);
  Shape rim = RoundRect({-0.84f, 0.46f, 0.84f, 0.68f}, 0.1f);
  B(c, dome | rim, p.main, p);
  Flat(c, RoundRect({-0.52f, 0.14f, 0.52f, 0.24f}, 0.04f), p.accent);
}

void DrawUmbrella(Canvas& c, const PropPaint& p) {
  std::vector<Vec> hook = QuadraticPoints({0, 0.2f}, {0, 1.12f}, {-0.32f, 0.82f}, 12);
  // Adds the straight shaft above the curved handle. The middle scallop cuts the canopy up to 0.26
  // - 0.33 = -0.07, so the shaft starts at -0.1 to keep its end hidden.
  hook.insert(hook.begin(), Vec{0, -0.1f});
  B(c, Polyline(hook, 0.06f), Brown, p);
  // The upper part of a disc, with three circles bitten out of its lower edge to form the
  // scallops.
  Shape canopy = (Circle({0, 0.08f}, 0.96f) & RoundRect({-1.f, -1.f, 1.f, 0.08f})) - Circle({-0.64f, 0.24f}, 0.33f) -
                 Circle({0, 0.26f}, 0.33f) - Circle({0.64f, 0.24f}, 0.33f);
  B(c, canopy, p.main, p);
  for (float side : {-1.f, 1.f}) {
    // `side` mirrors the panel. It reaches past the canopy at the top and bottom and is cut to it,
    // so the stripes follow the scallops.
    Shape panel = canopy & Polygon({{0, -1}, {side * 0.3f, 0.3f}, {side * 0.62f, 0.3f}, {side * 0.16f, -1}});
    c.Fill(panel, WithAlpha(p.accent, 0.85f));
  }
  B(c, Circle({0, -0.9f}, 0.08f), Darker(p.main, 0.3f), p);
}

void DrawFish(Canvas& c, const PropPaint& p) {
  // Tail and fin go before the body, which covers their roots: the tail begins at x -0.4, while
  // the body reaches left to 0.12 - 0.66 = -0.54.
  B(c, Polygon({{-0.4f, 0}, {-0.98f, -0.46f}, {-0.82f, 0}, {-0.98f, 0.46f}}), Darker(p.main, 0.15f), p);
  B(c, Polygon({{-0.1f, -0.3f}, {0.15f, -0.58f}, {0.38f, -0.3f}}), p.accent, p);
  Shape body = Ellipse({0.12f, 0}, {0.66f, 0.42f});
  B(c, body, p.main, p);
  // The rings are centred 0.55 to the right of x, so their left arcs curve across the body and
  // their right sides fall beyond it and are cut away.
  for (float x : {-0.12f, 0.12f}) c.Fill(body & Stroke(Circle({x + 0.55f, 0}, 0.6f), 0.07f), WithAlpha(p.accent, 0.8f));
  Flat(c, Circle({0.5f, -0.1f}, 0.11f), White);
  Flat(c, Circle({0.53f, -0.1f}, 0.055f), Hex(0x1E2430));
}

void DrawMushroom(Canvas& c, const PropPaint& p) {
  B(c, RoundRect({-0.26f, -0.12f, 0.26f, 0.86f}, 0.2f), Cream, p);
  // The ellipse is cut flat at y 0.08 and then grown by 0.04, so the cap ends near 0.12 and hides
  // the top of the stem at -0.12.
  Shape cap = Ellipse({0, -0.12f}, {0.92f, 0.7f}) & RoundRect({-1, -1, 1, 0.08f});
  cap = Grow(cap, 0.04f);
  B(c, cap, p.main, p);
  for (Vec s : {Vec{-0.48f, -0.22f}, Vec{0.1f, -0.5f}, Vec{0.52f, -0.14f}, Vec{-0.1f, -0.1f}})
    c.Fill(cap & Circle(s, 0.13f), WithAlpha(White, 0.92f));
}

void DrawLeaf(Canvas& c, const PropPaint& p) {
  c.Fill(Segment({0, 0.7f}, {0.02f, 1.f}, 0.05f), Darker(p.main, 0.4f));
  // The lens shared by two circles. Its half width is 0.98 - 0.52 = 0.46, and its tips lie
  // sqrt(0.98² - 0.52²), about 0.83, above and below the middle; the box in MakeProps must fit
  // these.
  Shape blade = Circle({-0.52f, 0}, 0.98f) & Circle({0.52f, 0}, 0.98f);
  B(c, blade, p.main, p);
  Color vein = Darker(p.main, 0.35f);
  c.Fill(Segment({0, -0.7f}, {0, 0.78f}, 0.03f), vein);
  for (float y : {-0.35f, 0.f, 0.35f}) {
    c.Fill(Segment({0, y + 0.1f}, {-0.28f, y - 0.14f}, 0.02f), vein);
    c.Fill(Segment({0, y + 0.1f}, {0.28f, y - 0.14f}, 0.02f), vein);
  }
}

void DrawFlower(Canvas& c, const PropPaint& p) {
  for (int i = 0; i < 6; ++i) {
    float a = i * Pi / 3;
    // Each petal's long axis points away from the centre. It spans 0.56 - 0.36 = 0.2 to 0.92, and
    // the middle disc of radius 0.32 covers the inner ends.
    B(c, Turned(Ellipse({}, {0.36f, 0.24f}), Polar(a, 0.56f), a), p.main, p);
  }
  B(c, Circle({}, 0.32f), p.accent, p);
  for (int i = 0; i < 5; ++i) Flat(c, Circle(Polar(i * 1.3f, 0.15f), 0.04f), Darker(p.accent, 0.4f));
}

void DrawCandle(Canvas& c, const PropPaint& p) {
  // The glow comes first so that it lies behind the candle and the flame.
  Glow(c, {0, -0.62f}, 0.42f, Hex(0xFFD36B, 0.6f));
  Shape body = RoundRect({-0.3f, -0.34f, 0.3f, 0.96f}, 0.06f) | Circle({-0.16f, -0.1f}, 0.09f) |
               RoundRect({-0.25f, -0.3f, -0.07f, 0.1f}, 0.09f);
  B(c, body, p.main, p);
  // The wick ends at y -0.5. The flame, drawn afterwards, reaches down to -0.58 + 0.13 = -0.45 and
  // so covers that end.
  c.Fill(Segment({0, -0.34f}, {0, -0.5f}, 0.03f), Hex(0x333333));
  Shape flame =
      SmoothUnion(Circle({0, -0.58f}, 0.13f), Polygon({{-0.08f, -0.62f}, {0, -0.98f}, {0.08f, -0.62f}}), 0.06f);
  Detail(c, flame, Hex(0xFFB13B), p);
  Flat(c, Circle({0, -0.6f}, 0.06f), Hex(0xFFF2B0));
}

void DrawBook(Canvas& c, const PropPaint& p) {
  // The page block starts at y 0.36 and the cover, drawn over it, ends at 0.4, so no gap opens
  // between them.
  B(c, RoundRect({-0.76f, 0.36f, 0.86f, 0.66f}, 0.06f), Cream, p);
  for (float y : {0.45f, 0.53f}) c.Fill(RoundRect({-0.66f, y, 0.82f, y + 0.015f}), Hex(0xC9B48E));
  Shape cover = RoundRect({-0.86f, -0.64f, 0.84f, 0.4f}, 0.08f);
  B(c, cover, p.main, p);
  Flat(c, RoundRect({-0.86f, -0.64f, -0.62f, 0.4f}, 0.06f), Darker(p.main, 0.3f));
  Detail(c, RoundRect({-0.32f, -0.38f, 0.56f, -0.1f}, 0.04f), p.accent, p);
}

void DrawClock(Canvas& c, const PropPaint& p) {
  // Legs and bells are painted before the case, which covers their inner ends.
  c.Fill(Segment({-0.45f, 0.6f}, {-0.62f, 0.92f}, 0.07f), Darker(p.main, 0.4f));
  c.Fill(Segment({0.45f, 0.6f}, {0.62f, 0.92f}, 0.07f), Darker(p.main, 0.4f));
  B(c, Circle({-0.56f, -0.66f}, 0.26f), p.accent, p);
  B(c, Circle({0.56f, -0.66f}, 0.26f), p.accent, p);
  B(c, Circle({0, 0.06f}, 0.76f), p.main, p);
  Detail(c, Circle({0, 0.06f}, 0.58f), Cream, p);
  // Twelve marks a twelfth of a turn apart. The case, face, marks and hands share the centre (0,
  // 0.06), so they have to be moved together.
  for (int i = 0; i < 12; ++i) Flat(c, Circle(Vec{0, 0.06f} + Polar(i * Pi / 6, 0.47f), 0.03f), Hex(0x5B4A3A));
  c.Fill(Segment({0, 0.06f}, {0.24f, -0.2f}, 0.045f), Hex(0x2E2A28));
  c.Fill(Segment({0, 0.06f}, {-0.1f, 0.36f}, 0.035f), Hex(0x2E2A28));
  Flat(c, Circle({0, 0.06f}, 0.07f), p.accent);
}

void DrawTeapot(Canvas& c, const PropPaint& p) {
  // Handle and spout lie under the body, which hides where they join it.
  B(c, Stroke(Ellipse({-0.62f, 0.12f}, {0.28f, 0.34f}), 0.12f), p.main, p);
  B(c, Polygon({{0.42f, 0.08f}, {0.96f, -0.34f}, {1.f, -0.22f}, {0.55f, 0.42f}}), p.main, p);
  Shape body = Ellipse({0, 0.18f}, {0.62f, 0.56f});
  B(c, body, p.main, p);
  // Of the ring along the body's edge, the part between y 0.05 and 0.3 is kept, which leaves one
  // accent patch at each side instead of a band across the front.
  c.Fill(body & Stroke(Ellipse({0, 0.18f}, {0.62f, 0.56f}), 0.16f) & RoundRect({-1, 0.05f, 1, 0.3f}), p.accent);
  B(c, Ellipse({0, -0.36f}, {0.36f, 0.12f}), Darker(p.main, 0.1f), p);
  B(c, Circle({0, -0.54f}, 0.1f), p.accent, p);
}

void DrawBalloon(Canvas& c, const PropPaint& p) {
  std::vector<Vec> string;
  // Thirteen points swinging up to 0.06 to either side, from y 0.44 down to 0.44 + 12 * 0.046 =
  // 0.992, just inside the prop's box.
  for (int i = 0; i <= 12; ++i) string.push_back({0.06f * std::sin(i * 1.1f), 0.44f + i * 0.046f});
  c.Fill(Polyline(string, 0.022f), Hex(0x6D6D6D));
  B(c, Polygon({{-0.1f, 0.5f}, {0.1f, 0.5f}, {0, 0.38f}}), p.main, p);
  B(c, Ellipse({0, -0.3f}, {0.6f, 0.7f}), p.main, p);
  Flat(c, Ellipse({-0.26f, -0.56f}, {0.08f, 0.16f}), WithAlpha(White, 0.7f));
}

void DrawShell(Canvas& c, const PropPaint& p) {
  B(c, RoundRect({-0.26f, 0.52f, 0.26f, 0.8f}, 0.08f), Darker(p.main, 0.15f), p);
  Shape fan =
      Circle({0, 0.6f}, 1.3f) & Polygon({{0, 0.78f}, {-1.1f, -0.4f}, {-0.55f, -0.98f}, {0.55f, -0.98f}, {1.1f, -0.4f}});
  // Seven bumps scallop the upper edge, at 0.3 radian steps from -0.9 to 0.9 around straight up.
  for (int i = 0; i <= 6; ++i) fan = fan | Circle(Vec{0, 0.62f} + Polar(-Pi / 2 + (i - 3) * 0.3f, 1.26f), 0.15f);
  // Ends the fan at y 0.7, so that the lower part of the base drawn first, which reaches 0.8,
  // stays visible.
  fan = fan & RoundRect({-1, -1, 1, 0.7f});
  B(c, fan, p.main, p);
  for (int i = 0; i < 6; ++i) {
    // The offset of 2.5 instead of 3 puts the ribs at 0.15, 0.45 and 0.75 radians to each side, in
    // the grooves between the bumps. Ribs and bumps must keep the same step.
    Vec tip = Vec{0, 0.62f} + Polar(-Pi / 2 + (i - 2.5f) * 0.3f, 1.2f);
    c.Fill(fan & Segment({0, 0.62f}, tip, 0.035f), WithAlpha(Darker(p.main, 0.4f), 0.8f));
  }
}

void DrawCrown(Canvas& c, const PropPaint& p) {
  Shape crown = Grow(Polygon({{-0.88f, 0.58f},
                              {-0.92f, -0.38f},
                              {-0.46f, 0.02f},
                              {0, -0.58f},
                              {0.46f, 0.02f},
                              {0.92f, -0.38f},
                              {0.88f, 0.58f}}),
                     0.05f);
  B(c, crown, p.main, p);
  // The knobs' centres lie 0.06 above the polygon's three peaks, so a changed peak needs its knob
  // moved too.
  for (Vec tip : {Vec{-0.92f, -0.44f}, Vec{0, -0.64f}, Vec{0.92f, -0.44f}}) B(c, Circle(tip, 0.11f), p.main, p);
  Flat(c, crown & RoundRect({-1, 0.3f, 1, 0.44f}), Darker(p.main, 0.25f));
  for (float x : {-0.5f, 0.f, 0.5f}) Detail(c, Circle({x, 0.16f}, 0.1f), p.accent, p);
}

void DrawPotion(Canvas& c, const PropPaint& p) {
  Shape glass = Circle({0, 0.36f}, 0.6f) | RoundRect({-0.2f, -0.74f, 0.2f, 0.f}, 0.05f);
  // Outline fills the whole enlarged shape, not just a rim. The glass over it has an opacity of
  // 0.9, so a tenth of the dark blue shows through and tints it.
  Outline(c, glass, Hex(0x3C5570), p.ink.outline);
  c.Fill(glass, Hex(0xDDF1FF, 0.9f));
  // Repeats the circle of the bottle and cuts it at y 0.14 for a level surface; a change to the
  // bottle's circle belongs here as well.
  Shape liquid = Circle({0, 0.36f}, 0.6f) & RoundRect({-1, 0.14f, 1, 1});
  c.Fill(liquid, Linear({0, 0.1f}, Lighter(p.main, 0.2f), {0, 1}, Darker(p.main, 0.2f)));
  for (Vec b : {Vec{-0.18f, 0.5f}, Vec{0.14f, 0.34f}, Vec{0.02f, 0.68f}})
    Flat(c, Circle(b, 0.05f), WithAlpha(White, 0.6f));
  Flat(c, Ellipse({-0.3f, 0.1f}, {0.07f, 0.16f}), WithAlpha(White, 0.8f));
  B(c, RoundRect({-0.24f, -0.98f, 0.24f, -0.7f}, 0.06f), Hex(0xB07A4A), p);
}

void DrawPear(Canvas& c, const PropPaint& p) {
  c.Fill(Segment({0, -0.52f}, {0.08f, -0.92f}, 0.05f), Brown);
  // The wide blend of 0.4 fills the waist between the two circles and gives one smooth outline.
  B(c, SmoothUnion(Circle({0, 0.38f}, 0.55f), Circle({0, -0.26f}, 0.3f), 0.4f), p.main, p);
  B(c, Turned(Ellipse({}, {0.24f, 0.1f}), {0.3f, -0.78f}, -0.4f), Leaf, p);
}

void DrawCherries(Canvas& c, const PropPaint& p) {
  // Both stems end at (0.12, -0.82). Their lower ends lie inside the cherries, which are drawn
  // later and hide them.
  c.Fill(Polyline(QuadraticPoints({-0.42f, 0.2f}, {-0.2f, -0.5f}, {0.12f, -0.82f}), 0.04f), Hex(0x5E7A2E));
  c.Fill(Polyline(QuadraticPoints({0.42f, 0.24f}, {0.3f, -0.4f}, {0.12f, -0.82f}), 0.04f), Hex(0x5E7A2E));
  B(c, Turned(Ellipse({}, {0.26f, 0.11f}), {0.36f, -0.8f}, 0.3f), Leaf, p);
  B(c, Circle({-0.44f, 0.46f}, 0.38f), p.main, p);
  B(c, Circle({0.44f, 0.52f}, 0.36f), Darker(p.main, 0.08f), p);
}

void DrawButterfly(Canvas& c, const PropPaint& p) {
  // Multiplying x positions and angles by `s` mirrors one half onto the other. The lower wing goes
  // under the upper one, and the body after the loop covers the wing roots.
  for (float s : {-1.f, 1.f}) {
    c.Fill(Polyline(QuadraticPoints({s * 0.04f, -0.46f}, {s * 0.1f, -0.72f}, {s * 0.3f, -0.8f}), 0.025f),
           Hex(0x2E2A28));
    Flat(c, Circle({s * 0.3f, -0.8f}, 0.05f), Hex(0x2E2A28));
    B(c, Turned(Ellipse({}, {0.34f, 0.26f}), {s * 0.36f, 0.36f}, s * -0.5f), Darker(p.main, 0.1f), p);
    Shape upper = Turned(Ellipse({}, {0.5f, 0.36f}), {s * 0.48f, -0.24f}, s * 0.45f);
    B(c, upper, p.main, p);
    c.Fill(upper & Circle({s * 0.56f, -0.28f}, 0.14f), p.accent);
  }
  B(c, RoundRect({-0.08f, -0.52f, 0.08f, 0.6f}, 0.08f), Hex(0x3D3530), p);
}

void DrawFeather(Canvas& c, const PropPaint& p) {
  // The circles' centres differ by 0.1 in height, so the lens they share leans a little instead of
  // standing upright.
  Shape vane = Circle({-0.7f, 0.05f}, 1.f) & Circle({0.7f, -0.05f}, 1.f);
  // Two narrow slits, one turned in from each edge, split the vane. They are cut before Body runs,
  // so the outline follows them.
  vane = vane - Turned(RoundRect({-0.02f, 0, 0.5f, 0.05f}), {0.28f, -0.1f}, -0.5f) -
         Turned(RoundRect({-0.5f, 0, 0.02f, 0.05f}), {-0.27f, 0.3f}, 0.5f);
  B(c, vane, p.main, p);
  c.Fill(Polyline(QuadraticPoints({0.02f, -0.7f}, {0.06f, 0.2f}, {0, 0.98f}), 0.035f), Darker(p.main, 0.45f));
}

void DrawRing(Canvas& c, const PropPaint& p) {
  // The band is gold whatever the paint; the main colour goes to the gem, which is why the ring's
  // palette in MakeProps lists gem colours.
  B(c, Stroke(Circle({0, 0.22f}, 0.58f), 0.16f), Gold, p);
  Shape gem = Polygon({{-0.3f, -0.55f}, {-0.16f, -0.78f}, {0.16f, -0.78f}, {0.3f, -0.55f}, {0, -0.26f}});
  B(c, gem, p.main, p);
  // Darkens the gem below its widest line at y -0.55, so the lower facets stand apart from the
  // top.
  c.Fill(gem & Polygon({{-0.3f, -0.55f}, {0.3f, -0.55f}, {0, -0.26f}}), WithAlpha(Darker(p.main, 0.3f), 0.6f));
}

void DrawHat(Canvas& c, const PropPaint& p) {
  // The brim goes first, so the top of the hat stands on its middle and hides the line behind it.
  B(c, Ellipse({0, 0.56f}, {0.96f, 0.2f}), p.main, p);
  Shape top = RoundRect({-0.56f, -0.76f, 0.56f, 0.58f}, 0.1f);
  B(c, top, p.main, p);
  Flat(c, top & RoundRect({-1, 0.22f, 1, 0.44f}), p.accent);
  Detail(c, Turned(Ellipse({}, {0.12f, 0.2f}), {0.3f, 0.18f}, 0.4f), Lighter(p.accent, 0.3f), p);
}

void DrawGlasses(Canvas& c, const PropPaint& p) {
  for (float s : {-1.f, 1.f}) {
    // Both boxes are written out because multiplying x by `s` would swap x0 and x1 on the left
    // side and make that box empty.
    Box lens = s < 0 ? Box{-0.96f, -0.34f, -0.12f, 0.36f} : Box{0.12f, -0.34f, 0.96f, 0.36f};
    c.Fill(RoundRect(lens, 0.26f), Hex(0xBFE6FF, 0.55f));
    // A diagonal glint from the lower left to the upper right corner, cut to the lens. The frame
    // comes after it and covers the rim of the glass.
    c.Fill(RoundRect(lens, 0.26f) & Segment({lens.x0, lens.y1}, {lens.x1, lens.y0}, 0.08f), WithAlpha(White, 0.55f));
    B(c, Stroke(RoundRect(lens, 0.26f), 0.11f), p.main, p);
  }
  B(c, Polyline(QuadraticPoints({-0.16f, -0.1f}, {0, -0.26f}, {0.16f, -0.1f}, 8), 0.05f), p.main, p);
}

void DrawSock(Canvas& c, const PropPaint& p) {
  // Leg and foot are blended into one shape, so the ankle is a smooth bend and the stripes and
  // patches can be cut to the whole sock.
  Shape sock = SmoothUnion(RoundRect({-0.5f, -0.82f, 0.16f, 0.5f}, 0.12f),
                           RoundRect({-0.5f, 0.06f, 0.74f, 0.62f}, 0.28f), 0.12f);
  B(c, sock, p.main, p);
  for (float y : {-0.52f, -0.3f}) c.Fill(sock & RoundRect({-1, y, 1, y + 0.1f}), p.accent);
  // This circle colours the toe and the next one the heel; the parts beyond the sock are cut off.
  c.Fill(sock & Circle({0.72f, 0.36f}, 0.3f), p.accent);
  c.Fill(sock & Circle({-0.5f, 0.56f}, 0.28f), p.accent);
  B(c, RoundRect({-0.56f, -0.98f, 0.22f, -0.76f}, 0.08f), Lighter(p.main, 0.3f), p);
}

void DrawLollipop(Canvas& c, const PropPaint& p) {
  B(c, RoundRect({-0.06f, 0.1f, 0.06f, 1.f}, 0.05f), White, p);
  Shape candy = Circle({0, -0.34f}, 0.62f);
  B(c, candy, p.main, p);
  std::vector<Vec> spiral;
  // The radius grows from 0.02 to 0.02 + 60 * 0.0095 = 0.59, inside the candy's 0.62, while the
  // angle reaches 13.2 radians, a little over two turns.
  for (int i = 0; i <= 60; ++i) spiral.push_back(Vec{0, -0.34f} + Polar(i * 0.22f, 0.02f + i * 0.0095f));
  c.Fill(candy & Polyline(spiral, 0.06f), WithAlpha(p.accent, 0.9f));
}

void DrawGift(Canvas& c, const PropPaint& p) {
  for (float s : {-1.f, 1.f}) B(c, Turned(Ellipse({}, {0.3f, 0.16f}), {s * 0.26f, -0.56f}, s * -0.5f), p.accent, p);
  Shape box = RoundRect({-0.78f, -0.2f, 0.78f, 0.86f}, 0.06f);
  B(c, box, p.main, p);
  Shape lid = RoundRect({-0.88f, -0.44f, 0.88f, -0.14f}, 0.06f);
  B(c, lid, Lighter(p.main, 0.08f), p);
  // Cutting the ribbon to box and lid together gives one stripe that runs unbroken over both, so
  // it has to follow both bodies.
  c.Fill((box | lid) & RoundRect({-0.13f, -1, 0.13f, 1}), p.accent);
  Detail(c, Circle({0, -0.5f}, 0.12f), p.accent, p);
}

void DrawGem(Canvas& c, const PropPaint& p) {
  Shape gem = Polygon({{-0.9f, -0.28f}, {-0.5f, -0.72f}, {0.5f, -0.72f}, {0.9f, -0.28f}, {0, 0.84f}});
  B(c, gem, p.main, p);
  // The facets share the line y -0.28, where the gem is widest: this triangle runs from it to the
  // lower tip, the next polygon from it to the top edge.
  c.Fill(
      Polygon({{-0.9f, -0.28f}, {0.9f, -0.28f}, {0, 0.84f}}) & Polygon({{-0.3f, -0.28f}, {0.3f, -0.28f}, {0, 0.84f}}),
      WithAlpha(Lighter(p.main, 0.4f), 0.7f));
  c.Fill(Polygon({{-0.5f, -0.72f}, {0.5f, -0.72f}, {0.3f, -0.28f}, {-0.3f, -0.28f}}),
         WithAlpha(Lighter(p.main, 0.5f), 0.6f));
  Flat(c, Star({-0.42f, -0.46f}, 4, 0.16f, 0.04f, 0), WithAlpha(White, 0.9f));
}

void DrawMoon(Canvas& c, const PropPaint& p) {
  // The circle taken away sits up and to the right, so the crescent is thickest at the lower left.
  // The craters are cut to what remains.
  Shape moon = Circle({-0.1f, 0}, 0.9f) - Circle({0.42f, -0.28f}, 0.74f);
  B(c, moon, p.main, p);
  for (Vec cr : {Vec{-0.6f, 0.1f}, Vec{-0.3f, 0.55f}, Vec{-0.62f, -0.38f}})
    c.Fill(moon & Circle(cr, 0.09f), WithAlpha(Darker(p.main, 0.25f), 0.7f));
}

void DrawAnchor(Canvas& c, const PropPaint& p) {
  // One union gives the anchor a single outline. The arms are the lower part of a ring, kept below
  // y 0.3, and the two triangles form their points.
  Shape anchor = Stroke(Circle({0, -0.78f}, 0.17f), 0.1f) | Segment({0, -0.6f}, {0, 0.8f}, 0.09f) |
                 Segment({-0.42f, -0.42f}, {0.42f, -0.42f}, 0.08f) |
                 (Stroke(Circle({0, 0.06f}, 0.78f), 0.14f) & RoundRect({-1, 0.3f, 1, 1})) |
                 Polygon({{-0.9f, 0.15f}, {-0.6f, 0.38f}, {-0.92f, 0.52f}}) |
                 Polygon({{0.9f, 0.15f}, {0.6f, 0.38f}, {0.92f, 0.52f}});
  B(c, anchor, p.main, p);
}

void DrawAcorn(Canvas& c, const PropPaint& p) {
  Shape nut = Ellipse({0, 0.28f}, {0.5f, 0.62f}) | Circle({0, 0.9f}, 0.06f);
  B(c, nut, p.main, p);
  c.Fill(Segment({0, -0.5f}, {0.1f, -0.96f}, 0.06f), Brown);
  // Cut at y -0.04 and then grown by 0.04, so the cap's lower edge lies near 0, over the top of
  // the nut and the foot of the stem.
  Shape cap = Ellipse({0, -0.22f}, {0.66f, 0.36f}) & RoundRect({-1, -1, 1, -0.04f});
  cap = Grow(cap, 0.04f);
  B(c, cap, Hex(0x9C6B3E), p);
  // Each line slants right by 0.2, the same as the step, so one ends below the place where the
  // next begins.
  for (float x = -0.5f; x <= 0.5f; x += 0.2f)
    c.Fill(cap & Segment({x, -0.5f}, {x + 0.2f, -0.02f}, 0.02f), Hex(0x6D4526));
}

void DrawCarrot(Canvas& c, const PropPaint& p) {
  // The ellipse is tall and narrow, so turning it by the same `a` that moves it round the circle
  // makes the three leaves fan out. The root covers their lower ends.
  for (float a : {-0.45f, 0.f, 0.45f})
    B(c, Turned(Ellipse({}, {0.1f, 0.3f}), Polar(-Pi / 2 + a, 0.66f) + Vec{0, 0.1f}, a), Leaf, p);
  Shape root = Grow(Polygon({{-0.34f, -0.38f}, {0.34f, -0.38f}, {0.02f, 0.96f}}), 0.05f);
  B(c, root, p.main, p);
  for (float y : {-0.1f, 0.2f, 0.5f})
    c.Fill(root & Segment({-0.3f, y}, {0.0f, y + 0.04f}, 0.02f), Darker(p.main, 0.4f));
}

void DrawBall(Canvas& c, const PropPaint& p) {
  Shape ball = Circle({}, 0.9f);
  // The white ball stays visible between the coloured wedges: each takes 0.9 of the 2.09 radians
  // between neighbouring centres.
  B(c, ball, White, p);
  Color colours[3] = {p.main, p.accent, Hex(0x3FA7E0)};
  for (int i = 0; i < 3; ++i) {
    float a = i * 2 * Pi / 3;
    // The corners lie 1.5 out, so even the middle of the far edge, at 1.5 * cos(0.45) or about
    // 1.35, is beyond the ball's radius of 0.9 and the cut leaves a round edge.
    Shape wedge = Polygon({{0, 0}, Polar(a - 0.45f, 1.5f), Polar(a + 0.45f, 1.5f)});
    c.Fill(ball & wedge, colours[i]);
  }
  Flat(c, Circle({}, 0.14f), White);
  c.Fill(ball & Ellipse({-0.3f, -0.4f}, {0.3f, 0.18f}), WithAlpha(White, 0.4f), 4);
}

void DrawSnowflake(Canvas& c, const PropPaint& p) {
  // Arms and side branches are collected in one shape before Body runs. Drawn singly, each would
  // lay its outline over its neighbours.
  Shape flake = Circle({}, 0.16f);
  for (int i = 0; i < 6; ++i) {
    float a = i * Pi / 3;
    flake = flake | Segment({}, Polar(a, 0.9f), 0.07f);
    for (float r : {0.45f, 0.68f}) {
      Vec at = Polar(a, r);
      flake = flake | Segment(at, at + Polar(a + 0.8f, 0.22f), 0.05f) | Segment(at, at + Polar(a - 0.8f, 0.22f), 0.05f);
    }
  }
  B(c, flake, p.main, p);
}

void DrawStarfish(Canvas& c, const PropPaint& p) {
  // The spots below repeat this centre and this starting angle of -Pi / 2 + 0.2 to stay on the
  // arms, so the three have to change together.
  Shape star = Grow(Star({0, 0.08f}, 5, 0.82f, 0.36f, -Pi / 2 + 0.2f), 0.1f);
  B(c, star, p.main, p);
  for (int i = 0; i < 5; ++i)
    for (float r : {0.25f, 0.48f})
      Flat(c, Circle(Vec{0, 0.08f} + Polar(-Pi / 2 + 0.2f + i * 2 * Pi / 5, r), 0.05f), p.accent);
}

void DrawBoot(Canvas& c, const PropPaint& p) {
  Shape boot =
      SmoothUnion(RoundRect({-0.54f, -0.9f, 0.2f, 0.5f}, 0.1f), RoundRect({-0.54f, 0.1f, 0.8f, 0.76f}, 0.3f), 0.14f);
  B(c, boot, p.main, p);
  // The boot ends at y 0.76, so the cut at 0.66 leaves a sole 0.1 high that follows its rounded
  // corners.
  Flat(c, boot & RoundRect({-1, 0.66f, 1, 1}), Darker(p.main, 0.4f));
  B(c, RoundRect({-0.62f, -0.98f, 0.28f, -0.78f}, 0.08f), p.accent, p);
}

void DrawCupcake(Canvas& c, const PropPaint& p) {
  Shape wrap = Polygon({{-0.66f, 0.08f}, {0.66f, 0.08f}, {0.48f, 0.88f}, {-0.48f, 0.88f}});
  B(c, wrap, p.accent, p);
  // Six ribs from -0.45 to 0.45. The limit is slightly higher, so rounding in the repeated
  // additions cannot drop the last one. The upper ends are spread by 1.3 to follow the taper of
  // the wrapper.
  for (float x = -0.45f; x <= 0.46f; x += 0.18f)
    c.Fill(wrap & Segment({x * 1.3f, 0.1f}, {x, 0.9f}, 0.025f), Darker(p.accent, 0.3f));
  Shape icing =
      Ellipse({0, 0.02f}, {0.76f, 0.26f}) | Ellipse({0, -0.24f}, {0.58f, 0.24f}) | Ellipse({0, -0.46f}, {0.36f, 0.2f});
  B(c, icing, p.main, p);
  B(c, Circle({0.04f, -0.74f}, 0.16f), Hex(0xE0283C), p);
  // The turn comes from the position: a sprinkle at x -0.4 is turned by -1.2 radians, one at 0.3
  // by 0.9, so they point different ways without random numbers.
  for (Vec s : {Vec{-0.4f, -0.1f}, Vec{0.3f, -0.3f}, Vec{0.44f, 0.05f}, Vec{-0.1f, -0.4f}})
    Flat(c, Turned(RoundRect({-0.06f, -0.02f, 0.06f, 0.02f}, 0.02f), s, s.x * 3), Hex(0x7FD3F2));
}

void DrawPencil(Canvas& c, const PropPaint& p) {
  B(c, Polygon({{0.56f, -0.2f}, {0.98f, 0}, {0.56f, 0.2f}}), Hex(0xF2C894), p);
  // The lead continues the slope of the wooden tip: at x 0.84 its half height is 0.2 * 0.14 /
  // 0.42, about 0.07.
  Flat(c, Polygon({{0.84f, -0.07f}, {0.98f, 0}, {0.84f, 0.07f}}), Hex(0x3A3A3A));
  Shape body = RoundRect({-0.66f, -0.2f, 0.58f, 0.2f}, 0.02f);
  B(c, body, p.main, p);
  c.Fill(body & RoundRect({-1, -0.05f, 1, 0.05f}), Lighter(p.main, 0.25f));
  B(c, RoundRect({-0.8f, -0.2f, -0.6f, 0.2f}, 0.02f), Hex(0xBFC4C8), p);
  B(c, RoundRect({-0.98f, -0.19f, -0.78f, 0.19f}, 0.08f), Hex(0xF59AB5), p);
}

void DrawHeart(Canvas& c, const PropPaint& p) {
  Shape heart = Heart({0, 0.04f}, 1.9f);
  B(c, heart, p.main, p);
  // The same centre with a size of 1.5 instead of 1.9 gives a line that runs inside the heart's
  // edge.
  c.Fill(Stroke(Heart({0, 0.04f}, 1.5f), 0.07f), WithAlpha(p.accent, 0.9f));
}

void DrawEgg(Canvas& c, const PropPaint& p) {
  Shape egg = SmoothUnion(Ellipse({0, 0.18f}, {0.66f, 0.68f}), Ellipse({0, -0.3f}, {0.46f, 0.6f}), 0.3f);
  B(c, egg, p.main, p);
  std::vector<Vec> zig;
  // Eleven points from x -0.8 to 0.8, switching between y 0.14 and -0.02. The zigzag is wider than
  // the egg and is cut to it.
  for (int i = 0; i <= 10; ++i) zig.push_back({-0.8f + i * 0.16f, (i % 2) ? -0.02f : 0.14f});
  c.Fill(egg & Polyline(zig, 0.06f), p.accent);
  // The outer dots sit 0.06 lower than the middle one, so the row bends with the egg.
  for (float x : {-0.3f, 0.f, 0.3f})
    c.Fill(egg & Circle({x, -0.42f + std::fabs(x) * 0.2f}, 0.07f), Lighter(p.accent, 0.2f));
}

void DrawDice(Canvas& c, const PropPaint& p) {
  B(c, RoundRect({-0.82f, -0.82f, 0.82f, 0.82f}, 0.22f), p.main, p);
  for (Vec pip : {Vec{-0.42f, -0.42f}, Vec{0.42f, -0.42f}, Vec{0, 0}, Vec{-0.42f, 0.42f}, Vec{0.42f, 0.42f}})
    Flat(c, Circle(pip, 0.14f), p.accent);
}

const Color Red = Hex(0xE2413B), Orange = Hex(0xF58A2A), Yellow = Hex(0xF7CE3E), Green = Hex(0x5CB85C),
            Teal = Hex(0x2BB3A6), Blue = Hex(0x3C8CE0), Purple = Hex(0x9A5BD0), Pink = Hex(0xF27BAA),
            Silver = Hex(0xC7CDD4), Navy = Hex(0x34507A);

std::vector<PropKind> MakeProps() {
  using P = Placement;
  // A row holds the name, the bounds, the zone, the main colours, the accents and the drawer. The
  // bounds must enclose the drawing without its outline, because RenderProp sizes the canvas from
  // them and parts outside may be cut off. The name also goes into layer keys and file names.
  return {
      {"key", {-1, -0.45f, 1, 0.45f}, P::Ground, {Gold, Silver, Hex(0xD9A15B)}, {Red, Teal, Blue}, DrawKey},
      {"mug", {-0.95f, -0.8f, 0.85f, 0.92f}, P::Ground, {Red, Blue, Teal, Yellow, White}, {White, Pink, Navy}, DrawMug},
      {"star", {-1, -0.9f, 1, 0.95f}, P::Air, {Yellow, Hex(0xFFD95A)}, {Orange}, DrawStar},
      {"apple", {-0.92f, -0.95f, 0.92f, 0.8f}, P::Ground, {Red, Hex(0x8CCB3F), Hex(0xF4C542)}, {Leaf}, DrawApple},
      {"bell", {-0.9f, -1, 0.9f, 0.96f}, P::Any, {Gold, Silver, Hex(0xE8A33D)}, {Red, Teal}, DrawBell},
      {"umbrella", {-1, -1, 1, 1}, P::Any, {Red, Blue, Purple, Teal, Yellow}, {White, Yellow, Pink}, DrawUmbrella},
      {"fish", {-1, -0.62f, 0.82f, 0.5f}, P::Any, {Orange, Teal, Yellow, Blue}, {White, Navy, Red}, DrawFish},
      {"mushroom", {-0.98f, -0.86f, 0.98f, 0.9f}, P::Ground, {Red, Hex(0xC9733A), Purple}, {White}, DrawMushroom},
      {"leaf", {-0.5f, -0.86f, 0.5f, 1}, P::Air, {Green, Orange, Hex(0xD9483B), Yellow}, {Green}, DrawLeaf},
      {"flower",
       {-0.96f, -0.96f, 0.96f, 0.96f},
       P::Any,
       {Pink, Purple, Yellow, White, Red},
       {Yellow, Orange},
       DrawFlower},
      {"candle", {-0.45f, -1, 0.45f, 1}, P::Ground, {White, Pink, Hex(0xF7E7A1), Teal}, {Yellow}, DrawCandle},
      {"book", {-0.92f, -0.7f, 0.92f, 0.72f}, P::Ground, {Blue, Red, Green, Purple, Navy}, {Yellow, White}, DrawBook},
      {"clock", {-0.86f, -0.96f, 0.86f, 0.98f}, P::Ground, {Red, Teal, Blue, Yellow}, {Gold, Silver}, DrawClock},
      {"teapot", {-0.98f, -0.66f, 1.06f, 0.8f}, P::Ground, {Teal, White, Pink, Blue}, {Gold, Navy, Pink}, DrawTeapot},
      {"balloon",
       {-0.66f, -1.04f, 0.66f, 1.02f},
       P::Air,
       {Red, Blue, Yellow, Pink, Purple, Green},
       {White},
       DrawBalloon},
      {"shell", {-1.04f, -1.12f, 1.04f, 0.86f}, P::Ground, {Hex(0xF7B7A3), Hex(0xF4D6B0), Pink}, {Orange}, DrawShell},
      {"crown", {-1.06f, -0.8f, 1.06f, 0.66f}, P::Any, {Gold, Silver}, {Red, Blue, Green, Purple}, DrawCrown},
      {"potion", {-0.66f, -1, 0.66f, 1}, P::Ground, {Purple, Green, Pink, Blue, Red}, {White}, DrawPotion},
      {"pear", {-0.6f, -0.96f, 0.6f, 0.96f}, P::Ground, {Hex(0xB7D34A), Yellow, Hex(0xD8A84A)}, {Leaf}, DrawPear},
      {"cherries", {-0.86f, -0.94f, 0.84f, 0.92f}, P::Ground, {Hex(0xD4213B), Hex(0xB0163A)}, {Leaf}, DrawCherries},
      {"butterfly",
       {-1.04f, -0.86f, 1.04f, 0.72f},
       P::Air,
       {Blue, Orange, Purple, Yellow, Pink},
       {White, Yellow, Navy},
       DrawButterfly},
      {"feather", {-0.44f, -1, 0.44f, 1}, P::Air, {Teal, Pink, White, Yellow, Purple}, {White}, DrawFeather},
      {"ring", {-0.86f, -0.86f, 0.86f, 0.96f}, P::Ground, {Red, Blue, Green, Purple, Hex(0x9FE7F5)}, {Gold}, DrawRing},
      {"hat",
       {-1, -0.9f, 1, 0.8f},
       P::Ground,
       {Navy, Hex(0x3A3A3A), Purple, Red, Hex(0x6B4A2E)},
       {Red, Yellow, Teal},
       DrawHat},
      {"glasses", {-1.06f, -0.48f, 1.06f, 0.48f}, P::Ground, {Red, Hex(0x2E2A28), Blue, Purple}, {White}, DrawGlasses},
      {"sock", {-0.62f, -1.02f, 0.78f, 0.66f}, P::Ground, {Red, Blue, Green, Pink, Yellow}, {White, Navy}, DrawSock},
      {"lollipop", {-0.7f, -1, 0.7f, 1}, P::Any, {Pink, Red, Teal, Purple, Yellow}, {White}, DrawLollipop},
      {"gift",
       {-0.92f, -0.76f, 0.92f, 0.9f},
       P::Ground,
       {Red, Blue, Green, Purple, Teal},
       {Yellow, White, Pink},
       DrawGift},
      {"gem", {-0.94f, -0.76f, 0.94f, 0.88f}, P::Any, {Hex(0x4FC3F7), Red, Green, Purple, Pink}, {White}, DrawGem},
      {"moon", {-1.04f, -0.94f, 0.82f, 0.94f}, P::Air, {Hex(0xFFE28A), Hex(0xF4F0D8)}, {White}, DrawMoon},
      {"anchor", {-0.96f, -1.02f, 0.96f, 0.92f}, P::Ground, {Navy, Hex(0x56606B), Red}, {White}, DrawAnchor},
      {"acorn", {-0.72f, -0.98f, 0.72f, 0.98f}, P::Ground, {Hex(0xC98A4B), Hex(0xB5763C)}, {Brown}, DrawAcorn},
      {"carrot", {-0.52f, -1.06f, 0.52f, 1.02f}, P::Ground, {Orange}, {Leaf}, DrawCarrot},
      {"ball", {-0.92f, -0.92f, 0.92f, 0.92f}, P::Ground, {Red, Orange}, {Yellow, Green}, DrawBall},
      {"snowflake", {-0.98f, -0.98f, 0.98f, 0.98f}, P::Air, {Hex(0xE6F6FF), Hex(0xBFE3FF)}, {White}, DrawSnowflake},
      {"starfish",
       {-0.96f, -0.96f, 0.96f, 0.96f},
       P::Ground,
       {Orange, Red, Pink, Yellow},
       {White, Yellow},
       DrawStarfish},
      {"boot", {-0.66f, -1.02f, 0.84f, 0.82f}, P::Ground, {Yellow, Red, Green, Blue}, {Hex(0x3A3A3A), White}, DrawBoot},
      {"cupcake",
       {-0.84f, -0.96f, 0.84f, 0.92f},
       P::Ground,
       {Pink, White, Hex(0xA36A3F), Teal},
       {Yellow, Blue, Orange},
       DrawCupcake},
      {"pencil", {-1.02f, -0.24f, 1.02f, 0.24f}, P::Ground, {Yellow, Red, Blue, Green}, {White}, DrawPencil},
      {"heart", {-1, -0.84f, 1, 0.96f}, P::Any, {Red, Pink, Purple}, {White, Yellow}, DrawHeart},
      {"egg",
       {-0.72f, -0.96f, 0.72f, 0.92f},
       P::Ground,
       {Hex(0x8FD3F5), Yellow, Pink, Hex(0xB9E58A)},
       {Purple, Red, Orange},
       DrawEgg},
      {"dice", {-0.9f, -0.9f, 0.9f, 0.9f}, P::Ground, {White, Red, Hex(0xFFF0C8)}, {Hex(0x2E2A28), White}, DrawDice},
  };
}

}  // namespace

const std::vector<PropKind>& Props() {
  // Built on the first call and not changed afterwards, so pointers to its entries stay valid.
  // FindProp hands such pointers out.
  static const std::vector<PropKind> props = MakeProps();
  return props;
}

const PropKind* FindProp(std::string_view name) {
  for (const PropKind& kind : Props())
    if (kind.name == name) return &kind;
  // An unknown name is no error here; ChooseKinds just skips it.
  return nullptr;
}

void SpriteFrame(Box box, float scale, float radians, float marginPx, int& width, int& height) {
  // Read from right to left: the box is centred on the origin, scaled and then turned. The result
  // is the upright box around the turned one, so a tilted prop needs a larger canvas.
  Box turned = (Rotation(radians) * Scaling(scale) * Translation(-box.Center())).Apply(box);
  // Rounding half the size up and doubling it gives even sides, which puts the centre on a whole
  // pixel. A turned width of 100.3 with a margin of 5 gives 110.3, half of it rounds up to 56, and
  // the sprite is 112 wide.
  width = static_cast<int>(std::ceil((turned.Width() + 2 * marginPx) / 2)) * 2;
  height = static_cast<int>(std::ceil((turned.Height() + 2 * marginPx) / 2)) * 2;
}

Canvas RenderProp(const PropKind& kind, float sizePx, float radians, const PropPaint& paint) {
  // The longer side of the unturned box becomes `sizePx`; a box of 2 by 1 at 100 pixels has a
  // scale of 50.
  float scale = sizePx / std::max(kind.box.Width(), kind.box.Height());
  int width = 0, height = 0;
  // The margin holds the outline, which lies outside the shape, and 2 pixels more. PlaceThing
  // reckons with the same margin.
  SpriteFrame(kind.box, scale, radians, paint.ink.outline + 2, width, height);
  Canvas canvas(width, height);
  // Puts the middle of the prop's box on the middle of the canvas. Many boxes are not centred on
  // the origin, so without this such a prop would run over one edge.
  canvas.SetTransform(PlaceAt({width / 2.f, height / 2.f}, scale, radians, kind.box.Center()));
  kind.draw(canvas, paint);
  return canvas;
}

PropPaint PickPaint(const PropKind& kind, Rng& rng, float outlinePx) {
  PropPaint paint{rng.Pick(kind.palette), rng.Pick(kind.accents), {}};
  float dr = paint.main.r - paint.accent.r, dg = paint.main.g - paint.accent.g, db = paint.main.b - paint.accent.b;
  // Compares the squared distance between the colours. A difference of 0.14 in each channel gives
  // 0.0588 and replaces the accent, while 0.15 gives 0.0675 and keeps it. White dice with white
  // pips would otherwise show no pips.
  if (dr * dr + dg * dg + db * db < 0.06f) paint.accent = Darker(paint.main, 0.6f);
  paint.ink.outline = outlinePx;
  return paint;
}

}  // namespace ContentGen
