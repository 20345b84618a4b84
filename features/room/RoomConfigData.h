#pragma once
// One decoratable room: its catalogue row and its progress, the three piece lists
//   "remain"    pieces not yet bought, in the order they are handed out,
//   "wait"      pieces bought and lying loose,
//   "completed" pieces placed,
// kept in the room history file <persistent data>/room_history/<assetId>_<assetGeneration>.json
// as {"completed": [...], "wait": [...], "remain": [...]}. A name moves remain -> wait -> completed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "features/room/RoomPatchDB.h"

namespace RevadadIvi::Room {

class RoomConfigData {
 public:
  static constexpr const char* COMPLETED = "completed";
  static constexpr const char* WAIT = "wait";
  static constexpr const char* REMAIN = "remain";

  // Catalogue fields (also the members of the stored played-room list, in this order).
  std::string assetId;
  std::string assetGeneration;
  std::string thumGeneration;
  std::string name;  // localisation term
  int price = 100;   // tokens per piece
  std::string tags;
  int reward1_num = 2;
  int level = 0;  // 1-based row of the catalogue text the room was first merged from

  RoomConfigData();

  std::string GetRoomPackage() const { return "RoomPackage_" + assetId; }
  std::string GetThumPackage() const { return "RoomThumPackage_" + assetId; }
  // The translated name; without a translation the term with every "_" removed.
  std::string GetName() const;

  // The history file (its folder is created); nullopt, with an error log, when the asset id or
  // the generation is not a safe name.
  std::optional<std::filesystem::path> GetHistoryFilePath() const;
  // Reads the history file and completes the lists from the room's table: missing "completed"
  // and "wait" lists start empty, a missing "remain" list is the table's "patch" pieces in layer
  // order that are in neither. Names that are not pieces of the table are dropped from "wait" and
  // "remain". A file that does not parse is set aside as "<file>.corrupt-<unix seconds>", of which
  // the kSetAsideKept newest copies of the room stay. Writes nothing else.
  void LoadHistory(const RoomPatchDB& patchDB);
  static constexpr std::size_t kSetAsideKept = 3;
  // Writes the lists as the whole file (temporary file, then rename); false on failure.
  bool SaveHistory() const;

  // The list, or null when absent.
  const std::vector<std::string>* GetCompletedPatches() const { return Find(COMPLETED); }
  const std::vector<std::string>* GetWaitPatches() const { return Find(WAIT); }
  const std::vector<std::string>* GetRemainPatches() const { return Find(REMAIN); }
  // All three lists present, at least one name, and nothing waiting or remaining.
  bool IsComplete() const;
  // (placed, placed + loose + remaining) pieces; (0, 0) without lists.
  std::pair<int, int> GetProgress() const;
  // Moves the first remaining piece to "wait" and returns its name; nullopt when none remain.
  std::optional<std::string> MoveRemainPatchToWaitList(bool isSave);
  void MoveWaitPatchToCompletedList(const RoomPatchData& patchData, bool isSave);

  // The lists in insertion order (for views and tests).
  const std::vector<std::pair<std::string, std::vector<std::string>>>& PatchDict() const { return _patchDict; }

 private:
  const std::vector<std::string>* Find(std::string_view key) const;
  std::vector<std::string>& GetOrAdd(std::string_view key);

  std::vector<std::pair<std::string, std::vector<std::string>>> _patchDict;
};

using RoomConfigPtr = std::shared_ptr<RoomConfigData>;

// The played-room list format: the eight catalogue fields.
void to_json(nlohmann::json& json, const RoomConfigData& room);
void from_json(const nlohmann::json& json, RoomConfigData& room);
void to_json(nlohmann::ordered_json& json, const RoomConfigData& room);

}  // namespace RevadadIvi::Room
