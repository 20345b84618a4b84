#pragma once
// The room catalogue: the rooms of "Room.json" (a JSON array of rows of at least seven strings:
// assetId, assetGeneration, thumGeneration, price, reward count, name term, tags) merged after
// the rooms the player has entered, which keep their stored rows. The text is fetched for a
// catalogue generation from CDN + "/Room/Bundles/Android/Room.json?versionId=" + generation and
// cached as <persistent data>/Config/Room_<generation>.json. Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/room/RoomConfigData.h"
#include "framework/core/Singleton.h"
#include "platform/core/Task.h"

namespace RevadadIvi::Room {

class RoomConfigMgr : public Loom::Singleton<RoomConfigMgr> {
 public:
  // Starts InitializeAsync without awaiting it.
  void Initialize() override;
  // Loads the catalogue of the stored generation.
  Engine::Task<void> InitializeAsync();
  // One load; never faults. Dispatches "ROOM_CONFIG_LOAD_COMPLETE" at its end, whatever the result.
  Engine::Task<void> LoadRoomConfigAsync(std::string roomConfigGeneration);
  // One attempt; a text that does not parse has its cache deleted and is fetched once more.
  Engine::Task<bool> LoadRoomConfig(std::string generation, int retryCount);
  // Parses and merges; the catalogue is replaced only on success.
  bool InitRoomConfig(std::string_view configJson);

  bool IsConfigLoading() const { return _isConfigLoading; }
  bool IsFirstConfigLoaded = false;

  // The room content host's base URL; must be set before a load.
  void SetCDN(std::string cdn) { _cdn = std::move(cdn); }
  const std::string& GetCDN() const { return _cdn; }

  // Cached, else the stored "ROOM_CONFIG_GENERATION".
  std::string RoomGeneration();
  void SetRoomGeneration(const std::string& generation);

  // The entry at a 0-based index, or null with an error log.
  RoomConfigPtr GetRoomConfigData(int levelIndex) const;
  const std::vector<RoomConfigPtr>& GetRoomConfigDataList() const { return _roomConfigDatas; }

  static std::string GetDownloadUrl(const std::string& generation);
  static std::string GetCacheRelativePath(const std::string& generation) {
    return "Config/Room_" + generation + ".json";
  }

  // Forgets the catalogue and the cached generation, as a new process would (tests).
  void ResetForTests();

 private:
  friend class Loom::Singleton<RoomConfigMgr>;
  RoomConfigMgr() = default;

  bool _isConfigLoading = false;
  const std::string _tag = "[Room Config]";
  std::string _cdn;
  std::vector<RoomConfigPtr> _roomConfigDatas;
  std::string _roomGeneration;
};

}  // namespace RevadadIvi::Room
