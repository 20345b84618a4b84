/*
 * Paints the living room and the kitchen. Each painter fills `Scene::base` from the wall forward
 * to the floor and furniture, using the helpers here and the shared scene parts, and closes with
 * the vignette so that it shades everything. It then lists zones and decorations, which are only
 * recorded, not painted. Positions are fixed picture pixels, so moving a piece of furniture means
 * moving the zones and decorations that belong to it.
 */
#include "tools/contentgen/SceneKit.h"
#include "tools/contentgen/ScenePainters.h"

namespace ContentGen {

namespace {

constexpr float W = PictureWidth, H = PictureHeight;

InkStyle Ink(float outline, float highlight = 0.3f) {
  InkStyle ink;
  ink.outline = outline;
  ink.highlight = highlight;
  return ink;
}

// One draw picks stripes or diamonds for the whole wall. The pale moulding comes last and covers
// the top 56 rows of the pattern.
void Wallpaper(Canvas& c, Rng& rng, Color wall, float bottom) {
  c.Fill(RoundRect({0, 0, W, bottom}), Linear({0, 0}, Darker(wall, 0.12f), {0, bottom}, wall));
  bool stripes = rng.Chance(0.5f);
  Color ink = WithAlpha(Lighter(wall, 0.35f), 0.45f);
  for (float x = 40; x < W; x += 150) {
    if (stripes) {
      c.Fill(RoundRect({x, 0, x + 46, bottom}), ink);
    } else {
      for (float y = 90; y < bottom; y += 150) {
        // Every second row of diamonds shifts by half the spacing: y 90 gives 0 and no shift, y
        // 240 gives 1 and a shift of 75.
        float dx = (static_cast<int>(y / 150) % 2) ? 75.f : 0.f;
        c.Fill(Polygon({{x + dx, y - 22}, {x + dx + 16, y}, {x + dx, y + 22}, {x + dx - 16, y}}), ink);
      }
    }
  }
  c.Fill(RoundRect({0, 0, W, 56}), Hex(0xFBF7F0));
  c.Fill(RoundRect({0, 56, W, 70}), WithAlpha(Black, 0.12f), 6);
}

void Painting(Canvas& c, Rng& rng, Box frame) {
  Body(c, RoundRect(frame.Grown(26), 6), Hex(0xD7A84A), Ink(4));
  Box art = frame;
  c.Fill(RoundRect(art), Linear({0, art.y0}, Hsv(rng.Range(180, 230), 0.4f, 0.95f), {0, art.y1}, Hex(0xFFF1D8)));
  c.Fill(
      RoundRect(art) & Circle({rng.Range(art.x0 + 40, art.x1 - 40), art.y0 + art.Height() * 0.35f}, art.Width() * 0.1f),
      Hex(0xFFD36B));
  for (int k = 0; k < 2; ++k) {
    // The second hill is lower, darker and in front: in a picture 200 high the hills rise around
    // 70 and then 40 pixels above its lower edge. Both are cut to the art, so they never spill
    // onto the frame.
    float base = art.y1 - art.Height() * (0.35f - k * 0.15f), phase = rng.Range(0, 6);
    c.Fill(RoundRect(art) & Below([=](float x) { return base + 18 * std::sin(x * 0.02f + phase); }, art),
           Hsv(100 + k * 20, 0.45f, 0.7f - k * 0.12f));
  }
}

// The order of painting makes the depth: legs, backrest, seat, then the arms over the ends of
// both. The legs fill the last 40 pixels of the box, where the upholstery stops.
void Sofa(Canvas& c, Box box, Color fabric) {
  InkStyle ink = Ink(4, 0.25f);
  float h = box.Height();
  for (float x : {box.x0 + 50, box.x1 - 70})
    Body(c, RoundRect({x, box.y1 - 40, x + 24, box.y1}, 6), Hex(0x5A3E2B), ink);
  Body(c, RoundRect({box.x0 + 40, box.y0, box.x1 - 40, box.y0 + h * 0.55f}, 50), Darker(fabric, 0.08f), ink);
  // The seat starts at 0.45 of the height while the backrest ends at 0.55, so the overlap leaves
  // no gap between them.
  Body(c, RoundRect({box.x0 + 60, box.y0 + h * 0.45f, box.x1 - 60, box.y1 - 40}, 34), fabric, ink);
  for (float x : {box.x0, box.x1 - 130})
    Body(c, RoundRect({x, box.y0 + h * 0.3f, x + 130, box.y1 - 40}, 50), Lighter(fabric, 0.05f), ink);
  float mid = box.Center().x;
  c.Fill(Segment({mid, box.y0 + h * 0.5f}, {mid, box.y1 - 50}, 3), WithAlpha(Darker(fabric, 0.4f), 0.6f));
}

void Rug(Canvas& c, Rng& rng, Vec center, Vec radii) {
  Color base = Hsv(rng.Range(0, 360), 0.45f, 0.78f), trim = Hsv(rng.Range(0, 360), 0.35f, 0.95f);
  c.Fill(Ellipse(center + Vec{0, 14}, radii), WithAlpha(Black, 0.18f), 20);
  Body(c, Ellipse(center, radii), base, Ink(4, 0.1f));
  for (float k : {0.82f, 0.6f, 0.36f}) c.Fill(Stroke(Ellipse(center, radii * k), 14), trim);
  for (int i = 0; i < 12; ++i) {
    // Twelve diamonds, 30 degrees apart, sit at 0.71 of the radii, midway between the trim rings
    // at 0.82 and 0.6.
    Vec at = center + Vec{std::cos(i * Pi / 6) * radii.x * 0.71f, std::sin(i * Pi / 6) * radii.y * 0.71f};
    c.Fill(Polygon({at + Vec{0, -14}, at + Vec{20, 0}, at + Vec{0, 14}, at + Vec{-20, 0}}), Lighter(trim, 0.3f));
  }
}

void Shelf(Canvas& c, Rng& rng, Box plank, bool books) {
  InkStyle ink = Ink(3, 0.2f);
  // Six books take at most 30 + 6 * 58 = 378 pixels from the left end, so a plank with books
  // should be wider than that. They stand on the plank's upper edge, and the plank is painted
  // afterwards over their feet.
  if (books) {
    float x = plank.x0 + 30;
    for (int i = 0; i < 6; ++i) {
      float w = rng.Range(34, 54), h = rng.Range(120, 170);
      Body(c, RoundRect({x, plank.y0 - h, x + w, plank.y0}, 4), Hsv(rng.Range(0, 360), 0.55f, 0.75f), ink);
      c.Fill(RoundRect({x + 6, plank.y0 - h * 0.7f, x + w - 6, plank.y0 - h * 0.6f}), WithAlpha(White, 0.6f));
      x += w + 4;
    }
  }
  for (float x : {plank.x0 + 40, plank.x1 - 70})
    Body(c, Polygon({{x, plank.y1}, {x + 30, plank.y1}, {x + 30, plank.y1 + 60}}), Hex(0x7A5233), ink);
  Body(c, RoundRect(plank, 4), Hex(0xA8764A), ink);
}

// Divides the width inside a 14 pixel border evenly among the doors, with a drawer above each one
// if asked. For an area 1628 wide with 4 doors the step is 400, and each door is 388 wide with 12
// between neighbours.
void Cabinets(Canvas& c, Box area, int doors, Color paint, bool drawers) {
  InkStyle ink = Ink(4, 0.12f);
  Body(c, RoundRect(area, 6), Darker(paint, 0.1f), ink);
  float top = area.y0 + 14;
  if (drawers) {
    float w = (area.Width() - 28) / doors;
    for (int i = 0; i < doors; ++i) {
      Box d{area.x0 + 14 + i * w + 6, top, area.x0 + 14 + (i + 1) * w - 6, top + 110};
      Body(c, RoundRect(d, 8), paint, ink);
      Body(c, RoundRect(BoxAround(d.Center(), {40, 9}), 9), Hex(0xC9A86A), ink);
    }
    // The drawer height of 110 plus a gap of 14, so the doors start below the drawers.
    top += 124;
  }
  float w = (area.Width() - 28) / doors;
  for (int i = 0; i < doors; ++i) {
    Box d{area.x0 + 14 + i * w + 6, top, area.x0 + 14 + (i + 1) * w - 6, area.y1 - 14};
    Body(c, RoundRect(d, 8), paint, ink);
    c.Fill(Stroke(RoundRect(d.Grown(-26), 6), 6), WithAlpha(Darker(paint, 0.25f), 0.5f));
    // Even doors have the knob on the right and odd ones on the left, so the knobs of each pair
    // meet in the middle.
    float hx = (i % 2) ? d.x0 + 40 : d.x1 - 40;
    Body(c, Circle({hx, d.Center().y}, 14), Hex(0xC9A86A), ink);
  }
}

void Tiles(Canvas& c, Rng& rng, Box area, float size, Color a, Color b) {
  c.Fill(RoundRect(area), Darker(a, 0.2f));
  int row = 0;
  for (float y = area.y0; y < area.y1; y += size, ++row) {
    int col = 0;
    for (float x = area.x0; x < area.x1; x += size, ++col) {
      Color t = ((row + col) % 2) ? a : Mix(a, b, rng.Range(0.f, 0.25f));
      // The third row is an accent band that replaces the tone chosen above, alternating `b` with
      // a lighter `b`. The random draw for even cells has already happened by then, so the band
      // does not alter the sequence.
      if (row == 2) t = ((col % 2) ? b : Lighter(b, 0.3f));
      // Cutting each tile to the area trims the last column and row when the size does not divide
      // the area evenly.
      c.Fill(RoundRect(Box{x + 4, y + 4, x + size - 4, y + size - 4}, 6) & RoundRect(area),
             Linear({x, y}, Lighter(t, 0.15f), {x, y + size}, t));
    }
  }
}

// Rows grow by 1.22 towards the viewer, and tile width follows at 1.6 times the height. Nothing is
// clipped and columns start from x 0, so the area should begin at the picture's left side and end
// at its lower edge: 464 pixels take five rows, about 542 in total.
void Checker(Canvas& c, Box area, Color a, Color b) {
  float y = area.y0;
  int row = 0;
  float h = 70;
  while (y < area.y1) {
    int col = 0;
    float w = h * 1.6f;
    // Odd rows start half a tile further left, which staggers the joints.
    for (float x = -(row % 2) * w / 2; x < area.x1; x += w, ++col)
      c.Fill(RoundRect({x, y, x + w, y + h}), (col % 2) ? a : b);
    c.Fill(RoundRect({area.x0, y + h - 2, area.x1, y + h + 1}), WithAlpha(Black, 0.12f));
    y += h;
    h *= 1.22f;
    ++row;
  }
}

}  // namespace

// `variant` picks the wall colour and must not be negative, since the remainder is used as an
// index.
Scene PaintLivingRoom(Rng& rng, int variant) {
  Scene s{Canvas(PictureWidth, PictureHeight, White), {}, {}, Hex(0xFFF0DC), 0.08f};
  Canvas& c = s.base;
  Color wall = std::vector<Color>{Hex(0xF3D9C4), Hex(0xD6E4D0), Hex(0xD9E1EE)}[variant % 3];
  Wallpaper(c, rng, wall, 1600);
  // This draw mirrors the room. With the window on the left (220 to 780) the painting and shelf
  // centre on x 1108 and the sofa spans 708 to 1608; otherwise the window is at 888 to 1448, the
  // centre at 560 and the sofa at 60 to 960.
  bool windowLeft = rng.Chance(0.5f);
  Box window = windowLeft ? Box{220, 360, 780, 1100} : Box{W - 780, 360, W - 220, 1100};
  Color curtain = Hsv(rng.Range(0, 360), 0.45f, 0.8f);
  Window(c, rng, window, {{0.f, Hex(0x86C6F0)}, {1.f, Hex(0xE3F4FC)}}, Hex(0xF8F4EC), curtain);
  float other = windowLeft ? W - 560 : 560;
  Painting(c, rng, BoxAround({other, 400}, {190, 140}));
  Shelf(c, rng, BoxAround({other, 860}, {300, 18}), true);
  c.Fill(RoundRect({0, 1270, W, 1600}), Lighter(wall, 0.3f));
  for (float x = 40; x < W - 100; x += 330)
    c.Fill(Stroke(RoundRect({x, 1320, x + 290, 1540}, 6), 6), WithAlpha(Darker(wall, 0.25f), 0.5f));
  Body(c, RoundRect({0, 1250, W, 1290}, 4), Hex(0xFBF7F0), Ink(3, 0));
  Planks(c, rng, {0, 1600, W, H}, 8, Hex(0xB98555));
  // The skirting board covers the seam at row 1600 between wall and floor, so it must follow both.
  c.Fill(RoundRect({0, 1570, W, 1615}), Hex(0xF2EEE6));
  c.Fill(RoundRect({0, 1612, W, 1640}), WithAlpha(Black, 0.18f), 16);
  Rug(c, rng, {W / 2, 2060}, {660, 250});
  float sofaX = windowLeft ? W - 960 : 60;
  c.Fill(Ellipse({sofaX + 450, 1660}, {500, 40}), WithAlpha(Black, 0.2f), 30);
  Sofa(c, {sofaX, 1150, sofaX + 900, 1680}, Hsv(rng.Range(0, 360), 0.45f, 0.72f));
  Vignette(c, 0.35f);
  s.zones.push_back({{100, 1720, W - 100, H - 120}, Placement::Ground});
  // The sofa seat: the zone keeps between the arms, which end 130 pixels in from each side of the
  // 900 wide sofa.
  s.zones.push_back({{sofaX + 200, 1330, sofaX + 700, 1420}, Placement::Ground});
  // Just above the plank centred on row 860, in front of the books.
  s.zones.push_back({{other - 280, 740, other + 280, 800}, Placement::Ground});
  s.zones.push_back({{120, 200, W - 120, 1150}, Placement::Any});
  // Both stand on the floor on the window's side, clear of the sofa: on the left the lamp is at
  // 640 and the sofa starts at 708.
  s.decor = {{"plant", {windowLeft ? 260.f : W - 260, 1700}, 470}, {"lamp", {windowLeft ? 640.f : W - 640, 1665}, 880}};
  return s;
}

Scene PaintKitchen(Rng& rng, int variant) {
  Scene s{Canvas(PictureWidth, PictureHeight, White), {}, {}, Hex(0xFFF4E0), 0.06f};
  Canvas& c = s.base;
  Color wall = std::vector<Color>{Hex(0xF7EEDC), Hex(0xDFF0E6), Hex(0xFBE7D9)}[variant % 3];
  // The draw shifts the paint against the wall colour, so one variant can come out with different
  // cabinets: variant 2 with a draw of 1 gives index 0.
  Color paint = std::vector<Color>{Hex(0x7FB3C8), Hex(0xE9D6B8), Hex(0x9CC59A)}[(variant + rng.Int(0, 2)) % 3];
  c.Fill(RoundRect({0, 0, W, 1240}), Linear({0, 0}, Darker(wall, 0.1f), {0, 1240}, wall));
  // No curtains here: the rod would span 490 to 1180 and run into the wall cabinets, which end at
  // 500 and start again at 1168.
  Window(c, rng, {600, 200, 1070, 600}, {{0.f, Hex(0x9AD2F2)}, {1.f, Hex(0xEAF7FD)}}, Hex(0xFFFFFF), Clear);
  Cabinets(c, {40, 90, 500, 640}, 2, paint, false);
  Cabinets(c, {1168, 90, 1628, 640}, 2, paint, false);
  Tiles(c, rng, {0, 720, W, 1240}, 104, Hex(0xF4F6F4), Hsv(rng.Range(190, 220), 0.45f, 0.8f));
  InkStyle ink = Ink(3, 0.2f);
  Body(c, RoundRect({220, 800, 640, 820}, 8), Hex(0xB0B6BC), ink);
  for (int i = 0; i < 4; ++i) {
    float x = 270 + i * 110;
    c.Fill(Segment({x, 810}, {x, 960}, 5), Hex(0x8A9096));
    if (i % 2)
      Body(c, Ellipse({x, 990}, {30, 40}), Hex(0xB0B6BC), ink);
    else
      Body(c, RoundRect({x - 28, 950, x + 28, 1040}, 10), Hex(0x6B4A2E), ink);
  }
  Body(c, RoundRect({1080, 840, 1520, 862}, 6), Hex(0xA8764A), ink);
  for (int i = 0; i < 4; ++i) {
    float x = 1130 + i * 100;
    Body(c, RoundRect({x, 760, x + 70, 840}, 10), Hsv(rng.Range(0, 360), 0.4f, 0.9f), ink);
  }
  // The worktop overlaps the lower edge of the tiles and runs 20 pixels past both sides, which
  // puts its rounded ends outside the picture.
  Body(c, RoundRect({-20, 1220, W + 20, 1320}, 12), Hex(0xD8CFC2), Ink(4, 0.15f));
  c.Fill(RoundRect({0, 1300, W, 1320}), WithAlpha(Black, 0.15f), 8);
  Cabinets(c, {20, 1320, W - 20, 1960}, 4, paint, true);
  Checker(c, {0, 1960, W, H}, Hex(0xF3EEE4), Hex(0xC9B79C));
  c.Fill(RoundRect({0, 1955, W, 1990}), WithAlpha(Black, 0.22f), 20);
  Vignette(c, 0.3f);
  // Centres for things on the worktop, a little above its upper edge at row 1220.
  s.zones.push_back({{100, 1080, W - 100, 1190}, Placement::Ground});
  s.zones.push_back({{100, 1420, W - 100, 1880}, Placement::Any});
  s.zones.push_back({{100, 2040, W - 100, H - 120}, Placement::Ground});
  // The strip of wall between the left cabinets, which end at row 640, and the utensil rail at
  // 800.
  s.zones.push_back({{120, 680, 560, 760}, Placement::Any});
  // All three stand on the worktop at row 1250. Their x ranges do not overlap, so no two share a
  // foot point.
  s.decor = {{"cookpot", {rng.Range(250, 600), 1250}, 290},
             {"jars", {rng.Range(1050, 1400), 1250}, 250},
             {"plant", {rng.Range(800, 900), 1250}, 380}};
  return s;
}

}  // namespace ContentGen
