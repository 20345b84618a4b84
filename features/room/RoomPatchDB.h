#pragma once
// A room's piece table, read from the "PatchDB.json" of its room package:
//   {"patchDict": {name: {"name", "tag", "layer", "pos": [x, y]}}}
// Positions are design pixels of the 1080 x 1296 room picture from its lower-left corner.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RevadadIvi::Room {

// Display state of a piece, set by the room board; never stored.
enum class RoomPatchStatus { Fixed = 0, Completed = 1, Wait = 2, Remain = 3, Hide = 4 };

struct RoomPatchData {
  std::string name;
  std::string tag;  // "patch", "auto", "line"; other tags are not pieces
  int layer = 0;
  std::array<float, 2> pos{0, 0};
  RoomPatchStatus roomPatchStatus = RoomPatchStatus::Remain;

  bool IsPatch() const { return tag == "patch"; }
  bool IsAuto() const { return tag == "auto"; }
  bool IsLine() const { return tag == "line"; }
  // Order by layer; any entry sorts after null.
  int CompareTo(const RoomPatchData* other) const;
  // Parts 1 and 2 of the name split at "_" ("patch_1_1" -> "1_1"); the name itself when it has
  // fewer than three parts.
  std::string GetUniqueId() const;
};

using RoomPatchPtr = std::shared_ptr<RoomPatchData>;

class RoomPatchDB {
 public:
  // The table from the file's text; throws std::runtime_error for a text that is not a table.
  static std::shared_ptr<RoomPatchDB> Parse(std::string_view json);

  // Entries in the file's order (the table's enumeration order).
  const std::vector<RoomPatchPtr>& PatchDict() const { return _patchDict; }
  // Builds the layer-sorted list (equal layers keep the file's order) and the "auto" list.
  void ConvertToList();
  const std::vector<RoomPatchPtr>& GetPatchSortedList() const { return _patchSortedList; }
  const std::vector<RoomPatchPtr>& GetAutoPatchList() const { return _autoPatchList; }
  RoomPatchPtr GetPatchData(std::string_view patchName) const;
  // The "auto" pieces that go with a "patch" piece (same unique id); empty for any other piece.
  std::vector<RoomPatchPtr> GetRelativeRoomPatchDatas(const RoomPatchData& patchData) const;

 private:
  std::vector<RoomPatchPtr> _patchDict;
  std::vector<RoomPatchPtr> _patchSortedList;
  std::vector<RoomPatchPtr> _autoPatchList;
};

}  // namespace RevadadIvi::Room
