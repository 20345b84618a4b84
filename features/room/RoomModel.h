#pragma once
// The room being decorated: its catalogue entry (shared with the catalogue) and its piece table.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/room/RoomConfigData.h"
#include "features/room/RoomPatchDB.h"
#include "platform/core/Task.h"

namespace RevadadIvi::Room {

class RoomModel {
 public:
  // Reads a room's "PatchDB.json" text; nullopt when it cannot be read.
  using PatchDBSource = std::function<std::optional<std::string>(const RoomConfigData& room)>;

  explicit RoomModel(RoomConfigPtr roomConfigData) : _roomConfigData(std::move(roomConfigData)) {}

  const RoomConfigPtr& GetRoomConfigData() const { return _roomConfigData; }
  // Null until parsed.
  const std::shared_ptr<RoomPatchDB>& GetRoomPatchDB() const { return _roomPatchDB; }

  // Reads the table from the room package (tag "RoomView") and builds its lists; faults when the
  // table is missing or malformed.
  Engine::Task<void> ParseRoomPatchConfig();

  // "Assets/RevadadIvi/Room/Bundles/Art/Levels/" + assetId (+ "/PatchDB.json").
  static std::string GetLevelFolder(const std::string& assetId);
  static std::string GetPatchDBPath(const std::string& assetId) { return GetLevelFolder(assetId) + "/PatchDB.json"; }

  // Replaces where tables are read from (null: the room package through the resource kit).
  static void SetPatchDBSource(PatchDBSource source);

 private:
  RoomConfigPtr _roomConfigData;
  std::shared_ptr<RoomPatchDB> _roomPatchDB;
};

}  // namespace RevadadIvi::Room
