#pragma once
// One cell of the check-mode list: the level's position, id, update time and net pass count, and
// its thumbnail from the level's thumbnail package. A tap plays the level in check mode (room
// levels, psd id above 50000, are reviewed in the room feature). Cells are recycled: callbacks
// check that the cell still shows the same level.
#include <memory>
#include <string>

#include "game/data/LevelConfigData.h"
#include "platform/core/Component.h"

namespace Marigold {

class ThumItem : public Engine::ClonableComponent<ThumItem> {
 public:
  static constexpr int RoomPsdIdFloor = 50000;

  std::string TypeName() const override { return "ThumItem"; }
  void OnDestroy() override;

  void SetData(LevelConfigPtr levelConfigData, int index);
  void LoadThum();
  void LoadSp(const std::string& psdid, const std::string& thumPackage);
  // Aborts the thumbnail download and forgets the level.
  void Dispose();
  const LevelConfigPtr& Data() const { return _data; }

  // The part of the asset id before the first "_".
  static std::string PsdIdOf(const std::string& assetId);

 private:
  bool Shows(const std::string& assetId) const { return _data && _data->assetId == assetId; }
  void OnTap() const;

  LevelConfigPtr _data;
};

}  // namespace Marigold
