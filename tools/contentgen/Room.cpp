/*
 * Generates the art and data of each puzzle room: a background, separately placed pieces, a table
 * of their positions and two thumbnails. PlanRooms turns the theme list into plans, and BuildRoom
 * hands one plan to a RoomPainter with a random stream of its own, so the numbers drawn for one
 * room don't shift another's. Paint must come first: it fills the background and the pieces,
 * places them and numbers them. Write then only reads that state, and its file names and table
 * keys depend on those final numbers. Positions are room pixels with y down until the table flips
 * them.
 */
#include "tools/contentgen/Room.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "tools/contentgen/Decor.h"
#include "tools/contentgen/Output.h"

namespace ContentGen {

namespace {

constexpr int FirstRoomId = 20001;
constexpr int ThumbnailSize = 480;
// Room pixels per picture unit, taken from the widths. The crop below uses the same factor for the
// height, so the scene isn't stretched when it is resized.
constexpr float Scale = static_cast<float>(RoomWidth) / PictureWidth;
// The scene is cut to the room's shape keeping its floor: rows above this one are dropped.
constexpr int CropTop = PictureHeight - static_cast<int>(RoomHeight / Scale + 0.5f);

struct RoomTheme {
  const char* theme;
  const char* word;
  std::vector<const char*> decor;  // furniture drawn as decorations
};

// The order matters: an entry's index sets its asset id, price, reward, piece count and random
// stream, so inserting one in the middle changes all rooms after it. Each theme name must exist in
// Themes(), because Paint dereferences the theme found for it.
const std::vector<RoomTheme>& RoomThemes() {
  static const std::vector<RoomTheme> themes = {
      {"livingroom", "parlour", {"plant", "lamp", "flowerpot", "chest"}},
      {"kitchen", "pantry", {"cookpot", "jars", "flowerpot", "lantern"}},
      {"garden", "patio", {"bush", "birdhouse", "flowerpot", "rock"}},
      {"winter", "chalet", {"snowman", "snowpine", "lantern", "chest"}},
      {"beach", "cabana", {"palm", "sandcastle", "chest", "rock"}},
      {"forest", "cabin", {"stump", "fern", "lantern", "birdhouse"}},
  };
  return themes;
}

const Theme* FindTheme(const std::string& name) {
  for (const Theme& theme : Themes())
    if (theme.name == name) return &theme;
  return nullptr;
}

struct Piece {
  int number = 0;  // "patch_<number>_1"
  Canvas sprite;
  Vec center;  // room pixels, y down
  bool shadow = false;
  Box Bounds() const { return BoxAround(center, {sprite.Width() / 2.f, sprite.Height() / 2.f}); }
};

// The crop is subtracted before scaling because CropTop counts picture rows: a box starting at
// CropTop lands at y 0.
Box ToRoom(Box b) { return {b.x0 * Scale, (b.y0 - CropTop) * Scale, b.x1 * Scale, (b.y1 - CropTop) * Scale}; }

// A point of the room's zones where a piece may stand, its zones clipped to the picture.
Vec PickSpot(const std::vector<Box>& zones, Rng& rng) {
  // Zones are weighted by area. With areas 300 and 100, a pick of 250 ends in the first zone (250
  // - 300 <= 0), while 350 leaves 50 and ends in the second.
  float total = 0;
  for (const Box& z : zones) total += z.Width() * z.Height();
  float pick = rng.Range(0, total);
  for (const Box& z : zones) {
    pick -= z.Width() * z.Height();
    if (pick <= 0) return {std::round(rng.Range(z.x0, z.x1)), std::round(rng.Range(z.y0, z.y1))};
  }
  // Reached when there are no zones, or when float rounding leaves a trace of the pick after the
  // last one.
  return {RoomWidth / 2.f, RoomHeight * 0.7f};
}

// Requires a 20 pixel margin to the room's edges and lets boxes overlap by up to 15% of the
// smaller one. A 200x200 box beside a larger one may share 6000 square pixels, so an overlap of
// 60x100 passes and 70x100 fails.
bool Clear(Box box, const std::vector<Piece>& placed) {
  if (box.x0 < 20 || box.y0 < 20 || box.x1 > RoomWidth - 20 || box.y1 > RoomHeight - 20) return false;
  for (const Piece& other : placed) {
    Box i = Intersection(box, other.Bounds());
    if (!i.Empty() && i.Width() * i.Height() > 0.15f * std::min(box.Width() * box.Height(),
                                                                other.Bounds().Width() * other.Bounds().Height()))
      return false;
  }
  return true;
}

// Keeps a reference to the plan, which must outlive the painter, but its own copy of the random
// source.
class RoomPainter {
 public:
  RoomPainter(const RoomPlan& plan, Rng rng) : _plan(plan), _rng(rng) {}

  void Paint() {
    Scene scene = _plan.theme->paint(_rng, 1);
    _base = scene.base.Cropped(0, CropTop, PictureWidth, PictureHeight - CropTop).Resized(RoomWidth, RoomHeight);
    std::vector<Box> zones;
    for (const Zone& z : scene.zones) {
      // Zones are held 60 pixels from the sides and bottom and 200 from the top; those with
      // nothing left are dropped. Air zones are skipped because pieces are placed by their foot.
      Box b = Intersection(ToRoom(z.box), {60, 200, RoomWidth - 60.f, RoomHeight - 60.f});
      if (!b.Empty() && z.placement != Placement::Air) zones.push_back(b);
    }
    // Without this floor band PickSpot would return the same point on each attempt, and the pieces
    // would pile up there.
    if (zones.empty()) zones.push_back({80, RoomHeight * 0.55f, RoomWidth - 80.f, RoomHeight - 100.f});
    const RoomTheme& look = RoomThemes()[_plan.index % RoomThemes().size()];
    for (int n = 1; n <= _plan.pieces; ++n) {
      Piece piece;
      piece.number = n;
      // Furniture first, then the theme's favourite things, drawn large.
      if (n <= static_cast<int>(look.decor.size())) {
        const DecorKind* kind = FindDecor(look.decor[n - 1]);
        piece.sprite = RenderDecor(*kind, _rng.Range(230, 320), _rng);
        piece.shadow = true;
      } else {
        // Steps through the favourites by three, with n going on from the furniture: for seven
        // favourites, n = 5, 6, 7 gives entries 1, 4, 0. The list must not be empty, and FindProp
        // must know its names.
        const std::string& name = _plan.theme->favourites[(n * 3) % _plan.theme->favourites.size()];
        const PropKind* kind = FindProp(name);
        piece.sprite = RenderProp(*kind, _rng.Range(150, 190), _rng.Range(-0.2f, 0.2f), PickPaint(*kind, _rng, 4));
      }
      // Tints the sprite itself, so the atlas image and the finished thumbnail both show the
      // scene's ambient colour.
      if (scene.ambientAmount > 0) piece.sprite.Grade(scene.ambient, scene.ambientAmount);
      // Placed before it joins _pieces, so that it is compared with earlier pieces only and not
      // with itself.
      Place(piece, zones);
      _pieces.push_back(std::move(piece));
    }
    // Pieces are handed out in layer order, back to front: number them so, so that the first
    // piece bought is "patch_1_1", the one the tutorial shows.
    std::stable_sort(_pieces.begin(), _pieces.end(),
                     [](const Piece& a, const Piece& b) { return Layer(a) < Layer(b); });
    for (size_t i = 0; i < _pieces.size(); ++i) _pieces[i].number = static_cast<int>(i) + 1;
  }

  // Stops at the first failure and returns false; files already written are not removed.
  bool Write(const std::filesystem::path& root, std::string& error) const {
    std::filesystem::path folder = root / RoomFolder(_plan.assetId);
    if (!WritePng(_base, folder / "Texture" / "base.png", error)) return false;
    for (const Piece& piece : _pieces) {
      // PatchTable builds the same id, and its keys must match these file names without the
      // extension.
      std::string id = std::to_string(piece.number) + "_1";
      if (!WritePng(piece.sprite, folder / "Atlas" / ("patch_" + id + ".png"), error)) return false;
      if (!WritePng(Outline(piece.sprite), folder / "Line" / ("line_" + id + ".png"), error)) return false;
      if (piece.shadow && !WritePng(Shadow(piece), folder / "Atlas" / ("auto_" + id + ".png"), error)) return false;
    }
    if (!WriteFile(folder / "PatchDB.json", PatchTable().dump(2) + "\n", error)) return false;
    std::filesystem::path thumbs = root / RoomThumbnailFolder(_plan.assetId);
    return WritePng(Thumbnail(false), thumbs / "thum_start.png", error) &&
           WritePng(Thumbnail(true), thumbs / "thum_complete.png", error);
  }

 private:
  void Place(Piece& piece, const std::vector<Box>& zones) {
    float w = piece.sprite.Width(), h = piece.sprite.Height();
    for (int attempt = 0; attempt < 300; ++attempt) {
      Vec foot = PickSpot(zones, _rng);
      // Puts the sprite's bottom edge 6 pixels below the chosen foot: foot y 900 and height 200
      // give centre 806 and bottom 906.
      Vec center{foot.x, std::round(foot.y - h / 2 + 6)};
      // The last attempt is accepted even if it overlaps, so a crowded room still gets all its
      // pieces. Clamping then matters only for that case, since Clear has already checked the
      // margin. It needs sprites at least 40 pixels smaller than the room on both axes.
      if (Clear(BoxAround(center, {w / 2, h / 2}), _pieces) || attempt == 299) {
        center.x = std::clamp(center.x, w / 2 + 20, RoomWidth - w / 2 - 20);
        center.y = std::clamp(center.y, h / 2 + 20, RoomHeight - h / 2 - 20);
        piece.center = center;
        return;
      }
    }
  }

  // The piece's place before it is set: a pale silhouette.
  static Canvas Outline(const Canvas& sprite) {
    // A copy has the sprite's size, so the line entry can share the piece's centre.
    Canvas line = sprite;
    line.Recolor(Solid(WithAlpha(White, 0.6f)));
    return line;
  }

  static Canvas Shadow(const Piece& piece) {
    // Half the sprite's width and a quarter of that in height, both made even: a 250 pixel sprite
    // gives 125, then 126, and 31, then 32. The minimums keep the inset ellipse's radii positive,
    // 14 by 4 at the smallest.
    int w = std::max(40, static_cast<int>(piece.sprite.Width() * 0.5f));
    w += w % 2;
    int h = std::max(16, w / 4);
    h += h % 2;
    Canvas sprite(w, h);
    sprite.Fill(Ellipse({w / 2.f, h / 2.f}, {w / 2.f - 6, h / 2.f - 4}), Hex(0x1A1420, 0.35f), 10);
    return sprite;
  }
  // Shared by the table and the thumbnail so that both put the shadow in the same place.
  static Vec ShadowCenter(const Piece& piece) {
    return {piece.center.x, piece.center.y + piece.sprite.Height() / 2.f - 8};
  }

  // Pieces further down stand in front.
  static int Layer(const Piece& piece) { return 100 + static_cast<int>(piece.Bounds().y1); }

  // Table positions count y from the picture's bottom edge.
  static nlohmann::ordered_json Entry(const std::string& name, Vec center, const std::string& tag, int layer) {
    return {{"name", name}, {"tag", tag}, {"layer", layer}, {"pos", {center.x, RoomHeight - center.y}}};
  }

  nlohmann::ordered_json PatchTable() const {
    nlohmann::ordered_json dict = nlohmann::ordered_json::object();
    dict["base"] = Entry("base", {RoomWidth / 2.f, RoomHeight / 2.f}, "base", 0);
    for (const Piece& piece : _pieces) {
      std::string id = std::to_string(piece.number) + "_1";
      // Layers start at 100, clear of the base at 0 and the outlines at 1. A piece with its bottom
      // at 906 gets layer 1006 and its shadow 1005, just behind it.
      int layer = Layer(piece);
      dict["line_" + id] = Entry("line_" + id, piece.center, "line", 1);
      if (piece.shadow) dict["auto_" + id] = Entry("auto_" + id, ShadowCenter(piece), "auto", layer - 1);
      dict["patch_" + id] = Entry("patch_" + id, piece.center, "patch", layer);
    }
    return {{"patchDict", dict}};
  }

  Canvas Thumbnail(bool complete) const {
    Canvas picture = _base;
    if (complete) {
      // Sorting pointers leaves _pieces untouched and copies no sprites.
      std::vector<const Piece*> order;
      for (const Piece& piece : _pieces) order.push_back(&piece);
      std::stable_sort(order.begin(), order.end(),
                       [](const Piece* a, const Piece* b) { return a->Bounds().y1 < b->Bounds().y1; });
      for (const Piece* piece : order) {
        // Drawn right before its own sprite, so the shadow falls on pieces further back but never
        // on its owner.
        if (piece->shadow) {
          Canvas shadow = Shadow(*piece);
          Vec c = ShadowCenter(*piece);
          picture.Draw(shadow, static_cast<int>(c.x - shadow.Width() / 2), static_cast<int>(c.y - shadow.Height() / 2));
        }
        Box b = piece->Bounds();
        picture.Draw(piece->sprite, static_cast<int>(b.x0), static_cast<int>(b.y0));
      }
    }
    // Cuts a centred square: a 1000x1600 room would keep rows 300 to 1299. RoomHeight must not be
    // less than RoomWidth.
    int top = (RoomHeight - RoomWidth) / 2;
    return picture.Cropped(0, top, RoomWidth, RoomWidth).Resized(ThumbnailSize, ThumbnailSize);
  }

  const RoomPlan& _plan;
  Rng _rng;
  Canvas _base;
  std::vector<Piece> _pieces;
};

}  // namespace

std::vector<RoomPlan> PlanRooms() {
  std::vector<RoomPlan> plans;
  for (size_t i = 0; i < RoomThemes().size(); ++i) {
    RoomPlan plan;
    plan.index = static_cast<int>(i);
    plan.theme = FindTheme(RoomThemes()[i].theme);
    plan.assetId = std::to_string(FirstRoomId + plan.index) + "_" + RoomThemes()[i].word;
    // Cycles through 6, 7 and 8. The first four are furniture, which leaves two to four
    // favourites.
    plan.pieces = 6 + plan.index % 3;
    plan.builtin = i == 0;
    plans.push_back(plan);
  }
  return plans;
}

std::filesystem::path RoomFolder(const std::string& assetId) {
  return std::filesystem::path("RevadadIvi/Room/Bundles/Art/Levels") / assetId;
}

std::filesystem::path RoomThumbnailFolder(const std::string& assetId) {
  return std::filesystem::path("RevadadIvi/Room/Bundles/Art/Textures") / assetId;
}

std::filesystem::path RoomCatalogueFile() { return "Room/Bundles/Android/Room.json"; }

std::filesystem::path RoomConfigsFolder() { return "RevadadIvi/Room/Bundles/Configs"; }

std::string RoomCatalogue(const std::vector<RoomPlan>& plans, const std::string& generation) {
  nlohmann::json rows = nlohmann::json::array();
  for (const RoomPlan& plan : plans) {
    // Everything after the first underscore: "20003_patio" gives "patio". That room has index 2,
    // so its price is 100 and its reward 3; integer division raises the reward at every second
    // room. Both are stored as strings, and the row is an array, so the order of its fields
    // counts.
    std::string word = plan.assetId.substr(plan.assetId.find('_') + 1);
    std::string price = std::to_string(50 + 25 * plan.index);
    std::string reward = std::to_string(2 + plan.index / 2);
    rows.push_back({plan.assetId, generation, generation, price, reward, "room_name_" + word, ""});
  }
  return rows.dump() + "\n";
}

bool BuildRoom(const RoomPlan& plan, std::uint64_t seed, const std::filesystem::path& root, std::string& error) {
  RoomPainter painter(plan, Rng(seed).Fork(0x5200 + static_cast<std::uint64_t>(plan.index)));
  painter.Paint();
  if (!painter.Write(root, error)) {
    error = plan.assetId + ": " + error;
    return false;
  }
  return true;
}

}  // namespace ContentGen
