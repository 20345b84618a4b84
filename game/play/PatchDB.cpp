/*
 * Turns the text of a level's layer table into lookups for play, in two steps. FromJson reads the
 * entries into patchDict in file order and leaves out those it cannot use; Parse then walks
 * patchDict and builds the views by tag, link group, name and drawing order. The views share the
 * same PatchData objects through PatchPtr, so a change to one entry shows in all of them. Until
 * Parse has run, the getters have nothing to return.
 */
#include "game/play/PatchDB.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "game/data/Define.h"
#include "platform/core/Numbers.h"
#include "platform/core/Paths.h"

namespace Marigold {

namespace {

constexpr const char* kTag = "[PatchDB] ";

// A layer placed outside the design picture could never be seen or found.
bool InsidePicture(const PatchData& patch) {
  // The borders count as inside, and only the point pos is tested: the size of the layer's picture
  // plays no part.
  return patch.pos[0] >= 0 && patch.pos[0] <= Define::Const::PSDDESIGNRESOLUTIONWIDTH && patch.pos[1] >= 0 &&
         patch.pos[1] <= Define::Const::PSDDESIGNRESOLUTIONHEIGHT;
}

// The entries but one base entry: the base lies under the picture's layers, apart from them.
std::size_t LayerCount(const nlohmann::ordered_json& entries) {
  // Only one base is taken off, so a table with two base entries counts the second as a layer. The
  // raw JSON is counted, including entries that PatchFromJson will refuse later.
  const bool hasBase = std::any_of(entries.begin(), entries.end(), [](const nlohmann::ordered_json& entry) {
    auto tag = entry.find("tag");  // end() for an entry that is no object
    return tag != entry.end() && *tag == "base";
  });
  return entries.size() - (hasBase ? 1 : 0);
}

// The shortest text of the float read back as a double, so that 0.1f is written "0.1".
double FloatForJson(float value) { return Engine::ParseDouble(Engine::FormatFloat(value)).value_or(value); }

std::optional<float> ReadCoordinate(const nlohmann::ordered_json& json) {
  if (!json.is_number()) return std::nullopt;
  const double value = json.get<double>();
  // Converting a double beyond the range of float is undefined, so 1e39 is refused here, before
  // the cast. fabs covers the negative side too.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<std::int32_t> ReadLayer(const nlohmann::ordered_json& json) {
  if (!json.is_number()) return std::nullopt;
  const double value = json.get<double>();
  // 3.0 reads as 3 and 3.5 is refused. The range is checked on the double, because casting a value
  // outside int32 would be undefined.
  if (value != std::floor(value) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The first three "_"-separated parts of the key, or nullopt when it has fewer.
std::optional<std::string> GroupKey(std::string_view key) {
  // `end` stops at the "_" after each part: for "a_b_c_1" it goes 1, 3, 5 and the result is
  // "a_b_c". For "a_b" it reaches the end of the key after two parts, so the third pass returns
  // nullopt. An empty part counts as a part.
  std::size_t end = 0;
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      if (end == key.size()) return std::nullopt;
      ++end;  // past the "_"
    }
    end = std::min(key.find('_', end), key.size());
  }
  return std::string(key.substr(0, end));
}

}  // namespace

int PatchData::CompareTo(const PatchData* other) const {
  if (!other) return 1;
  // Compared, not subtracted: the difference of two far apart int32 layers could overflow.
  return layer < other->layer ? -1 : (layer > other->layer ? 1 : 0);
}

nlohmann::ordered_json PatchToJson(const PatchData& patch) {
  return nlohmann::ordered_json{{"name", patch.name},
                                {"pos", {FloatForJson(patch.pos[0]), FloatForJson(patch.pos[1])}},
                                {"tag", patch.tag},
                                {"layer", patch.layer}};
}

std::optional<PatchData> PatchFromJson(const nlohmann::ordered_json& json, std::string* why) {
  // `why` may be null, and it is written on failure only, so a caller that tests the text must
  // pass in an empty string.
  auto fail = [why](std::string reason) -> std::optional<PatchData> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("not an object");
  PatchData patch;
  auto name = json.find("name");
  if (name == json.end() || !name->is_string()) return fail("no name");
  patch.name = name->get<std::string>();
  if (!Engine::Files::IsSafeName(patch.name)) return fail("unsafe name");
  auto pos = json.find("pos");
  if (pos == json.end() || !pos->is_array() || pos->size() != 2) return fail("malformed pos");
  for (std::size_t axis = 0; axis < 2; ++axis) {
    auto coordinate = ReadCoordinate((*pos)[axis]);
    if (!coordinate) return fail("malformed pos");
    patch.pos[axis] = *coordinate;
  }
  // A null tag is treated like a missing one and leaves "", while a tag of another type, such as
  // 5, refuses the whole entry. The layer below follows the same rule.
  if (auto tag = json.find("tag"); tag != json.end() && !tag->is_null()) {
    if (!tag->is_string()) return fail("malformed tag");
    patch.tag = tag->get<std::string>();
  }
  if (auto layer = json.find("layer"); layer != json.end() && !layer->is_null()) {
    auto value = ReadLayer(*layer);
    if (!value) return fail("malformed layer");
    patch.layer = *value;
  }
  return patch;
}

bool PatchDict::Insert(std::string key, PatchPtr patch) {
  if (_index.contains(key)) return false;
  // _index maps a key to its position in _entries, so the size is taken before the entry is
  // appended, and the key is copied here before the next line moves it away.
  _index.emplace(key, _entries.size());
  _entries.emplace_back(std::move(key), std::move(patch));
  return true;
}

PatchPtr PatchDict::Find(std::string_view key) const {
  // Null means either that the key is missing or that it was stored with a null patch; Contains
  // answers false for both.
  auto it = _index.find(std::string(key));
  return it == _index.end() ? nullptr : _entries[it->second].second;
}

void PatchDict::clear() {
  _entries.clear();
  _index.clear();
}

std::shared_ptr<PatchDB> PatchDB::FromJson(std::string_view text) {
  auto parsed = Loom::Utility::Json::TryDeserialize<nlohmann::ordered_json>(text);
  if (!parsed) return nullptr;
  const nlohmann::ordered_json& root = *parsed;
  if (!root.is_object()) {
    Loom::LogKit::E(std::string(kTag) + "the table is not a JSON object");
    return nullptr;
  }
  auto db = std::make_shared<PatchDB>();
  auto entries = root.find("patchDict");
  // A table without "patchDict" gives an empty PatchDB, not null; it is Parse that then returns
  // false, for want of a patch.
  if (entries == root.end() || entries->is_null()) return db;
  if (!entries->is_object()) {
    Loom::LogKit::E(std::string(kTag) + "\"patchDict\" is not an object");
    return nullptr;
  }
  if (LayerCount(*entries) > kMaxEntries) {
    Loom::LogKit::E(std::string(kTag) + "the table has " + Engine::FormatInt(static_cast<long long>(entries->size())) +
                    " entries, more than a level can show (" + Engine::FormatInt(kMaxEntries) + " besides its base)");
    return nullptr;
  }
  for (const auto& [key, value] : entries->items()) {
    std::string why;
    auto patch = PatchFromJson(value, &why);
    // PatchFromJson leaves `why` empty on success, so a text in it after this line means the entry
    // is to be skipped, even though `patch` holds a value.
    if (patch && !InsidePicture(*patch)) why = "outside the picture";
    if (!patch || !why.empty()) {
      Loom::LogKit::E(std::string(kTag) + "skipped entry \"" + key + "\": " + why);
      continue;
    }
    db->patchDict.Insert(key, std::make_shared<PatchData>(std::move(*patch)));
  }
  return db;
}

bool PatchDB::Parse() {
  // Emptying the views first lets a repeated call start afresh from patchDict, which is itself
  // left unchanged.
  _normalDict.clear();
  _patchDict.clear();
  _hide2Display.clear();
  _display2Hide.clear();
  _allList.clear();
  _baseData = nullptr;
  _byName.clear();
  _normalDict.reserve(patchDict.size());
  _patchDict.reserve(patchDict.size());
  _allList.reserve(patchDict.size());

  for (const auto& [key, patch] : patchDict) {
    if (!patch) continue;
    // Base entries leave the loop before the name check, so a base neither takes a name nor loses
    // its place to one, and FindByName does not return it.
    if (patch->IsBase()) {
      _baseData = patch;  // a later base entry replaces an earlier one
      continue;
    }
    const bool linked = patch->IsHide2Display() || patch->IsDisplay2Hide();
    if (!patch->IsNormal() && !patch->IsPatch() && !linked) continue;  // takes no part in play
    std::optional<std::string> group;
    // Checked before the name is recorded: a linked layer dropped for its key must not block a
    // later entry of the same name.
    if (linked && !(group = GroupKey(key))) {
      Loom::LogKit::E(std::string(kTag) + "skipped linked layer \"" + key + "\": its key has fewer than three parts");
      continue;
    }
    if (_byName.contains(patch->name)) {
      Loom::LogKit::E(std::string(kTag) + "skipped entry \"" + key + "\": the name \"" + patch->name +
                      "\" is taken by an earlier entry");
      continue;
    }
    _byName.emplace(patch->name, patch);
    if (patch->IsNormal()) _normalDict.Insert(key, patch);
    if (patch->IsPatch()) _patchDict.Insert(key, patch);
    // The group is the name of the patch the layer belongs to: keys a_b_c_1 and a_b_c_2 both land
    // in the list "a_b_c", which the two getters below look up by patch.name.
    if (linked) (patch->IsHide2Display() ? _hide2Display : _display2Hide)[*group].push_back(patch);
    _allList.push_back(patch);
  }
  // The stable sort keeps file order among entries of equal layer, so their drawing order does not
  // vary. Null patches were passed over above, which the comparison relies on.
  std::stable_sort(_allList.begin(), _allList.end(),
                   [](const PatchPtr& a, const PatchPtr& b) { return a->CompareTo(b.get()) < 0; });

  if (_patchDict.empty()) {
    Loom::LogKit::E(std::string(kTag) + "the table has no patch to find");
    return false;
  }
  return true;
}

const PatchList* PatchDB::GetHide2DisplayPatch(const PatchData& patch) const {
  // Looked up by the patch's name, not its key. The returned pointer leads into the map and is
  // void after the next Parse.
  auto it = _hide2Display.find(patch.name);
  return it == _hide2Display.end() ? nullptr : &it->second;
}

const PatchList* PatchDB::GetDisplay2HidePatch(const PatchData& patch) const {
  auto it = _display2Hide.find(patch.name);
  return it == _display2Hide.end() ? nullptr : &it->second;
}

PatchPtr PatchDB::FindByName(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second;
}

}  // namespace Marigold
