#pragma once
// The room's remote-configuration record: the catalogue generation to load, the room open level
// and the room level from which all pieces can be completed at once. Its key follows the host's
// gateway mode ("release_room_gateway", "qa_room_gateway", "debug_room_gateway").
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/EventKit.h"
#include "services/remote/RemoteConfigBase.h"

namespace RevadadIvi::Room {

class RoomGateway : public Third::RemoteConfigBase<RoomGateway>, public Loom::EventOwner {
 public:
  std::string room_db_generation;
  int room_open_level = 5;
  int one_key_complete_level = 3;

  // The key chosen by the last GetKey; readers elsewhere fetch the record under it.
  static inline std::string RemoteKey;

  RoomGateway();

  // The record under RemoteKey, or one with the defaults when none is registered there.
  static std::shared_ptr<RoomGateway> Current();

  void ResetData();
  std::string GetKey() const override;
  // The mainline level at which the room opens: the level stored as "first_get_room_open_level"
  // (the player's level when first asked, recorded then) + room_open_level - 1.
  int GetRoomOpenLevel() const;
  // Loads the catalogue of the current record's generation, after the running load when one runs.
  void ReloadConfig();
  // A generation that is not a safe name is put back to "".
  void CheckValues() override;

  // Only the record the room manager registers reloads the catalogue when the first fetch ends;
  // reads of the record leave it alone.
  bool reloadOnFetch = false;

 protected:
  void FetchComplete(bool success) override;
};

THIRD_JSON_FIELDS(RoomGateway, enable, room_db_generation, room_open_level, one_key_complete_level)

}  // namespace RevadadIvi::Room
