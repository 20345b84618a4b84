#pragma once
// A level's patch table ("PatchDB.json" in the level package): the layers of the level picture,
// with the patches to find, the plain layers, the layers linked to a patch and the base layer.
//
// File: {"patchDict": {key: {"name": string, "pos": [x, y], "tag": string, "layer": int}}}, the
// entries in file order. pos is in pixels of the 1668 x 2424 design picture. The key of a linked
// layer ("dh" or "hd") has at least three "_"-separated parts; the first three name the patch it
// belongs to (the keys a_b_c_1 and a_b_c_2 both belong to the patch named a_b_c).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Marigold {

struct PatchData {
  std::string name;  // names the sprite (<level folder>/Atlas/<name>.png) and the board object
  std::array<float, 2> pos{};
  std::string tag;
  std::int32_t layer = 0;  // drawing order, lower first

  bool IsNormal() const { return tag == "normal"; }    // plain picture layer
  bool IsPatch() const { return tag == "patch"; }      // a thing to find
  bool IsBase() const { return tag == "base"; }        // the base layer, kept apart
  bool IsDisplay2Hide() const { return tag == "dh"; }  // shown until its patch is found
  bool IsHide2Display() const { return tag == "hd"; }  // hidden until its patch is found
  // 1 for a missing other, else the order of the two layers (negative, 0, positive).
  int CompareTo(const PatchData* other) const;
};

using PatchPtr = std::shared_ptr<PatchData>;
using PatchList = std::vector<PatchPtr>;

// {"name", "pos", "tag", "layer"}.
nlohmann::ordered_json PatchToJson(const PatchData& patch);
// One entry read from a table or a history file; nullopt, with the reason in `why`, when the name
// is not a safe name, "pos" is not two numbers, or a field has the wrong type. A missing tag reads
// as "" and a missing layer as 0.
std::optional<PatchData> PatchFromJson(const nlohmann::ordered_json& json, std::string* why);

// Entries by key, in the order they were added.
class PatchDict {
 public:
  // False (nothing changes) when the key is there already.
  bool Insert(std::string key, PatchPtr patch);
  PatchPtr Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  std::size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void clear();
  void reserve(std::size_t count) { _entries.reserve(count); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

 private:
  std::vector<std::pair<std::string, PatchPtr>> _entries;
  std::unordered_map<std::string, std::size_t> _index;
};

class PatchDB {
 public:
  // The table as read, keyed by entry key.
  PatchDict patchDict;

  // More layers than any level shows; a table with more entries than these and its base entry is
  // refused.
  static constexpr std::size_t kMaxEntries = 2000;

  // Reads the text of PatchDB.json; entries that cannot be read or lie outside the design picture
  // are skipped with a log. Null, logged, when the text is not a JSON object, its "patchDict" is
  // not an object or holds more than kMaxEntries entries besides one base entry.
  static std::shared_ptr<PatchDB> FromJson(std::string_view text);

  // Groups the entries by tag and orders them by layer; call once after reading. Skipped with a
  // log: a linked layer whose key has fewer than three parts, and an entry whose name an earlier
  // entry has (file order). False, logged, when no patch is left to find: such a table cannot
  // make a level.
  bool Parse();

  // The "hd" (or "dh") entries linked to the patch, or null when it has none.
  const PatchList* GetHide2DisplayPatch(const PatchData& patch) const;
  const PatchList* GetDisplay2HidePatch(const PatchData& patch) const;
  // The "patch" entries by key (not the whole table).
  const PatchDict& GetPatchDict() const { return _patchDict; }
  const PatchDict& GetNormalDict() const { return _normalDict; }
  // Every entry but the base one, by layer.
  const PatchList& GetAllList() const { return _allList; }
  PatchPtr GetBaseItem() const { return _baseData; }
  // The entry of the ordered list with that name, or null.
  PatchPtr FindByName(std::string_view name) const;

 private:
  PatchDict _normalDict;
  PatchDict _patchDict;
  std::unordered_map<std::string, PatchList> _hide2Display;
  std::unordered_map<std::string, PatchList> _display2Hide;
  PatchList _allList;
  PatchPtr _baseData;
  std::unordered_map<std::string, PatchPtr> _byName;
};

}  // namespace Marigold
