/*
 * Draws the interface art and writes it as PNG files together with a JSON index of sizes and
 * stretch borders. Sprites() is the central table: each row pairs a name, a canvas size and
 * borders with a drawing function, and BuildUiKit walks it, drawing each sprite on a fresh canvas.
 * The drawing functions paint from back to front, so the order of their calls decides what covers
 * what, and y grows downwards. The splash, the logo and the home background stand outside the
 * table because they are large scenes, two of them with text that can fail to render. The index is
 * written last, from the same table.
 */
#include "tools/contentgen/UiKit.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/contentgen/Ink.h"
#include "tools/contentgen/Output.h"
#include "tools/contentgen/Props.h"
#include "tools/contentgen/SceneKit.h"

namespace ContentGen {

namespace {

// An absolute path, so the machine that builds the art needs this font installed. Without it Title
// fails, and BuildUiKit stops before writing the splash, logo, home background or index.
const char* const TitleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The kit's colours.
const Color Marigold = Hex(0xFF9F1C), Teal = Hex(0x2EC4B6), Stone = Hex(0xB8BDC4), Cream = Hex(0xFFF6E5),
            Brown = Hex(0x8A5A34), Berry = Hex(0xE8465A), Leafy = Hex(0x6CC24A), Night = Hex(0x2B2140),
            Gold = Hex(0xFFC93C);

// Widths in pixels of the edge strips that keep their size when a sprite is nine-sliced; only the
// middle stretches. All zeros means that the sprite has no borders, and Index then leaves the
// entry out.
struct Border {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One row of the sprite table. The name serves as both the PNG's file name and its key in the
// index, so it must be unique: a duplicate would overwrite the earlier picture and its entry.
struct Sprite {
  std::string name;
  int width, height;
  Border border;
  std::function<void(Canvas&)> draw;
};

// Shorthand for an InkStyle that changes just the outline and the highlight and leaves its other
// settings at their defaults. Passing 0 as the highlight turns that setting down for flat parts
// such as the ribbon tails.
InkStyle Ink(float outline, float highlight = 0.45f) {
  InkStyle ink;
  ink.outline = outline;
  ink.highlight = highlight;
  return ink;
}

// The canvas area shrunk by the same inset on each side. The inset is the room left for outlines,
// glows and shadows; a shape that grows by more than this is cut off at the canvas edge.
Box Frame(const Canvas& c, float inset) { return {inset, inset, c.Width() - inset, c.Height() - inset}; }

// A raised "candy" button face: a darker lip under a lighter body with a gloss band.
void Candy(Canvas& c, Box box, float radius, Color color) {
  // The lip scales with the button: a 124 px canvas with inset 8 gives a 108 px box and a lip of
  // about 9.7 px. The face stops that far above the bottom, which leaves the darker body visible
  // below it.
  float lip = box.Height() * 0.09f;
  Color edge = Darker(color, 0.65f);
  // The edge reaches 4 px outside the box, so callers must pass a box at least that far from the
  // canvas border.
  c.Fill(Grow(RoundRect(box, radius), 4), edge);
  c.Fill(RoundRect(box, radius), Darker(color, 0.3f));
  Box face{box.x0, box.y0, box.x1, box.y1 - lip};
  c.Fill(RoundRect(face, radius), Linear({0, face.y0}, Lighter(color, 0.25f), {0, face.y1}, color));
  Box gloss{face.x0 + radius * 0.45f, face.y0 + face.Height() * 0.08f, face.x1 - radius * 0.45f,
            face.y0 + face.Height() * 0.45f};
  c.Fill(RoundRect(gloss, gloss.Height() / 2), WithAlpha(White, 0.35f), 2);
}

void RoundButton(Canvas& c, Color color) {
  // Both coordinates come from the width, so the face is a circle at the top of a canvas that is
  // slightly taller than wide. The extra height holds the lip: at 140 by 148 the centre is 70 and
  // r is 64, and the lowered circle ends at y = 142.
  Vec center{c.Width() / 2.f, c.Width() / 2.f};
  float r = c.Width() / 2.f - 6;
  c.Fill(Circle(center + Vec{0, 8}, r), Darker(color, 0.65f));
  c.Fill(Circle(center, r), Darker(color, 0.65f));
  c.Fill(Circle(center + Vec{0, 4}, r - 4), Darker(color, 0.3f));
  c.Fill(Circle(center, r - 4), Linear({0, center.y - r}, Lighter(color, 0.25f), {0, center.y + r}, color));
  c.Fill(Ellipse(center + Vec{0, -r * 0.45f}, {r * 0.6f, r * 0.3f}), WithAlpha(White, 0.35f), 2);
}

void Panel(Canvas& c) {
  // Inset 8 plus corner radius 44 makes 52, inside the 60 px border given in Sprites(), so the
  // round corners are not stretched. Keep that sum below the border when changing either number.
  Box b = Frame(c, 8);
  c.Fill(RoundRect(b.Moved({0, 5}), 44), WithAlpha(Black, 0.25f), 10);
  c.Fill(RoundRect(b, 44), Brown);
  // Each layer shrinks its radius along with its box, so the rims keep a roughly even width around
  // the corners.
  c.Fill(RoundRect(b.Grown(-6), 38), Hex(0xF2D9A8));
  c.Fill(RoundRect(b.Grown(-16), 30), Linear({0, b.y0}, Hex(0xFFFBF2), {0, b.y1}, Cream));
}

void PopupFrame(Canvas& c) {
  // The corners end at 10 + 70 = 80 px, within the 100 px border. The studs, centred 24 px from
  // the canvas edges with radius 8, also fall inside the corner pieces and stay round when the
  // frame is stretched.
  Box b = Frame(c, 10);
  c.Fill(RoundRect(b.Moved({0, 8}), 70), WithAlpha(Black, 0.3f), 16);
  c.Fill(RoundRect(b, 70), Hex(0x7A4A26));
  c.Fill(RoundRect(b.Grown(-6), 64), Linear({0, b.y0}, Hex(0xFFD27A), {0, b.y1}, Hex(0xE89B3A)));
  c.Fill(RoundRect(b.Grown(-22), 50), Hex(0xB36A2E));
  c.Fill(RoundRect(b.Grown(-28), 46), Linear({0, b.y0}, Hex(0xFFFCF5), {0, b.y1}, Cream));
  for (Vec corner :
       {Vec{b.x0 + 14, b.y0 + 14}, Vec{b.x1 - 14, b.y0 + 14}, Vec{b.x0 + 14, b.y1 - 14}, Vec{b.x1 - 14, b.y1 - 14}})
    Body(c, Circle(corner, 8), Gold, Ink(2));
}

// An opaque night-sky gradient for full-screen tool screens (it is stretched, so it holds no detail).
void Backdrop(Canvas& c) {
  float w = c.Width(), h = c.Height();
  c.Fill(RoundRect({0, 0, w, h}), Linear({0, 0}, Hex(0x3A2D58), {0, h}, Hex(0x1C1530)));
}

void TitleRibbon(Canvas& c) {
  float w = c.Width(), h = c.Height();
  Color red = Hex(0xE8465A);
  // One loop draws both tails, with side mirroring the offsets. On a 520 px canvas the left tail
  // spans x = 0 to 110 with its notch at 40, and the right one spans 520 down to 410 with its
  // notch at 480.
  for (float side : {-1.f, 1.f}) {
    float x = side < 0 ? 0 : w;
    Shape tail = Polygon({{x, h * 0.3f},
                          {x - side * 110, h * 0.3f},
                          {x - side * 110, h * 0.9f},
                          {x, h * 0.9f},
                          {x - side * 40, h * 0.6f}});
    Body(c, tail, Darker(red, 0.25f), Ink(4, 0));
  }
  // Drawn after the tails so that it covers their inner ends: the band starts at x = 60, while the
  // tails reach 110. The ribbon's side borders of 130 hold the tails and the band's rounded ends,
  // so only the straight part stretches.
  Shape band = RoundRect({60, 10, w - 60, h - 34}, 22);
  Body(c, band, red, Ink(4, 0.3f));
  c.Fill(Stroke(RoundRect({74, 22, w - 74, h - 46}, 14), 3), WithAlpha(Lighter(red, 0.5f), 0.8f));
}

void TrayCell(Canvas& c, bool selected) {
  Box b = Frame(c, 12);
  if (selected) {
    c.Fill(RoundRect(b.Grown(6), 40), WithAlpha(Gold, 0.7f), 12);
    c.Fill(RoundRect(b, 34), Hex(0xE67A00));
  } else {
    c.Fill(RoundRect(b.Moved({0, 4}), 34), WithAlpha(Black, 0.2f), 8);
    c.Fill(RoundRect(b, 34), Hex(0xD9C3A0));
  }
  // A selected cell gets a rim twice as wide, 8 px against 4, but both states keep the same outer
  // box, so swapping the sprites does not move the cell.
  Box inner = b.Grown(selected ? -8 : -4);
  c.Fill(RoundRect(inner, 30), Linear({0, inner.y0}, White, {0, inner.y1}, Hex(0xF6EEDF)));
  // Subtracting the same shape moved 8 px down leaves a thin crescent along the top edge, which
  // reads as an inner shadow.
  c.Fill(RoundRect(inner, 30) - RoundRect(inner.Moved({0, 8}), 30), WithAlpha(Hex(0xC9B08A), 0.35f), 6);
}

// State 1 is the empty heart and 2 the broken one; other values draw the full heart. All three
// start from the same shape, so one can replace another in place.
void HeartIcon(Canvas& c, int state) {
  float w = c.Width();
  Shape heart = Heart({w / 2, c.Height() / 2.f + 4}, w * 0.92f);
  if (state == 1) {
    // Grown by 4, the same number the full heart passes as its outline, to keep the silhouettes
    // alike.
    c.Fill(Grow(heart, 4), Hex(0x8E8A94));
    c.Fill(heart, Hex(0xD6D2DA));
    c.Fill(Grow(heart, -10), Hex(0xC4BFC9));
    return;
  }
  Body(c, heart, Berry, Ink(4, 0.55f));
  if (state == 2) {
    // The x values follow the canvas width, but the y values are plain pixels chosen for a 92 px
    // tall canvas, so they need changing along with the sprite's height.
    std::vector<Vec> crack{{w * 0.5f, 12}, {w * 0.42f, 34}, {w * 0.56f, 50}, {w * 0.46f, 68}, {w * 0.52f, 88}};
    // The crack is erased, not painted, so the background shows through the heart. The dark stroke
    // that follows gives the gap its edges.
    c.Erase(Polyline(crack, 3.5f));
    c.Fill(Stroke(Polyline(crack, 3.5f), 3), Hex(0x7A1E2C));
  }
}

void Coin(Canvas& c) {
  Vec m{c.Width() / 2.f, c.Height() / 2.f};
  // The ring, star and shine are all fractions of r, so they follow the canvas width. At 96 px r
  // is 42 and the ring's radius is about 30.
  float r = c.Width() / 2.f - 6;
  Body(c, Circle(m, r), Gold, Ink(4));
  c.Fill(Stroke(Circle(m, r * 0.72f), 5), Hex(0xE0A21C));
  c.Fill(Star(m, 5, r * 0.45f, r * 0.2f), Hex(0xE89A12));
  c.Fill(Ellipse(m + Vec{-r * 0.35f, -r * 0.4f}, {r * 0.25f, r * 0.14f}), WithAlpha(White, 0.7f), 2);
}

void Magnifier(Canvas& c, int sign) {
  float s = c.Width();
  Vec lens{s * 0.42f, s * 0.42f};
  float r = s * 0.27f;
  // The handle comes first so that the glass and the rim cover its upper end.
  Body(c, Segment(lens + Vec{r * 0.8f, r * 0.8f}, {s * 0.84f, s * 0.84f}, s * 0.075f), Brown, Ink(3.5f));
  c.Fill(Circle(lens, r), Hex(0xCFF0FF, 0.85f));
  c.Fill(Circle(lens, r) & Ellipse(lens + Vec{-r * 0.3f, -r * 0.35f}, {r * 0.45f, r * 0.25f}), WithAlpha(White, 0.8f),
         3);
  Body(c, Stroke(Circle(lens, r), s * 0.075f), Hex(0xF2B92B), Ink(3.5f));
  // The sign picks the mark: 0 draws a sparkle for the hint icon, a negative value one horizontal
  // bar, and a positive value adds a vertical bar to it to form a plus.
  if (sign != 0) {
    Color mark = Hex(0x2E6FB8);
    c.Fill(RoundRect(BoxAround(lens, {r * 0.55f, s * 0.035f}), 3), mark);
    if (sign > 0) c.Fill(RoundRect(BoxAround(lens, {s * 0.035f, r * 0.55f}), 3), mark);
  } else {
    Sparkle(c, {s * 0.78f, s * 0.2f}, s * 0.13f, White);
  }
}

void StarIcon(Canvas& c, bool filled) {
  float s = c.Width();
  // Filled and empty stars share this shape, and the empty one's grey edge grows by the same 4
  // that the filled one uses as outline, so a row can mix them without a visible jump in size.
  Shape star = Grow(Star({s / 2, s * 0.53f}, 5, s * 0.42f, s * 0.2f), 3);
  if (filled) {
    Body(c, star, Gold, Ink(4));
  } else {
    c.Fill(Grow(star, 4), Hex(0x7D7584));
    c.Fill(star, Hex(0xCFC8D6));
  }
}

void Lock(Canvas& c) {
  float w = c.Width(), h = c.Height();
  // The shackle is a full rounded ring cut off at half the height by the intersection. The body
  // starts at 0.42 of the height and hides the cut: on a 112 px canvas the ring ends at 56 and the
  // body begins at about 47.
  Body(c,
       Stroke(RoundRect({w * 0.27f, h * 0.1f, w * 0.73f, h * 0.62f}, w * 0.23f), w * 0.1f) &
           RoundRect({0, 0, w, h * 0.5f}),
       Hex(0xAEB6C0), Ink(3.5f));
  Body(c, RoundRect({w * 0.12f, h * 0.42f, w * 0.88f, h * 0.94f}, 14), Gold, Ink(4));
  c.Fill(Circle({w / 2, h * 0.62f}, w * 0.08f) |
             Polygon({{w * 0.46f, h * 0.64f}, {w * 0.54f, h * 0.64f}, {w * 0.57f, h * 0.8f}, {w * 0.43f, h * 0.8f}}),
         Hex(0x6B4A10));
}

void Close(Canvas& c) {
  RoundButton(c, Berry);
  float s = c.Width();
  Vec m{s / 2, s / 2};
  Shape x = Segment(m + Vec{-s * 0.17f, -s * 0.17f}, m + Vec{s * 0.17f, s * 0.17f}, s * 0.06f) |
            Segment(m + Vec{-s * 0.17f, s * 0.17f}, m + Vec{s * 0.17f, -s * 0.17f}, s * 0.06f);
  // The widened dark cross must come before the white one, as it serves as its outline.
  c.Fill(Grow(x, 3), Darker(Berry, 0.6f));
  c.Fill(x, White);
}

void Gear(Canvas& c) {
  float s = c.Width();
  Vec m{s / 2, s / 2};
  Shape gear = Circle(m, s * 0.3f);
  for (int i = 0; i < 8; ++i)
    gear = gear | Transformed(RoundRect({-s * 0.07f, -s * 0.44f, s * 0.07f, 0}, 4), PlaceAt(m, 1, i * Pi / 4));
  gear = gear - Circle(m, s * 0.13f);
  Body(c, gear, Hex(0x8FA3B8), Ink(4));
}

void House(Canvas& c) {
  float s = c.Width();
  // Walls, then roof, then door: the roof's base at 0.5 overlaps the top of the walls at 0.45,
  // which leaves no gap under the eaves.
  Body(c, RoundRect({s * 0.22f, s * 0.45f, s * 0.78f, s * 0.88f}, 6), Cream, Ink(4));
  Body(c, Grow(Polygon({{s * 0.1f, s * 0.5f}, {s * 0.5f, s * 0.12f}, {s * 0.9f, s * 0.5f}}), 4), Berry, Ink(4));
  Body(c, RoundRect({s * 0.42f, s * 0.62f, s * 0.58f, s * 0.88f}, 4), Brown, Ink(3));
}

void ArrowShape(Canvas& c, float direction, Color color) {
  float s = c.Width();
  Vec m{s / 2, s / 2};
  // The outline is given in unit coordinates around the origin, pointing right. PlaceAt then
  // scales it to the canvas, turns it by `direction` in radians and centres it, so 0 points right
  // and Pi points left.
  Shape arrow = Polygon(
      {{-0.3f, -0.14f}, {0.02f, -0.14f}, {0.02f, -0.34f}, {0.36f, 0}, {0.02f, 0.34f}, {0.02f, 0.14f}, {-0.3f, 0.14f}});
  // Growing happens before scaling, so 0.04 is a fraction of the width: about 3.8 px on a 96 px
  // canvas.
  arrow = Transformed(Grow(arrow, 0.04f), PlaceAt(m, s, direction));
  Body(c, arrow, color, Ink(4));
}

void Back(Canvas& c) {
  RoundButton(c, Teal);
  // The arrow is drawn at full size on its own canvas and shrunk to three quarters, which thins
  // its outline as well. With a 100 px button it becomes 75 px wide and lands at (12, 10).
  Canvas arrow(c.Width(), c.Width());
  ArrowShape(arrow, Pi, White);
  c.Draw(arrow.Resized(c.Width() * 3 / 4, c.Width() * 3 / 4), c.Width() / 8, c.Width() / 8 - 2);
}

void Bar(Canvas& c, bool fill) {
  Box b = Frame(c, 4);
  // Half the height makes the ends semicircles: a 48 px canvas gives r = 20, and with the inset of
  // 4 each end fits the 24 px side border exactly. Both variants use the same outer shape, so the
  // fill lies squarely on its track.
  float r = b.Height() / 2;
  if (fill) {
    c.Fill(RoundRect(b, r), Darker(Leafy, 0.5f));
    Box face = b.Grown(-3);
    c.Fill(RoundRect(face, r - 3), Linear({0, face.y0}, Lighter(Leafy, 0.3f), {0, face.y1}, Darker(Leafy, 0.1f)));
    c.Fill(RoundRect({face.x0 + 8, face.y0 + 4, face.x1 - 8, face.y0 + face.Height() * 0.4f}, 6),
           WithAlpha(White, 0.4f), 2);
  } else {
    c.Fill(RoundRect(b, r), Hex(0x4A3A2A));
    c.Fill(RoundRect(b.Grown(-4), r - 4), Hex(0x2E2418, 0.85f));
  }
}

void TabIcon(Canvas& c, int which) {
  float s = c.Width();
  // 0 is the house, 1 the play disc, and any other value the calendar page.
  if (which == 0) {
    House(c);
  } else if (which == 1) {
    Body(c, Circle({s / 2, s / 2}, s * 0.42f), Marigold, Ink(4));
    c.Fill(Grow(Polygon({{s * 0.4f, s * 0.3f}, {s * 0.72f, s * 0.5f}, {s * 0.4f, s * 0.7f}}), 5), White);
  } else {
    Body(c, RoundRect({s * 0.12f, s * 0.2f, s * 0.88f, s * 0.88f}, 14), White, Ink(4));
    // Joining a rounded box with a square one over its lower half gives a header with round
    // corners at the top only, flush with the page below.
    c.Fill(RoundRect({s * 0.12f, s * 0.2f, s * 0.88f, s * 0.4f}, 14) |
               RoundRect({s * 0.12f, s * 0.3f, s * 0.88f, s * 0.4f}),
           Berry);
    for (float x : {0.3f, 0.7f})
      Body(c, RoundRect({s * x - 6, s * 0.1f, s * x + 6, s * 0.3f}, 5), Hex(0x8FA3B8), Ink(3));
    c.Fill(Star({s / 2, s * 0.64f}, 5, s * 0.17f, s * 0.08f), Gold);
  }
}

void TabBar(Canvas& c) {
  Box b = Frame(c, 6);
  // This shadow moves up, not down, so it shows above the bar's top edge.
  c.Fill(RoundRect(b.Moved({0, -4}), 56), WithAlpha(Black, 0.25f), 12);
  c.Fill(RoundRect(b, 56), Hex(0xFFF6E5));
  // The intersection trims the 10 px strip to the bar's rounded corners; a plain strip would stick
  // out past them.
  c.Fill(RoundRect(b, 56) & RoundRect({b.x0, b.y0, b.x1, b.y0 + 10}), WithAlpha(Hex(0xE8C89A), 0.8f));
}

void TabSelected(Canvas& c) {
  Box b = Frame(c, 10);
  // The glow goes down first and the button is inset by 6, so a soft rim stays visible around it.
  // The bottom border of 60 in the table covers the button's lip and lower corners.
  c.Fill(RoundRect(b, 50), WithAlpha(Marigold, 0.5f), 16);
  Candy(c, b.Grown(-6), 44, Marigold);
}

void Dot(Canvas& c) {
  float s = c.Width();
  Body(c, Circle({s / 2, s / 2}, s / 2 - 4), Hex(0xFF3B30), Ink(3, 0.5f));
}

void Note(Canvas& c) {
  float s = c.Width();
  // The parts are joined into one shape before Body draws it, so the outline runs around the whole
  // note and not across the places where heads, stems and beam meet.
  Shape note = Circle({s * 0.3f, s * 0.72f}, s * 0.13f) | Circle({s * 0.7f, s * 0.64f}, s * 0.13f) |
               RoundRect({s * 0.37f, s * 0.18f, s * 0.44f, s * 0.72f}) |
               RoundRect({s * 0.77f, s * 0.12f, s * 0.84f, s * 0.64f}) |
               Polygon({{s * 0.37f, s * 0.18f}, {s * 0.84f, s * 0.1f}, {s * 0.84f, s * 0.24f}, {s * 0.37f, s * 0.32f}});
  Body(c, note, Teal, Ink(4));
}

void Speaker(Canvas& c) {
  float s = c.Width();
  Shape speaker =
      RoundRect({s * 0.12f, s * 0.36f, s * 0.34f, s * 0.64f}, 4) |
      Polygon({{s * 0.28f, s * 0.36f}, {s * 0.56f, s * 0.14f}, {s * 0.56f, s * 0.86f}, {s * 0.28f, s * 0.64f}});
  Body(c, speaker, Teal, Ink(4));
  // Each sound wave is a ring cut by a triangle with its tip at the canvas centre. The triangle
  // opens about 42 degrees up and down, which leaves only an arc on the right.
  for (float r : {0.2f, 0.33f})
    Body(c,
         Stroke(Circle({s * 0.5f, s * 0.5f}, s * r), s * 0.065f) &
             Polygon({{s * 0.5f, s * 0.5f}, {s, s * 0.05f}, {s, s * 0.95f}}),
         Teal, Ink(3, 0));
}

void Phone(Canvas& c) {
  float s = c.Width();
  Body(c, RoundRect({s * 0.3f, s * 0.1f, s * 0.7f, s * 0.9f}, 12), Teal, Ink(4));
  c.Fill(RoundRect({s * 0.36f, s * 0.2f, s * 0.64f, s * 0.76f}, 4), Hex(0xDFF7F4));
  // The three shake marks on either side mirror each other: side flips only the x offset, so both
  // sets slope down and away from the phone.
  for (float side : {-1.f, 1.f})
    for (float y : {0.35f, 0.5f, 0.65f})
      c.Fill(
          Segment({s * (0.5f + side * 0.3f), s * (y - 0.05f)}, {s * (0.5f + side * 0.4f), s * (y + 0.05f)}, s * 0.025f),
          Darker(Teal, 0.3f));
}

void Mail(Canvas& c) {
  float s = c.Width();
  Box env{s * 0.1f, s * 0.24f, s * 0.9f, s * 0.78f};
  Body(c, RoundRect(env, 8), White, Ink(4, 0.2f));
  c.Fill(Stroke(Polyline({{env.x0 + 6, env.y0 + 6}, {s * 0.5f, s * 0.54f}, {env.x1 - 6, env.y0 + 6}}, 0), 5),
         Hex(0x8FA3B8));
}

void Video(Canvas& c) {
  float s = c.Width();
  // Drawn at two sizes, 96 and 256 px. The proportions scale, while the corner radius of 16 and
  // the outline of 4 are fixed and look finer on the large one.
  Body(c, RoundRect({s * 0.08f, s * 0.22f, s * 0.92f, s * 0.78f}, 16), Hex(0x8A5BD0), Ink(4));
  c.Fill(Grow(Polygon({{s * 0.42f, s * 0.36f}, {s * 0.64f, s * 0.5f}, {s * 0.42f, s * 0.64f}}), 3), White);
}

void Toggle(Canvas& c, bool on) {
  Box b = Frame(c, 6);
  float r = b.Height() / 2;
  c.Fill(RoundRect(b, r), Darker(on ? Leafy : Stone, 0.55f));
  c.Fill(RoundRect(b.Grown(-4), r - 4), on ? Leafy : Stone);
  // The knob sits one end radius in from its side, so it is concentric with the rounded end. At
  // 160 by 84 r is 36, which puts the knob at x = 118 when on and x = 42 when off.
  float knobX = on ? b.x1 - r : b.x0 + r;
  Body(c, Circle({knobX, b.Center().y}, r - 8), White, Ink(3, 0.3f));
}

void Mistake(Canvas& c) {
  float s = c.Width();
  Vec m{s / 2, s / 2};
  Shape x = Segment(m + Vec{-s * 0.3f, -s * 0.3f}, m + Vec{s * 0.3f, s * 0.3f}, s * 0.09f) |
            Segment(m + Vec{-s * 0.3f, s * 0.3f}, m + Vec{s * 0.3f, -s * 0.3f}, s * 0.09f);
  Body(c, x, Hex(0xFF3B30), Ink(4, 0.3f));
}

void SelectFrame(Canvas& c) {
  // Only strokes are used from here on, so the middle stays transparent and whatever is selected
  // shows through. Inset 14 plus radius 30 equals the 44 px border, which keeps the curves out of
  // the stretched part.
  Box b = Frame(c, 14);
  c.Fill(Stroke(RoundRect(b, 30), 14), WithAlpha(Gold, 0.6f), 12);
  c.Fill(Stroke(RoundRect(b, 30), 6), Marigold);
  c.Fill(Stroke(RoundRect(b.Grown(-2), 28), 2), WithAlpha(White, 0.8f));
}

// The play screen's board frame: a warm rim around a clear middle, nine-sliced over the board.
void BoardFrame(Canvas& c) {
  Box b = Frame(c, 6);
  c.Fill(Stroke(RoundRect(b, 42), 16), Brown);
  c.Fill(Stroke(RoundRect(b.Grown(-4), 38), 6), Hex(0xF2D9A8));
  c.Fill(Stroke(RoundRect(b.Grown(-12), 30), 3), WithAlpha(Black, 0.25f), 4);
}

// Behind the board: a deep green with a soft light from the top.
void PlayBackdrop(Canvas& c) {
  Box b{0, 0, static_cast<float>(c.Width()), static_cast<float>(c.Height())};
  c.Fill(RoundRect(b), Linear({0, 0}, Hex(0x3F6B52), {0, b.y1}, Hex(0x1E3328)));
  // The ellipse is centred on the top edge, so only its lower half falls on the canvas and the
  // light seems to come from above.
  c.Fill(Ellipse({b.x1 / 2, 0}, {b.x1 * 0.7f, b.y1 * 0.35f}), WithAlpha(White, 0.08f), 40);
}

void Finger(Canvas& c) {
  float w = c.Width(), h = c.Height();
  Color skin = Hex(0xFFD9B8);
  // Fingers, palm and the turned thumb are merged first so that one outline surrounds the hand.
  // The cuff is drawn afterwards and covers the bottom of the palm.
  Shape hand = RoundRect({w * 0.36f, h * 0.06f, w * 0.56f, h * 0.6f}, w * 0.1f) |
               RoundRect({w * 0.24f, h * 0.42f, w * 0.86f, h * 0.86f}, w * 0.18f) |
               RoundRect({w * 0.56f, h * 0.36f, w * 0.72f, h * 0.6f}, w * 0.08f) |
               RoundRect({w * 0.7f, h * 0.4f, w * 0.86f, h * 0.62f}, w * 0.08f) |
               Transformed(RoundRect({-w * 0.08f, -h * 0.14f, w * 0.08f, h * 0.02f}, w * 0.07f),
                           PlaceAt({w * 0.28f, h * 0.56f}, 1, -0.6f));
  Body(c, hand, skin, Ink(4, 0.4f));
  c.Fill(RoundRect({w * 0.4f, h * 0.08f, w * 0.52f, h * 0.16f}, 6), WithAlpha(White, 0.7f));
  Body(c, RoundRect({w * 0.3f, h * 0.84f, w * 0.8f, h * 0.96f}, 8), Teal, Ink(4, 0.2f));
}

void GlowDisc(Canvas& c) {
  float s = c.Width();
  // All stops are white and only the alpha falls, reaching 0 exactly at the circle's rim, so the
  // disc fades out with no visible edge or dark fringe.
  c.Fill(Circle({s / 2, s / 2}, s / 2),
         Radial({s / 2, s / 2}, s / 2, {{0.f, White}, {0.4f, WithAlpha(White, 0.45f)}, {1.f, WithAlpha(White, 0)}}));
}

void Check(Canvas& c) {
  float s = c.Width();
  Shape tick = Polyline({{s * 0.2f, s * 0.52f}, {s * 0.42f, s * 0.74f}, {s * 0.82f, s * 0.28f}}, s * 0.08f);
  Body(c, tick, Leafy, Ink(4, 0.3f));
}

void PropIcon(Canvas& c, const char* prop, Color main, Color accent) {
  // `prop` has to be a name that FindProp knows, since the result is used directly.
  const PropKind* kind = FindProp(prop);
  PropPaint paint{main, accent, Ink(4)};
  Canvas art = RenderProp(*kind, c.Width() * 0.8f, 0, paint);
  // Centred by the size the rendered art really has, which depends on the prop's own proportions
  // as well as on the requested width of 80 percent.
  c.Draw(art, (c.Width() - art.Width()) / 2, (c.Height() - art.Height()) / 2);
}

void CardFrame(Canvas& c) {
  Box b = Frame(c, 10);
  c.Fill(RoundRect(b.Moved({0, 6}), 36), WithAlpha(Black, 0.3f), 14);
  c.Fill(RoundRect(b, 36), Brown);
  c.Fill(RoundRect(b.Grown(-5), 31), Linear({0, b.y0}, White, {0, b.y1}, Hex(0xF3E6CF)));
  // Cuts the window and must stay last: it clears the shadow, rim and face together, leaving a
  // transparent opening 32 px in from the canvas edges. The 72 px borders contain the opening's
  // rounded corners.
  c.Erase(RoundRect(b.Grown(-22), 20));
}

// The card's inside behind its texts, in the frame's own cream.
void CardBack(Canvas& c) {
  // Same canvas size, radius and borders as the card mask, so the two cover the same area when
  // stretched to the same size.
  Box b = Frame(c, 0);
  c.Fill(RoundRect(b, 24), Linear({0, b.y0}, Hex(0xFFFBF2), {0, b.y1}, Hex(0xF3E6CF)));
}

// A level card whose picture has not arrived: a pale framed tile with hills and a sun in outline.
void CardPlaceholder(Canvas& c) {
  float s = c.Width();
  Box b = Frame(c, 2);
  c.Fill(RoundRect(b, 22), Linear({0, b.y0}, Hex(0xE9E2D6), {0, b.y1}, Hex(0xD8CFC0)));
  c.Fill(Stroke(RoundRect(b.Grown(-3), 19), 4), WithAlpha(Hex(0xB8AC98), 0.8f));
  // Sun, hills and picture outline share this one opaque colour, so places where they touch merge
  // into a single glyph.
  Color glyph = Hex(0xBFB3A0);
  c.Fill(Circle({s * 0.66f, s * 0.36f}, s * 0.08f), glyph);
  Shape hills = Polygon({{s * 0.2f, s * 0.7f},
                         {s * 0.4f, s * 0.46f},
                         {s * 0.52f, s * 0.58f},
                         {s * 0.62f, s * 0.5f},
                         {s * 0.8f, s * 0.7f}});
  c.Fill(hills, glyph);
  c.Fill(Stroke(RoundRect({s * 0.14f, s * 0.24f, s * 0.86f, s * 0.76f}, 12), 5), glyph);
}

void CardMask(Canvas& c) { c.Fill(RoundRect(Frame(c, 0), 24), Hex(0x20182E, 0.55f)); }

void CardCurrent(Canvas& c) {
  Box b = Frame(c, 14);
  c.Fill(Stroke(RoundRect(b, 36), 18), WithAlpha(Gold, 0.7f), 16);
  c.Fill(Stroke(RoundRect(b, 36), 8), Marigold);
}

void HardBadge(Canvas& c) {
  float s = c.Width();
  Vec m{s / 2, s / 2};
  Body(c, Circle(m, s / 2 - 6), Hex(0x7B2FBF), Ink(4));
  // The smooth union melts the round base into the jagged tips, so the flame has no hard corner
  // where they join.
  Shape flame = SmoothUnion(
      Circle(m + Vec{0, s * 0.1f}, s * 0.2f),
      Polygon({m + Vec{-s * 0.18f, s * 0.05f}, m + Vec{-s * 0.02f, -s * 0.34f}, m + Vec{0.04f * s, -s * 0.1f},
               m + Vec{s * 0.16f, -s * 0.24f}, m + Vec{s * 0.2f, s * 0.08f}}),
      s * 0.06f);
  Body(c, flame, Hex(0xFF7A2A), Ink(3, 0.3f));
  c.Fill(Circle(m + Vec{0, s * 0.14f}, s * 0.09f), Hex(0xFFE08A));
}

void Pill(Canvas& c, Color color, float alpha) {
  // Half the height as radius gives round ends. For the 80 px tall toast that is 36, and with the
  // inset of 4 it matches the 40 px side borders.
  Box b = Frame(c, 4);
  c.Fill(RoundRect(b, b.Height() / 2), WithAlpha(color, alpha));
  c.Fill(Stroke(RoundRect(b.Grown(-2), b.Height() / 2 - 2), 3), WithAlpha(White, 0.25f));
}

// A ring of dots growing in size and strength: the wait indicator.
void Spinner(Canvas& c) {
  float s = c.Width();
  Vec m{s / 2, s / 2};
  // The dots step round the circle by 45 degrees. On a 160 px canvas their radius grows from 8 to
  // about 19 px and their opacity from 0.3 to about 0.91. This is a still picture; nothing here
  // turns it.
  for (int i = 0; i < 8; ++i)
    Body(c, Circle(m + Polar(i * Pi / 4, s * 0.36f), s * (0.05f + 0.01f * i)), WithAlpha(Marigold, 0.3f + 0.0875f * i),
         Ink(2.5f, 0.3f));
}

// A line of text with a dark outline and a warm gradient, centred on `center`.
bool Title(Canvas& c, const std::string& text, int points, Vec center, std::string& error) {
  // SDL_ttf must have been initialised before this call. The unique_ptr closes the font on each
  // way out, including the early returns.
  std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> font(TTF_OpenFont(TitleFont, points), TTF_CloseFont);
  if (!font) {
    error = std::string("cannot open ") + TitleFont + ": " + TTF_GetError();
    return false;
  }
  auto render = [&](int outline) {
    TTF_SetFontOutline(font.get(), outline);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font.get(), text.c_str(), SDL_Color{255, 255, 255, 255});
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine. The pitch is passed on
    // below because surface rows may be padded.
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    Canvas result =
        rgba ? Canvas::FromRgba(static_cast<const unsigned char*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch)
             : Canvas();
    // SDL_FreeSurface accepts null, so failed renders need no separate branch here; they come back
    // as an empty canvas and are caught by the width check.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return result;
  };
  int outline = points / 12;
  // The outlined text is rendered larger by `outline` on all sides. That is why the face is drawn
  // at x + outline, y + outline: the same letters then line up. At 170 points the outline is 14
  // px.
  Canvas edge = render(outline), face = render(0);
  if (edge.Width() == 0 || face.Width() == 0) {
    error = std::string("cannot render the title: ") + TTF_GetError();
    return false;
  }
  edge.Recolor(Solid(Hex(0x5A2A10)));
  face.Recolor(Linear({0, face.Height() * 0.2f}, Hex(0xFFF2B0), {0, face.Height() * 0.8f}, Hex(0xFF9F1C)));
  int x = static_cast<int>(center.x - edge.Width() / 2.f), y = static_cast<int>(center.y - edge.Height() / 2.f);
  // A copy of the edge in translucent black, so the shadow has exactly the outlined letters'
  // shape. It is drawn first, 12 px lower at 170 points.
  Canvas shadow = edge;
  shadow.Recolor(Solid(WithAlpha(Black, 0.35f)));
  c.Draw(shadow, x, y + points / 14);
  c.Draw(edge, x, y);
  c.Draw(face, x + outline, y + outline);
  return true;
}

void MarigoldFlower(Canvas& c, Vec at, float r) {
  for (int ring = 0; ring < 3; ++ring) {
    // The rings hold 14, 11 and 8 petals and shrink to 0.72 and 0.44 of r. They run from the
    // outside in, so each smaller, lighter ring lies on top of the one before.
    int petals = 14 - ring * 3;
    float pr = r * (1 - ring * 0.28f);
    Color color = Mix(Hex(0xF57C00), Hex(0xFFC93C), ring / 2.f);
    for (int i = 0; i < petals; ++i) {
      float a = i * 2 * Pi / petals + ring * 0.3f;
      // A petal's far tip lies at 0.62 + 0.36 = 0.98 of the ring's radius, so the flower keeps
      // within r apart from its outline.
      Body(c, Transformed(Ellipse({}, {pr * 0.36f, pr * 0.2f}), PlaceAt(at + Polar(a, pr * 0.62f), 1, a)), color,
           Ink(2.5f, 0.25f));
    }
  }
  Body(c, Circle(at, r * 0.2f), Hex(0xB35A00), Ink(2.5f, 0.3f));
}

// The sky, clouds, meadow and flowers behind the splash and the home screen.
void Meadow(Canvas& c) {
  float w = c.Width(), h = c.Height();
  c.Cover(Linear({0, 0}, {0, h}, {{0.f, Hex(0x6FC3F0)}, {0.55f, Hex(0xFFE3B3)}, {1.f, Hex(0xFFB86B)}}));
  Glow(c, {w / 2, h * 0.36f}, w * 0.9f, Hex(0xFFF6D8, 0.7f));
  // The fixed seed makes the scene repeat from run to run, and the splash and the home background,
  // being the same size, get the same meadow. Adding or removing a draw changes everything placed
  // after it.
  Rng rng(20240601);
  for (int i = 0; i < 6; ++i) Cloud(c, rng, {rng.Range(0, w), rng.Range(120, h * 0.3f)}, rng.Range(220, 380), White);
  // The hill line waves 40 px around 0.72 of the height. The box's top at 0.6 must stay above the
  // highest crest, or the hill would be cut flat.
  c.Fill(Below([&](float x) { return h * 0.72f + 40 * std::sin(x * 0.006f + 1); }, {0, h * 0.6f, w, h}),
         Linear({0, h * 0.7f}, Hex(0x8FD06C), {0, h}, Hex(0x4C9A46)));
  Grass(c, rng, {0, h * 0.74f, w, h}, 500, Hex(0x3E8A3A), Hex(0x9AD874), 34);
  for (int i = 0; i < 7; ++i) {
    // Seven flowers spread evenly between x = 70 and w - 70, each shifted by up to 30 px so that
    // the row looks natural.
    Vec at{70 + i * (w - 140) / 6 + rng.Range(-30, 30), h * 0.8f + rng.Range(0, h * 0.14f)};
    // The stem goes before the flower so that the petals cover its top end.
    c.Fill(Segment(at, at + Vec{0, 200}, 8), Hex(0x3F8A3A));
    MarigoldFlower(c, at, rng.Range(70, 100));
  }
  for (int i = 0; i < 14; ++i)
    Sparkle(c, {rng.Range(80, w - 80), rng.Range(h * 0.2f, h * 0.55f)}, rng.Range(10, 22), WithAlpha(White, 0.9f));
}

bool Splash(Canvas& c, std::string& error) {
  float w = c.Width(), h = c.Height();
  Meadow(c);
  MarigoldFlower(c, {w / 2, h * 0.3f}, 150);
  return Title(c, "Marigold", 170, {w / 2, h * 0.45f}, error);
}

bool Logo(Canvas& c, std::string& error) {
  // No background is painted, so the logo stays transparent around the flower and the text. With
  // its centre at 86 and a radius of 74, the flower leaves 12 px free at the top.
  MarigoldFlower(c, {c.Width() * 0.5f, 86}, 74);
  return Title(c, "Marigold", 130, {c.Width() / 2.f, c.Height() * 0.68f}, error);
}

std::vector<Sprite> Sprites() {
  // Wraps drawing functions that need only a canvas; those with extra arguments use a lambda in
  // the table. In each row the border values run left, top, right, bottom.
  auto simple = [](void (*fn)(Canvas&)) { return std::function<void(Canvas&)>(fn); };
  return {
      {"btn_primary", 200, 124, {56, 50, 56, 62}, [](Canvas& c) { Candy(c, Frame(c, 8), 46, Marigold); }},
      {"btn_secondary", 200, 124, {56, 50, 56, 62}, [](Canvas& c) { Candy(c, Frame(c, 8), 46, Teal); }},
      {"btn_disabled", 200, 124, {56, 50, 56, 62}, [](Canvas& c) { Candy(c, Frame(c, 8), 46, Stone); }},
      {"btn_round_primary", 140, 148, {}, [](Canvas& c) { RoundButton(c, Marigold); }},
      {"btn_round_secondary", 140, 148, {}, [](Canvas& c) { RoundButton(c, Teal); }},
      {"panel", 160, 160, {60, 60, 60, 60}, simple(Panel)},
      {"panel_dark",
       96,
       96,
       {40, 40, 40, 40},
       [](Canvas& c) { c.Fill(RoundRect(Frame(c, 2), 36), Hex(0x2B2140, 0.6f)); }},
      {"popup_frame", 260, 260, {100, 100, 100, 100}, simple(PopupFrame)},
      {"popup_title", 520, 150, {130, 0, 130, 0}, simple(TitleRibbon)},
      {"tray_bg", 160, 200, {60, 60, 60, 60}, [](Canvas& c) { Pill(c, Hex(0xFFF6E5), 0.92f); }},
      {"tray_cell", 172, 172, {50, 50, 50, 50}, [](Canvas& c) { TrayCell(c, false); }},
      {"tray_cell_selected", 172, 172, {50, 50, 50, 50}, [](Canvas& c) { TrayCell(c, true); }},
      {"heart_full", 100, 92, {}, [](Canvas& c) { HeartIcon(c, 0); }},
      {"heart_empty", 100, 92, {}, [](Canvas& c) { HeartIcon(c, 1); }},
      {"heart_broken", 100, 92, {}, [](Canvas& c) { HeartIcon(c, 2); }},
      {"coin", 96, 96, {}, simple(Coin)},
      {"hint", 120, 120, {}, [](Canvas& c) { Magnifier(c, 0); }},
      {"zoom_in", 96, 96, {}, [](Canvas& c) { Magnifier(c, 1); }},
      {"zoom_out", 96, 96, {}, [](Canvas& c) { Magnifier(c, -1); }},
      {"star", 100, 100, {}, [](Canvas& c) { StarIcon(c, true); }},
      {"star_empty", 100, 100, {}, [](Canvas& c) { StarIcon(c, false); }},
      {"lock", 96, 112, {}, simple(Lock)},
      {"close", 100, 108, {}, simple(Close)},
      {"settings", 100, 100, {}, simple(Gear)},
      {"home", 100, 100, {}, simple(House)},
      {"back", 100, 108, {}, simple(Back)},
      {"arrow", 96, 96, {}, [](Canvas& c) { ArrowShape(c, 0, Marigold); }},
      {"progress_bg", 80, 48, {24, 22, 24, 22}, [](Canvas& c) { Bar(c, false); }},
      {"progress_fill", 80, 48, {24, 22, 24, 22}, [](Canvas& c) { Bar(c, true); }},
      {"tab_bar_bg", 200, 180, {64, 40, 64, 40}, simple(TabBar)},
      {"tab_selected", 200, 160, {64, 60, 64, 60}, simple(TabSelected)},
      {"tab_home", 128, 128, {}, [](Canvas& c) { TabIcon(c, 0); }},
      {"tab_play", 128, 128, {}, [](Canvas& c) { TabIcon(c, 1); }},
      {"tab_daily", 128, 128, {}, [](Canvas& c) { TabIcon(c, 2); }},
      {"reddot", 40, 40, {}, simple(Dot)},
      {"icon_music", 96, 96, {}, simple(Note)},
      {"icon_sound", 96, 96, {}, simple(Speaker)},
      {"icon_vibration", 96, 96, {}, simple(Phone)},
      {"icon_help", 96, 96, {}, simple(Mail)},
      {"icon_ad", 96, 96, {}, simple(Video)},
      {"ad_video", 256, 256, {}, simple(Video)},
      {"toggle_on", 160, 84, {}, [](Canvas& c) { Toggle(c, true); }},
      {"toggle_off", 160, 84, {}, [](Canvas& c) { Toggle(c, false); }},
      {"mistake", 120, 120, {}, simple(Mistake)},
      {"select_frame", 120, 120, {44, 44, 44, 44}, simple(SelectFrame)},
      {"finger", 160, 190, {}, simple(Finger)},
      {"board_frame", 160, 160, {56, 56, 56, 56}, simple(BoardFrame)},
      {"play_backdrop", 108, 192, {}, simple(PlayBackdrop)},
      {"glow", 256, 256, {}, simple(GlowDisc)},
      {"sparkle",
       96,
       96,
       {},
       [](Canvas& c) {
         // The position and radius are pixels for this row's 96 px canvas and must change together
         // with it.
         Sparkle(c, {48, 48}, 40, White);
       }},
      {"circle",
       64,
       64,
       {},
       [](Canvas& c) {
         // A radius of 31 on a 64 px canvas leaves one pixel around the disc for its smooth edge.
         c.Fill(Circle({32, 32}, 31), White);
       }},
      {"white",
       8,
       8,
       {},
       [](Canvas& c) {
         // Covers the whole canvas with square corners, so it is solid white up to the edge.
         c.Fill(RoundRect({0, 0, 8, 8}), White);
       }},
      {"round_rect", 64, 64, {24, 24, 24, 24}, [](Canvas& c) { c.Fill(RoundRect(Frame(c, 0), 22), White); }},
      {"checkmark", 96, 96, {}, simple(Check)},
      {"gift", 120, 120, {}, [](Canvas& c) { PropIcon(c, "gift", Berry, Gold); }},
      {"card_frame", 280, 320, {72, 72, 72, 72}, simple(CardFrame)},
      {"card_back", 96, 96, {30, 30, 30, 30}, simple(CardBack)},
      {"card_placeholder", 240, 240, {}, simple(CardPlaceholder)},
      {"card_mask", 96, 96, {30, 30, 30, 30}, simple(CardMask)},
      {"card_current", 200, 200, {64, 64, 64, 64}, simple(CardCurrent)},
      {"hard_badge", 100, 100, {}, simple(HardBadge)},
      {"toast_bg", 120, 80, {40, 38, 40, 38}, [](Canvas& c) { Pill(c, Night, 0.85f); }},
      {"counter_bg", 140, 72, {36, 34, 36, 34}, [](Canvas& c) { Pill(c, Night, 0.55f); }},
      {"spinner", 160, 160, {}, simple(Spinner)},
      {"confetti", 20, 32, {}, [](Canvas& c) { c.Fill(RoundRect(Frame(c, 2), 4), White); }},
      {"backdrop", 64, 256, {}, simple(Backdrop)},
  };
}

// The ordered JSON type keeps the entries in table order, so regenerating the index gives a stable
// file. A missing "border" entry means that all four values are zero.
nlohmann::ordered_json Index(const std::vector<Sprite>& sprites) {
  nlohmann::ordered_json list = nlohmann::ordered_json::object();
  for (const Sprite& s : sprites) {
    nlohmann::ordered_json entry{{"size", {s.width, s.height}}};
    if (s.border.left || s.border.top || s.border.right || s.border.bottom)
      entry["border"] = {
          {"left", s.border.left}, {"top", s.border.top}, {"right", s.border.right}, {"bottom", s.border.bottom}};
    list[s.name] = entry;
  }
  // These three are not in the table, so their sizes are repeated here and must match the canvases
  // created in BuildUiKit.
  list["splash"] = {{"size", {1080, 1920}}};
  list["logo"] = {{"size", {760, 320}}};
  list["home_bg"] = {{"size", {1080, 1920}}};
  return {{"sprites", list}};
}

}  // namespace

std::filesystem::path UiFolder() { return "Marigold/Bundles/Art/UI"; }

bool BuildUiKit(const std::filesystem::path& root, std::string& error) {
  std::filesystem::path folder = root / UiFolder();
  std::vector<Sprite> sprites = Sprites();
  // Stops at the first failure, with `error` set by the call that failed. Sprites written before
  // that stay on disk.
  for (const Sprite& s : sprites) {
    Canvas canvas(s.width, s.height);
    s.draw(canvas);
    if (!WritePng(canvas, folder / (s.name + ".png"), error)) return false;
  }
  Canvas splash(1080, 1920), logo(760, 320), home(1080, 1920);
  // Both need the title font. They are drawn before any of the three large pictures is saved, so a
  // font failure leaves none of them half done.
  if (!Splash(splash, error) || !Logo(logo, error)) return false;
  Meadow(home);
  // The && chain stops at the first failed write, so the index is written only after all the
  // pictures it lists.
  return WritePng(splash, folder / "splash.png", error) && WritePng(logo, folder / "logo.png", error) &&
         WritePng(home, folder / "home_bg.png", error) &&
         WriteFile(folder / "UISprites.json", Index(sprites).dump(2) + "\n", error);
}

}  // namespace ContentGen
