/*
 * Builds the pictures and the patch table of a level. PlanLevels turns a count into plans, and
 * BuildLevel takes one plan through a LevelPainter. The painter paints the scene in its
 * constructor; Paint then adds decorations, things to find and their linked layers to one list and
 * sorts it by layer number. Write needs that finished list for the sprites, the table and the
 * thumbnail. The adding steps share one random generator, so changing their order or their number
 * of draws changes whatever follows.
 */
#include "tools/contentgen/Level.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tools/contentgen/Decor.h"
#include "tools/contentgen/Output.h"
#include "tools/contentgen/SceneKit.h"

namespace ContentGen {

namespace {

constexpr int FirstPsdId = 10001;
constexpr int BuiltinLevels = 4;
constexpr float EdgeMargin = 40;     // things to find keep this far from the picture's edges
constexpr float MinObjectSide = 44;  // smallest side of a drawn thing, in pixels
constexpr int ThumbnailSize = 480;

// One picture layer of the level: an entry of the patch table with its sprite.
struct Layer {
  std::string key;  // entry key, also the entry's name and its sprite's file name
  std::string tag;
  int layer = 0;
  Canvas sprite;
  Vec center;  // picture pixels, y down
  Box Bounds() const { return BoxAround(center, {sprite.Width() / 2.f, sprite.Height() / 2.f}); }
};

// How many things to place, and the range for the longer side of a thing in pixels, measured
// before it is turned.
struct Difficulty {
  int minCount, maxCount;
  float minSize, maxSize;
};

Difficulty DifficultyOf(const LevelPlan& plan) {
  if (plan.index == 0) return {8, 8, 160, 220};
  if (plan.hard) return {16, 20, 70, 120};
  return {10, 14, 110, 190};
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool Suits(Placement zone, Placement kind) { return zone == Placement::Any || kind == Placement::Any || zone == kind; }

// A zone for a thing, chosen in proportion to the zones' areas.
const Zone* PickZone(const std::vector<Zone>& zones, Placement kind, Rng& rng) {
  float total = 0;
  for (const Zone& z : zones)
    if (Suits(z.placement, kind)) total += z.box.Width() * z.box.Height();
  // With suitable zones of 300 and 100 square pixels, a pick of 350 leaves 50 after the first and
  // falls below zero in the second. The result points into `zones`, and is null when no zone
  // suits.
  float pick = rng.Range(0, total);
  for (const Zone& z : zones) {
    if (!Suits(z.placement, kind)) continue;
    pick -= z.box.Width() * z.box.Height();
    if (pick <= 0) return &z;
  }
  return nullptr;
}

bool InsidePicture(Box box, float margin) {
  return box.x0 >= margin && box.y0 >= margin && box.x1 <= PictureWidth - margin && box.y1 <= PictureHeight - margin;
}

// Shared area as a part of the smaller box, so a small thing wholly inside a large one gives 1. A
// 100 by 100 and a 50 by 50 box sharing 25 by 50 give 1250 / 2500 = 0.5.
float OverlapShare(Box a, Box b) {
  Box i = Intersection(a, b);
  if (i.Empty()) return 0;
  return i.Width() * i.Height() / std::min(a.Width() * a.Height(), b.Width() * b.Height());
}

// Whether a thing at `box` keeps clear of the others: no box holds another thing's centre, and
// at most `maxOverlap` of the smaller box is shared.
bool KeepsClear(Box box, const std::vector<const Layer*>& others, float maxOverlap) {
  for (const Layer* other : others) {
    Box ob = other->Bounds();
    if (box.Contains(other->center) || ob.Contains(box.Center())) return false;
    if (OverlapShare(box, ob) > maxOverlap) return false;
  }
  return true;
}

std::vector<const PropKind*> ChooseKinds(const Theme& theme, int count, Rng& rng) {
  std::vector<const PropKind*> favourites, others;
  for (const std::string& name : theme.favourites)
    if (const PropKind* kind = FindProp(name)) favourites.push_back(kind);
  // FindProp returns addresses inside the list from Props(), so comparing addresses is enough to
  // tell which kinds are already favourites.
  for (const PropKind& kind : Props())
    if (std::find(favourites.begin(), favourites.end(), &kind) == favourites.end()) others.push_back(&kind);
  rng.Shuffle(favourites);
  rng.Shuffle(others);
  // Mostly things that suit the scene, with a few surprises.
  std::vector<const PropKind*> chosen(favourites.begin(),
                                      favourites.begin() + std::min<size_t>(favourites.size(), count * 2 / 3 + 1));
  for (const PropKind* kind : others)
    if (static_cast<int>(chosen.size()) < count) chosen.push_back(kind);
  // For a count of 10, at most 10 * 2 / 3 + 1 = 7 favourites were taken and the others fill the
  // rest. Resizing would pad with null pointers if kinds ran short, and AddThings dereferences
  // each entry, so the prop list must be large enough for the count.
  chosen.resize(count);
  rng.Shuffle(chosen);
  return chosen;
}

class LevelPainter {
 public:
  // The plan is held by reference and has to outlive the painter.
  LevelPainter(const LevelPlan& plan, Rng rng)
      : _plan(plan), _rng(rng), _scene(plan.theme->paint(_rng, plan.variant)) {}

  void Paint() {
    AddDecor();
    AddThings();
    AddLinkedLayers();
    // Runs last, because the linked layers are appended after the things they belong under.
    // Thumbnail draws in this order and PatchTable lists in it.
    std::stable_sort(_layers.begin(), _layers.end(), [](const Layer& a, const Layer& b) { return a.layer < b.layer; });
  }

  // Stops at the first failure; files written before it stay on disk.
  bool Write(const std::filesystem::path& root, std::string& error) const {
    std::filesystem::path folder = root / LevelFolder(_plan.assetId);
    if (!WritePng(_scene.base, folder / "Texture" / "base.png", error)) return false;
    for (const Layer& layer : _layers)
      if (!WritePng(layer.sprite, folder / "Atlas" / (layer.key + ".png"), error)) return false;
    if (!WriteFile(folder / "PatchDB.json", PatchTable().dump(2) + "\n", error)) return false;
    return WritePng(Thumbnail(), root / ThumbnailFolder(_plan.assetId) / "thum_480x480.png", error);
  }

 private:
  void Grade(Canvas& sprite) const {
    if (_scene.ambientAmount > 0) sprite.Grade(_scene.ambient, _scene.ambientAmount);
  }

  void AddDecor() {
    // Counts the decorations that were found, so an unknown kind leaves no gap in the numbers. The
    // braces below are evaluated left to right, so the first one gets "deco_01_" and then layer
    // 11.
    int n = 0;
    for (const DecorSpot& spot : _scene.decor) {
      const DecorKind* kind = FindDecor(spot.kind);
      if (!kind) continue;
      Layer layer{
          "deco_" + TwoDigits(++n) + "_" + spot.kind, "normal", 10 + n, RenderDecor(*kind, spot.height, _rng), {}};
      Grade(layer.sprite);
      // The drawing stands 6 pixels above its canvas's bottom edge; keep it inside the picture.
      float w = layer.sprite.Width(), h = layer.sprite.Height();
      // Rounding the corner keeps the sprite on whole pixels, and with even sides its centre is
      // whole too. The clamps need a sprite no larger than the picture.
      float left = std::clamp(std::round(spot.foot.x - w / 2), 0.f, PictureWidth - w);
      float top = std::clamp(std::round(spot.foot.y - h + 6), 0.f, PictureHeight - h);
      layer.center = {left + w / 2, top + h / 2};
      _layers.push_back(std::move(layer));
    }
  }

  void AddThings() {
    Difficulty d = DifficultyOf(_plan);
    int count = _rng.Int(d.minCount, d.maxCount);
    std::vector<const PropKind*> kinds = ChooseKinds(*_plan.theme, count, _rng);
    for (int i = 0; i < count; ++i) {
      std::string key = "item_" + TwoDigits(i + 1) + "_" + kinds[i]->name;
      // Each thing owns four layer numbers: the first has 103, its shadow 102, its sparkle 101 and
      // its glow 100, and the second thing has 107. Decorations count up from 11 and must stay
      // below 100. A thing that finds no place is left out, so a level can hold fewer than
      // `count`.
      PlaceThing(*kinds[i], key, 100 + 4 * i + 3, d);
    }
  }

  bool PlaceThing(const PropKind& kind, const std::string& key, int layerNumber, const Difficulty& d) {
    // Overlap is checked against other things alone, so a thing may stand in front of a
    // decoration. These pointers lead into _layers, which must not grow until the checks are done.
    std::vector<const Layer*> things;
    for (const Layer& l : _layers)
      if (l.tag == "patch") things.push_back(&l);
    float tilt = kind.placement == Placement::Air ? 0.5f : 0.35f;
    // Conditions ease as tries fail: from attempt 200 sizes shrink to 85 percent, and from 250 the
    // allowed overlap rises from 0.12 to 0.3.
    for (int attempt = 0; attempt < 400; ++attempt) {
      float maxOverlap = attempt < 250 ? 0.12f : 0.3f;
      float size = _rng.Range(d.minSize, d.maxSize) * (attempt < 200 ? 1.f : 0.85f);
      // Raises the longer side until the shorter one reaches the minimum. The pencil's box is 2.04
      // by 0.48, so it is at least 44 * 2.04 / 0.48 = 187 pixels long, even where the level asks
      // for less.
      size = std::max(size, MinObjectSide * std::max(kind.box.Width(), kind.box.Height()) /
                                std::min(kind.box.Width(), kind.box.Height()));
      float radians = _rng.Range(-tilt, tilt);
      const Zone* zone = PickZone(_scene.zones, kind.placement, _rng);
      if (!zone) return false;
      Vec center{std::round(_rng.Range(zone->box.x0, zone->box.x1)),
                 std::round(_rng.Range(zone->box.y0, zone->box.y1))};
      float outline = std::clamp(size * 0.028f, 2.5f, 5.f);
      int w = 0, h = 0;
      // Uses the scale and margin that RenderProp uses, so the box checked here is the size of the
      // later sprite, and rejected places cost no drawing. The two must change together.
      SpriteFrame(kind.box, size / std::max(kind.box.Width(), kind.box.Height()), radians, outline + 2, w, h);
      Box box = BoxAround(center, {w / 2.f, h / 2.f});
      if (!InsidePicture(box, EdgeMargin) || !KeepsClear(box, things, maxOverlap)) continue;
      Layer layer{key, "patch", layerNumber, RenderProp(kind, size, radians, PickPaint(kind, _rng, outline)), center};
      Grade(layer.sprite);
      _placements.push_back({key, zone->placement});
      _layers.push_back(std::move(layer));
      return true;
    }
    return false;
  }

  // Linked layers: a shadow under some things standing on the ground that goes with them ("dh"), and on some
  // levels a glow and a sparkle that appear where a thing was found ("hd").
  void AddLinkedLayers() {
    if (_plan.index == 0) return;
    std::vector<size_t> things;
    for (size_t i = 0; i < _layers.size(); ++i)
      if (_layers[i].tag == "patch") things.push_back(i);
    _rng.Shuffle(things);
    // Level index 1 gets shadows, 2 gets shadows and reveals, 3 gets neither, and 6 gets reveals
    // alone.
    int shadows = _plan.index % 3 != 0 ? _rng.Int(3, 5) : 0;
    int reveals = _plan.index % 4 == 2 ? _rng.Int(2, 3) : 0;
    // New layers are gathered apart, because adding to _layers inside the loop could move its
    // storage and leave `thing` dangling.
    std::vector<Layer> linked;
    for (size_t i : things) {
      const Layer& thing = _layers[i];
      // A thing gets either a shadow or a glow and sparkle pair, not both; once the shadows are
      // used up, ground things can get reveals too.
      if (shadows > 0 && ZoneOf(thing.key) == Placement::Ground) {
        --shadows;
        linked.push_back(Shadow(thing));
      } else if (reveals > 0) {
        --reveals;
        linked.push_back(Reveal(thing, "glow", thing.layer - 3));
        linked.push_back(Reveal(thing, "sparkle", thing.layer - 2));
      }
    }
    for (Layer& layer : linked)
      if (InsidePicture(layer.Bounds(), 0)) _layers.push_back(std::move(layer));
  }

  Placement ZoneOf(const std::string& key) const {
    for (const auto& [k, placement] : _placements)
      if (k == key) return placement;
    return Placement::Any;
  }

  static Layer Shadow(const Layer& thing) {
    // Doubling a whole number keeps the sides even. A sprite 200 pixels wide gets a shadow canvas
    // of 180 by 56.
    int w = std::max(24, static_cast<int>(thing.sprite.Width() * 0.45f)) * 2;
    int h = std::max(12, static_cast<int>(thing.sprite.Width() * 0.14f)) * 2;
    Canvas sprite(w, h);
    sprite.Fill(Ellipse({w / 2.f, h / 2.f}, {w / 2.f - 8, h / 2.f - 6}), Hex(0x1A1420, 0.38f), 12);
    Vec center{thing.center.x + std::round(thing.sprite.Width() * 0.04f),
               thing.center.y + std::round(thing.sprite.Height() * 0.36f)};
    return {thing.key + "_shadow", "dh", thing.layer - 1, std::move(sprite), center};
  }

  static Layer Reveal(const Layer& thing, const std::string& part, int layerNumber) {
    // At least 96 pixels; a thing of 200 by 160 gives 72 * 2 = 144.
    int side = std::max(48, static_cast<int>(std::min(thing.sprite.Width(), thing.sprite.Height()) * 0.45f)) * 2;
    Canvas sprite(side, side);
    Vec c{side / 2.f, side / 2.f};
    if (part == "glow") {
      Glow(sprite, c, side / 2.f - 2, Hex(0xFFF2A8, 0.85f));
    } else {
      Sparkle(sprite, c, side * 0.3f, Hex(0xFFFBE8));
      for (int k = 0; k < 4; ++k)
        Sparkle(sprite, c + Polar(k * Pi / 2 + 0.7f, side * 0.34f), side * 0.07f, Hex(0xFFE58A));
    }
    return {thing.key + "_" + part, "hd", layerNumber, std::move(sprite), thing.center};
  }

  // The board places a layer at (x - 834, y - 1212) from the picture's centre with y growing
  // upwards, so a table position counts y from the picture's bottom edge.
  static nlohmann::ordered_json Entry(const std::string& key, Vec center, const std::string& tag, int layer) {
    // The JSON library reads a list of pairs that start with strings as an object, and the two
    // numbers of "pos" as an array.
    return {{"name", key}, {"pos", {center.x, PictureHeight - center.y}}, {"tag", tag}, {"layer", layer}};
  }

  nlohmann::ordered_json PatchTable() const {
    nlohmann::ordered_json dict = nlohmann::ordered_json::object();
    dict["base"] = Entry("base", {PictureWidth / 2.f, PictureHeight / 2.f}, "base", 0);
    for (const Layer& layer : _layers) dict[layer.key] = Entry(layer.key, layer.center, layer.tag, layer.layer);
    return {{"patchDict", dict}};
  }

  // The picture as the level starts (hidden "hd" layers left out), cropped square and reduced.
  Canvas Thumbnail() const {
    Canvas picture = _scene.base;
    for (const Layer& layer : _layers) {
      if (layer.tag == "hd") continue;
      Box b = layer.Bounds();
      picture.Draw(layer.sprite, static_cast<int>(b.x0), static_cast<int>(b.y0));
    }
    // Cuts the middle square at full width, so the picture has to be at least as tall as it is
    // wide.
    int top = (PictureHeight - PictureWidth) / 2;
    return picture.Cropped(0, top, PictureWidth, PictureWidth).Resized(ThumbnailSize, ThumbnailSize);
  }

  const LevelPlan& _plan;
  // Must stay declared before _scene, whose initialiser already uses it.
  Rng _rng;
  Scene _scene;
  std::vector<Layer> _layers;
  std::vector<std::pair<std::string, Placement>> _placements;  // the kind of zone each thing was put in
};

}  // namespace

std::vector<LevelPlan> PlanLevels(int count) {
  const std::vector<Theme>& themes = Themes();
  std::vector<LevelPlan> plans;
  for (int i = 0; i < count; ++i) {
    LevelPlan plan;
    plan.index = i;
    // Points into the list from Themes(), which must outlive the plans. With 6 themes, index 7
    // gets theme 1 in variant 1.
    plan.theme = &themes[i % themes.size()];
    plan.variant = i / static_cast<int>(themes.size());
    const std::vector<std::string>& words = plan.theme->words;
    plan.assetId = std::to_string(FirstPsdId + i) + "_" + words[plan.variant % words.size()];
    // Every fifth level is hard: indices 4, 9, 14 and so on.
    plan.hard = (i + 1) % 5 == 0;
    plan.builtin = i < BuiltinLevels;
    plans.push_back(plan);
  }
  return plans;
}

std::filesystem::path LevelFolder(const std::string& assetId) {
  return std::filesystem::path("Marigold/Bundles/Art/Levels") / assetId;
}

std::filesystem::path ThumbnailFolder(const std::string& assetId) {
  return std::filesystem::path("Marigold/Bundles/Art/Textures") / assetId;
}

bool BuildLevel(const LevelPlan& plan, std::uint64_t seed, const std::filesystem::path& root, std::string& error) {
  // A fresh generator is made from the seed and the level's index, so a level does not depend on
  // which others were built before it.
  LevelPainter painter(plan, Rng(seed).Fork(static_cast<std::uint64_t>(plan.index) + 1));
  painter.Paint();
  if (!painter.Write(root, error)) {
    error = plan.assetId + ": " + error;
    return false;
  }
  return true;
}

}  // namespace ContentGen
