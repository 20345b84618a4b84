// Checks of the generated sample content in <build>/generated-assets (what the build packs and the
// game loads), and of the generator itself: deterministic output and a safe output folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "tools/contentgen/Level.h"
#include "tools/contentgen/Process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The size in pixels that a level's base.png must have; patch rectangles are checked against it in
// the same units, from 0 to these limits.
constexpr float PictureWidth = 1668, PictureHeight = 2424;

// The variable must be set, because a null from getenv cannot become a path; TestMain sets it when
// the caller has not.
fs::path BuildDir() { return std::getenv("MARIGOLD_BUILD_DIR"); }
fs::path Generated() { return BuildDir() / "generated-assets"; }
// "Assets/Marigold/..." to a path in an asset root.
fs::path InRoot(const fs::path& root, const std::string& assetPath) {
  // The prefix is cut by length without a look at it, so callers must pass a path that starts with
  // "Assets/": "Assets/Marigold/x" becomes root/Marigold/x.
  return root / assetPath.substr(std::string("Assets/").size());
}

json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  // A missing or malformed file gives a discarded value, not an exception. Both is_array() and
  // is_object() are false for it, and that is how the tests notice.
  return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

struct Size {
  int width = 0, height = 0;
};

// Width and height from a PNG file's header; none when the file is not a PNG.
std::optional<Size> PngSize(const fs::path& path) {
  std::string bytes = TestSupport::ReadFile(path);
  // The 24 bytes are the 8-byte signature, the chunk length, "IHDR", the width and the height, so
  // the reads at 16 and 20 below stay in range.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  // PNG stores numbers with the high byte first: 00 00 06 84 is 1668. The casts to unsigned char
  // stop bytes above 127 from being extended as negative values.
  auto be32 = [&](size_t at) {
    return static_cast<int>(
        (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
        (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]));
  };
  return Size{be32(16), be32(20)};
}

// Seconds of an MPEG-1 layer III file from its leading "Info"/"Xing" frame; none when absent.
std::optional<double> Mp3Seconds(const fs::path& path) {
  std::string bytes = TestSupport::ReadFile(path);
  if (bytes.size() < 64) return std::nullopt;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // The mask drops the lowest bit, which only tells whether a checksum follows, so FA and FB both
  // pass. A file that opens with an ID3 tag gives none.
  if (byte(0) != 0xFF || (byte(1) & 0xFE) != 0xFA) return std::nullopt;  // sync, MPEG-1, layer III
  const int rates[3] = {44100, 48000, 32000};
  // Two bits of the third byte choose the sampling rate; the value 3 is reserved and has no entry
  // in the table.
  int rateIndex = (byte(2) >> 2) & 3;
  if (rateIndex == 3) return std::nullopt;
  // Encoders write "Info" for a constant bit rate and "Xing" for a variable one. The tag has to
  // start within the first 64 bytes or so, so the same letters later in the audio do not count.
  size_t tag = bytes.find("Info");
  if (tag == std::string::npos || tag > 64) tag = bytes.find("Xing");
  // The flags follow the four letters, and their lowest bit, in the byte at tag + 7, says that a
  // frame count comes next. The size check covers the last byte of that count.
  if (tag == std::string::npos || tag > 64 || tag + 12 > bytes.size() || (byte(tag + 7) & 1) == 0) return std::nullopt;
  unsigned frames = (byte(tag + 8) << 24) | (byte(tag + 9) << 16) | (byte(tag + 10) << 8) | byte(tag + 11);
  // An MPEG-1 layer III frame holds 1152 samples, so 1000 frames at 48000 Hz last 24 seconds.
  return frames * 1152.0 / rates[rateIndex];
}

std::vector<std::string> Split(const std::string& text, char separator) {
  // Starts with one empty part, so the result is never empty and empty parts are kept: "a__b"
  // split at '_' gives "a", "" and "b".
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

struct Box {
  float x0, y0, x1, y1;
  // The edges count as inside.
  bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// One entry of a level's patch table with its sprite's size.
struct Entry {
  std::string key, name, tag;
  float x = 0, y = 0;
  // Stays 0 x 0 for the base entry and for an entry whose sprite cannot be read.
  Size sprite;
  Box Bounds() const {
    // The position is the sprite's centre: x = 100 with a width of 41 spans 79.5 to 120.5, which
    // is why the halves are floats.
    return {x - sprite.width / 2.f, y - sprite.height / 2.f, x + sprite.width / 2.f, y + sprite.height / 2.f};
  }
};

class GeneratedContent : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; the tests then share the two parsed documents.
  static void SetUpTestSuite() {
    _catalogue = ReadJson(Generated() / "Marigold/Bundles/Configs/Mainline.json");
    _packages = ReadJson(Generated() / "packages.json");
  }

  // Keeps the row order, which the package test uses as the level's index. An unreadable catalogue
  // gives an empty list here, and the catalogue test reports it.
  static std::vector<std::string> CatalogueIds() {
    std::vector<std::string> ids;
    if (_catalogue.is_array())
      for (const json& row : _catalogue) ids.push_back(row.at(0).get<std::string>());
    return ids;
  }

  static fs::path LevelDir(const std::string& id) { return Generated() / "Marigold/Bundles/Art/Levels" / id; }

  // The entries of a level's table; records a failure for any entry without a readable sprite.
  static std::vector<Entry> Entries(const std::string& id) {
    json table = ReadJson(LevelDir(id) / "PatchDB.json");
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the early return below repeats the condition.
    EXPECT_TRUE(table.is_object() && table.contains("patchDict")) << id << ": unreadable PatchDB.json";
    std::vector<Entry> entries;
    if (!table.is_object() || !table.contains("patchDict")) return entries;
    for (const auto& [key, e] : table["patchDict"].items()) {
      // The values are given in the order of Entry's members, so reordering those members would
      // break this. The sprite size starts empty and is filled in below.
      Entry entry{key, e.value("name", ""), e.value("tag", ""), e["pos"][0].get<float>(), e["pos"][1].get<float>(), {}};
      // The base picture lies in the Texture folder and not in Atlas, so it is not looked up here.
      if (entry.tag != "base") {
        std::optional<Size> size = PngSize(LevelDir(id) / "Atlas" / (entry.name + ".png"));
        EXPECT_TRUE(size.has_value()) << id << ": entry " << key << " has no sprite";
        if (size) entry.sprite = *size;
      }
      // An entry without a sprite is still added, so the callers go on to check its name, tag and
      // position.
      entries.push_back(entry);
    }
    return entries;
  }

  static json _catalogue, _packages;
};

json GeneratedContent::_catalogue, GeneratedContent::_packages;

TEST_F(GeneratedContent, CatalogueListsEveryLevelOnceInPlayOrder) {
  ASSERT_TRUE(_catalogue.is_array()) << "Mainline.json is missing or not an array";
  EXPECT_GE(_catalogue.size(), 24u);
  std::set<std::string> ids;
  for (const json& row : _catalogue) {
    // An ASSERT, because the reads of cells 0 and 3 below rely on the row having four cells.
    ASSERT_TRUE(row.is_array() && row.size() == 4) << row.dump();
    for (const json& cell : row) EXPECT_TRUE(cell.is_string()) << row.dump();
    std::string id = row[0];
    EXPECT_TRUE(ids.insert(id).second) << "listed twice: " << id;
    std::vector<std::string> parts = Split(id, '_');
    ASSERT_EQ(parts.size(), 2u) << id;
    int psd = std::atoi(parts[0].c_str());
    // The round trip through to_string refuses signs, leading zeros and trailing letters: "10001"
    // comes back the same, while "007" comes back as "7" and fails.
    EXPECT_TRUE(psd > 0 && psd < 50000 && std::to_string(psd) == parts[0]) << id;
    EXPECT_FALSE(parts[1].empty()) << id;
    EXPECT_TRUE(row[3] == "" || row[3] == "hard") << row.dump();
  }
  // Comparing two sets catches both a folder without a row and a row without a folder.
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(Generated() / "Marigold/Bundles/Art/Levels"))
    folders.insert(entry.path().filename());
  EXPECT_EQ(folders, ids) << "every level folder is in the catalogue and every row has a folder";
}

TEST_F(GeneratedContent, EveryLevelIsPlayable) {
  // Counted over all levels and checked after the loop, so a single level may lack hiding layers,
  // appearing layers or pairs.
  int dh = 0, hd = 0, groupsOfTwo = 0;
  for (const std::string& id : CatalogueIds()) {
    SCOPED_TRACE(id);
    std::optional<Size> base = PngSize(LevelDir(id) / "Texture/base.png");
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->width, PictureWidth);
    EXPECT_EQ(base->height, PictureHeight);
    std::optional<Size> thumb = PngSize(Generated() / "Marigold/Bundles/Art/Textures" / id / "thum_480x480.png");
    ASSERT_TRUE(thumb.has_value());
    EXPECT_EQ(thumb->width, 480);
    EXPECT_EQ(thumb->height, 480);

    std::vector<Entry> entries = Entries(id);
    // The pointers lead into `entries`, which must not grow or be reordered while this map is in
    // use.
    std::map<std::string, const Entry*> patchesByName;
    std::map<std::string, int> groups;
    int bases = 0;
    const std::regex safeName("[A-Za-z0-9._-]{1,64}");
    for (const Entry& e : entries) {
      // The pattern allows dots, so "a..b" would match it; the second condition refuses two dots
      // in a row.
      EXPECT_TRUE(std::regex_match(e.name, safeName) && e.name.find("..") == std::string::npos)
          << e.key << ": the game refuses the sprite name " << e.name;
      EXPECT_TRUE(e.tag == "base" || e.tag == "normal" || e.tag == "patch" || e.tag == "dh" || e.tag == "hd")
          << e.key << " " << e.tag;
      // Leaves before the bounds check, since a base entry carries no sprite size.
      if (e.tag == "base") {
        ++bases;
        continue;
      }
      Box b = e.Bounds();
      // The whole sprite must fit, not only its centre: one that is 40 wide at x = 10 starts at
      // -10 and fails.
      EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= PictureWidth && b.y1 <= PictureHeight)
          << e.key << " lies outside the picture";
      if (e.tag == "patch") {
        // Keyed by name, so two patches with one name count once in the limits of 8 to 20 below.
        patchesByName[e.name] = &e;
        EXPECT_GE(std::min(e.sprite.width, e.sprite.height), 40) << e.key << " is too small";
      }
    }
    EXPECT_EQ(bases, 1);
    EXPECT_GE(patchesByName.size(), 8u);
    EXPECT_LE(patchesByName.size(), 20u);
    // A second pass, because a linked layer may stand before its patch in the table and the map of
    // patches has to be complete.
    for (const Entry& e : entries) {
      if (e.tag != "dh" && e.tag != "hd") continue;
      (e.tag == "dh" ? dh : hd)++;
      std::vector<std::string> parts = Split(e.key, '_');
      ASSERT_GE(parts.size(), 3u) << e.key;
      // The first three parts of the key name the patch that the layer belongs to: "a_b_c_d"
      // belongs to "a_b_c".
      std::string group = parts[0] + "_" + parts[1] + "_" + parts[2];
      EXPECT_TRUE(patchesByName.count(group)) << e.key << " names no patch";
      // True only when the second layer arrives, so a group of three is still counted once. The
      // tag in the key keeps the "dh" and "hd" layers of one patch in separate groups.
      if (++groups[e.tag + group] == 2) ++groupsOfTwo;
    }
    for (const auto& [name, a] : patchesByName)
      for (const auto& [other, b] : patchesByName)
        EXPECT_TRUE(a == b || !a->Bounds().Contains(b->x, b->y)) << name << " covers the centre of " << other;
  }
  // The pairs compared just above may overlap at their edges; what fails is a patch whose
  // rectangle holds the centre of a different patch.
  EXPECT_GT(dh, 0) << "no level has a layer that hides when its patch is found";
  EXPECT_GT(hd, 0) << "no level has a layer that appears when its patch is found";
  EXPECT_GT(groupsOfTwo, 0) << "no linked group holds two layers";
}

// Compares averages, since the two kinds need not have equally many levels: 45 patches on 3 hard
// levels (15 each) beat 200 on 20 normal ones (10 each).
TEST_F(GeneratedContent, HardLevelsHaveMoreAndSmallerPatches) {
  struct Tally {
    int levels = 0, patches = 0;
    double area = 0;
  } hard, normal;
  for (const json& row : _catalogue) {
    // A row whose last cell is not "hard" counts as normal.
    Tally& t = row[3] == "hard" ? hard : normal;
    ++t.levels;
    for (const Entry& e : Entries(row[0]))
      if (e.tag == "patch") {
        ++t.patches;
        // The area is that of the sprite's full rectangle, transparent pixels included.
        t.area += e.sprite.width * e.sprite.height;
      }
  }
  // Both counts are divisors below.
  ASSERT_GT(hard.levels, 0);
  ASSERT_GT(normal.levels, 0);
  EXPECT_GT(hard.patches / double(hard.levels), normal.patches / double(normal.levels));
  EXPECT_LT(hard.area / hard.patches, normal.area / normal.patches);
}

TEST_F(GeneratedContent, PackageDefinitionsCoverTheContent) {
  // On this non-const object, operator[] adds a null for a missing key, and is_array() then
  // refuses it, so a missing list fails here instead of throwing.
  ASSERT_TRUE(_packages.is_object() && _packages["packages"].is_array()) << "packages.json is missing or malformed";
  EXPECT_FALSE(_packages.contains("defaultPackage")) << "only assets/packages.json names the default package";
  std::map<std::string, json> byName;
  std::vector<fs::path> folders;
  for (const json& p : _packages["packages"]) {
    std::string name = p.at("name");
    EXPECT_TRUE(byName.emplace(name, p).second) << "defined twice: " << name;
    EXPECT_EQ(p.at("generation"), "1") << name;
    ASSERT_TRUE(p.at("builtin").is_boolean()) << name;
    for (const json& f : p.at("folders")) {
      std::string folder = f;
      // With a start of 0, rfind matches only at the beginning, so this is a prefix test. It has
      // to come before InRoot, which cuts the prefix unchecked.
      ASSERT_EQ(folder.rfind("Assets/", 0), 0u) << folder;
      EXPECT_TRUE(fs::is_directory(InRoot(Generated(), folder))) << name << " names a missing folder " << folder;
      folders.push_back(InRoot(Generated(), folder));
    }
  }
  ASSERT_TRUE(byName.count("DefaultPackage"));
  EXPECT_TRUE(byName["DefaultPackage"]["builtin"].get<bool>());
  std::vector<std::string> ids = CatalogueIds();
  for (size_t i = 0; i < ids.size(); ++i) {
    for (const std::string prefix : {"ArtPackage_", "ArtThumPackage_"}) {
      ASSERT_TRUE(byName.count(prefix + ids[i])) << prefix + ids[i];
      // Rows 0 to 3 of the catalogue must have both of their packages built in, and the rows from
      // 4 on neither, so reordering the catalogue changes which packages this expects.
      EXPECT_EQ(byName[prefix + ids[i]]["builtin"].get<bool>(), i < 4) << prefix + ids[i];
    }
  }
  // Every generated file belongs to exactly one package.
  for (const auto& file : fs::recursive_directory_iterator(Generated() / "Marigold")) {
    if (!file.is_regular_file()) continue;
    int owners = 0;
    for (const fs::path& folder : folders) {
      // Works on path parts, not on text, so "Art" is not taken for a parent of "ArtX/b.png". A
      // file inside the folder gives "b.png", one outside gives a path that starts with "..".
      auto rel = file.path().lexically_relative(folder);
      if (!rel.empty() && *rel.begin() != "..") ++owners;
    }
    // 0 means that a file would be packed nowhere; 2 or more means that package folders overlap,
    // for instance when one lies inside another.
    EXPECT_EQ(owners, 1) << file.path();
  }
}

// Rooms: the catalogue on the content host, each room's table with a sprite for every piece and
// outline, pieces that fit the 1080 x 1296 picture, and the two packages per room.
TEST_F(GeneratedContent, EveryRoomCanBeDecorated) {
  const fs::path roomArt = Generated() / "RevadadIvi/Room/Bundles/Art";
  json rooms = ReadJson(Generated() / "ContentHost/Room/Bundles/Android/Room.json");
  ASSERT_TRUE(rooms.is_array()) << "Room.json is missing or not an array";
  EXPECT_GE(rooms.size(), 6u);
  std::map<std::string, json> packages;
  // A name defined twice keeps the last definition here; the package test reports the duplicate.
  for (const json& p : _packages["packages"]) packages[p.at("name")] = p;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const json& row = rooms[i];
    ASSERT_TRUE(row.is_array() && row.size() == 7) << row.dump();
    for (const json& cell : row) EXPECT_TRUE(cell.is_string()) << row.dump();
    const std::string id = row[0];
    SCOPED_TRACE(id);
    // atoi gives 0 for text that does not start with a number, so a cell such as "free" fails
    // along with "0".
    EXPECT_GT(std::atoi(row[3].get<std::string>().c_str()), 0) << "price";
    EXPECT_GT(std::atoi(row[4].get<std::string>().c_str()), 0) << "reward";
    for (const std::string prefix : {"RoomPackage_", "RoomThumPackage_"}) {
      ASSERT_TRUE(packages.count(prefix + id));
      // The default makes a package without this key fail the comparison instead of throwing.
      EXPECT_EQ(packages[prefix + id].value("hostFolder", ""), "Room");
      EXPECT_EQ(packages[prefix + id]["builtin"].get<bool>(), i == 0) << "only the first room is built in";
    }
    const fs::path dir = roomArt / "Levels" / id;
    std::optional<Size> base = PngSize(dir / "Texture/base.png");
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->width, 1080);
    EXPECT_EQ(base->height, 1296);
    for (const char* thumb : {"thum_start.png", "thum_complete.png"})
      EXPECT_TRUE(PngSize(roomArt / "Textures" / id / thumb)) << thumb;

    json table = ReadJson(dir / "PatchDB.json");
    ASSERT_TRUE(table.is_object() && table["patchDict"].is_object());
    std::set<std::string> patches, lines;
    for (const auto& [key, e] : table["patchDict"].items()) {
      const std::string tag = e.at("tag"), name = e.at("name");
      EXPECT_EQ(key, name);
      // The base entry was measured above from its Texture file and takes no part in the matching
      // of pieces and outlines.
      if (tag == "base") continue;
      ASSERT_TRUE(tag == "patch" || tag == "auto" || tag == "line") << key << " " << tag;
      // Outlines are kept in Line; pieces, tagged "patch" or "auto", are kept in Atlas.
      std::optional<Size> size = PngSize(dir / (tag == "line" ? "Line" : "Atlas") / (name + ".png"));
      ASSERT_TRUE(size.has_value()) << key << " has no sprite";
      float x = e["pos"][0], y = e["pos"][1];
      EXPECT_TRUE(x - size->width / 2.f >= 0 && x + size->width / 2.f <= 1080 && y - size->height / 2.f >= 0 &&
                  y + size->height / 2.f <= 1296)
          << key << " lies outside the room";
      std::vector<std::string> parts = Split(name, '_');
      // The first part is dropped when the name is filed, so patch_1_1 and line_1_1 both become
      // "1_1" and can be compared. Entries tagged "auto" are filed with the patches, so they need
      // an outline too.
      ASSERT_EQ(parts.size(), 3u) << name;
      (tag == "line" ? lines : patches).insert(parts[1] + "_" + parts[2]);
    }
    EXPECT_GE(patches.size(), 6u);
    // Equal sets also rule out an outline without a piece.
    EXPECT_EQ(patches, lines) << "every piece has its outline";
    EXPECT_TRUE(patches.count("1_1")) << "the tutorial drags patch_1_1 onto line_1_1";
  }
}

TEST_F(GeneratedContent, EverySoundIsAnMp3OfItsKind) {
  struct Case {
    const char* path;
    double minSeconds, maxSeconds;
  };
  // The limits are in seconds and inclusive. They are wide enough for a sound to be retuned but
  // tell the kinds apart: music lasts at least 20 seconds, effects at most 4.
  const Case cases[] = {
      {"Assets/Marigold/Bundles/Audio/Music/home_bgm.mp3", 30, 60},
      {"Assets/Marigold/Bundles/Audio/Music/game_bgm.mp3", 30, 60},
      {"Assets/Marigold/Bundles/Audio/Sound/click_the_button.mp3", 0.02, 1},
      {"Assets/Marigold/Bundles/Audio/Sound/pop_up_window.mp3", 0.05, 2},
      {"Assets/Marigold/Bundles/Audio/Sound/error_prompt.mp3", 0.05, 2},
      {"Assets/Marigold/Bundles/Audio/Sound/victory.mp3", 0.1, 2},
      {"Assets/Marigold/Bundles/Audio/Sound/obtain_props.mp3", 0.1, 2},
      {"Assets/Marigold/Bundles/Audio/Sound/failure.mp3", 0.5, 4},
      {"Assets/Marigold/Bundles/Audio/Sound/use_props.mp3", 0.1, 2},
      {"Assets/Marigold/Bundles/Audio/Sound/settlement_firework_paper.mp3", 0.3, 3},
      {"Assets/Marigold/Bundles/Audio/Sound/settlement_complete.mp3", 1, 4},
      {"Assets/Marigold/Bundles/Audio/Sound/resurrection.mp3", 0.3, 3},
      {"Assets/Marigold/Bundles/Audio/Sound/hard_animation.mp3", 0.3, 3},
      {"Assets/RevadadIvi/Room/Bundles/Audio/Music/room_bgm.mp3", 20, 60},
      {"Assets/RevadadIvi/Room/Bundles/Audio/Sound/room_unboxing.mp3", 0.1, 2},
      {"Assets/RevadadIvi/Room/Bundles/Audio/Sound/room_rrops_drag.mp3", 0.05, 1},
      {"Assets/RevadadIvi/Room/Bundles/Audio/Sound/room_rrops_place.mp3", 0.1, 2},
      {"Assets/RevadadIvi/Room/Bundles/Audio/Sound/common_unlock.mp3", 0.3, 3},
      {"Assets/RevadadIvi/SliderGame/Bundles/Audio/Sound/room_award_gold.mp3", 0.1, 2},
  };
  for (const Case& c : cases) {
    std::optional<double> seconds = Mp3Seconds(InRoot(Generated(), c.path));
    // Stops at the first unreadable file, because the two comparisons below need a value.
    ASSERT_TRUE(seconds.has_value()) << c.path << " is missing or not an MP3";
    EXPECT_GE(*seconds, c.minSeconds) << c.path;
    EXPECT_LE(*seconds, c.maxSeconds) << c.path;
  }
}

TEST_F(GeneratedContent, FontsAreCopiedWhole) {
  const std::pair<const char*, const char*> fonts[] = {
      {"Assets/Marigold/Bundles/Fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"Assets/Marigold/Bundles/Fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
      {"Assets/Marigold/Bundles/Fonts/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
  };
  // Uses EXPECT_TRUE on the comparison, not EXPECT_EQ, so that a mismatch prints the asset's name
  // and not the bytes of two fonts.
  for (const auto& [asset, source] : fonts)
    EXPECT_TRUE(TestSupport::ReadFile(InRoot(Generated(), asset)) == TestSupport::ReadFile(source)) << asset;
}

TEST_F(GeneratedContent, UiKitMatchesItsIndex) {
  fs::path ui = Generated() / "Marigold/Bundles/Art/UI";
  json index = ReadJson(ui / "UISprites.json");
  ASSERT_TRUE(index.is_object() && index["sprites"].is_object());
  // The names that have to be in the index. It may hold others, and the loop below checks those in
  // the same way.
  const char* required[] = {"btn_primary",   "btn_secondary", "btn_disabled", "panel",     "popup_frame", "tray_cell",
                            "heart_full",    "heart_empty",   "coin",         "hint",      "star",        "lock",
                            "close",         "settings",      "home",         "back",      "arrow",       "progress_bg",
                            "progress_fill", "tab_home",      "tab_play",     "tab_daily", "splash"};
  for (const char* name : required) EXPECT_TRUE(index["sprites"].contains(name)) << name;
  for (const auto& [name, sprite] : index["sprites"].items()) {
    std::optional<Size> size = PngSize(ui / (name + ".png"));
    ASSERT_TRUE(size.has_value()) << name;
    // The index states each size a second time, as [width, height], so a redrawn sprite must
    // update both the picture and its entry.
    EXPECT_EQ(size->width, sprite["size"][0]) << name;
    EXPECT_EQ(size->height, sprite["size"][1]) << name;
    if (sprite.contains("border")) {
      const json& b = sprite["border"];
      // Strictly less, so that at least one pixel is left to stretch between the borders: 50 + 50
      // on a sprite 100 wide fails, 50 + 49 passes.
      EXPECT_LT(b["left"].get<int>() + b["right"].get<int>(), size->width) << name;
      EXPECT_LT(b["top"].get<int>() + b["bottom"].get<int>(), size->height) << name;
    }
  }
  std::optional<Size> splash = PngSize(ui / "splash.png");
  ASSERT_TRUE(splash.has_value());
  EXPECT_EQ(splash->width, 1080);
  EXPECT_EQ(splash->height, 1920);
}

TEST_F(GeneratedContent, ContactSheetIsWrittenForAPerson) {
  // The sheet lies beside generated-assets and not in it, so the check that each file has one
  // package does not see it.
  std::optional<Size> sheet = PngSize(BuildDir() / "contentgen-contact-sheet.png");
  ASSERT_TRUE(sheet.has_value());
  EXPECT_GT(sheet->width, 1000);
}

// The generator as the build runs it.
bool RunGenerator(const fs::path& out, const std::string& seed, std::string& error) {
  // Two levels keep a run short. The folder and the seed are the only arguments that differ
  // between calls.
  return ContentGen::RunProgram({CONTENTGEN_EXE, "--out", out.string(), "--seed", seed, "--levels", "2"}, error);
}

// The keys are paths relative to `root` with forward slashes, so trees under different roots can
// be compared key by key.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& f : fs::recursive_directory_iterator(root))
    if (f.is_regular_file())
      files[f.path().lexically_relative(root).generic_string()] = TestSupport::ReadFile(f.path());
  return files;
}

// Two whole runs on one seed side by side. For another seed the first level is painted alone (as
// it is in a whole run, which the same seed shows), so the sounds, rooms and UI kit are not made a
// third time.
TEST(ContentGenerator, SameSeedGivesIdenticalFilesAndAnotherSeedOtherPictures) {
  TestSupport::TempDir dir;
  std::string firstError, secondError, otherError;
  // The two runs write to separate folders and error strings. If the first run fails and the test
  // returns early, the future's destructor waits for the other run, and it does so before the
  // strings and the folder it uses are destroyed.
  auto second = std::async(std::launch::async, [&] { return RunGenerator(dir / "second", "7", secondError); });
  ASSERT_TRUE(RunGenerator(dir / "first", "7", firstError)) << firstError;
  ASSERT_TRUE(second.get()) << secondError;
  const ContentGen::LevelPlan level = ContentGen::PlanLevels(1).at(0);
  // The control: seed 7 painted alone must equal the whole run with seed 7. Only then can a
  // difference in the next picture, with seed 8, be put down to the seed.
  ASSERT_TRUE(ContentGen::BuildLevel(level, 7, dir / "alone", otherError)) << otherError;
  ASSERT_TRUE(ContentGen::BuildLevel(level, 8, dir / "other", otherError)) << otherError;
  std::map<std::string, std::string> first = Files(dir / "first"), again = Files(dir / "second"),
                                     alone = Files(dir / "alone"), other = Files(dir / "other");
  // Without a lower limit, two runs that wrote nothing would count as identical.
  ASSERT_GT(first.size(), 50u);
  // With equal counts, finding each path of the first run in the second proves that the two sets
  // of files are the same.
  ASSERT_EQ(first.size(), again.size());
  for (const auto& [path, content] : first)
    EXPECT_TRUE(again.count(path) && again[path] == content) << path << " differs";
  const std::string base = "Marigold/Bundles/Art/Levels/" + level.assetId + "/Texture/base.png";
  // Pins the first planned level, so a change to the plan shows up here under its own name and not
  // as a missing picture.
  ASSERT_EQ(level.assetId, "10001_garden");
  ASSERT_TRUE(first.count(base) && alone.count(base) && other.count(base)) << base;
  EXPECT_EQ(first[base], alone[base]) << "a level painted alone differs from the same level in a whole run";
  EXPECT_NE(first[base], other[base]) << "the seed does not reach the pictures";
}

TEST(ContentGenerator, RefusesToClearAFolderItDidNotMake) {
  TestSupport::TempDir dir;
  // The folder holds a file but nothing written by the generator, so it stands for a user's own
  // folder passed as --out by mistake.
  fs::path keep = dir.Write("mine/notes.txt", "keep me");
  std::string error;
  EXPECT_FALSE(RunGenerator(dir / "mine", "1", error));
  // ReadFile gives an empty string for a missing file, so this catches a deleted note as well as a
  // changed one.
  EXPECT_EQ(TestSupport::ReadFile(keep), "keep me");
  // Refusal also means that nothing is written beside the existing file.
  EXPECT_FALSE(fs::exists(dir / "mine" / "packages.json"));
}

}  // namespace
