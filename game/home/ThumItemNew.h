#pragma once
// One level card of the home grid: the level number, its thumbnail (downloaded from its
// "ArtThumPackage_<id>" package when not built in, grey for the current and locked levels), the
// download percentage while it comes, a lock or the in-progress mark with the found-patch count.
// A tap starts, replays or refuses the level. The grid recycles cards: SetData with another level
// rebuilds the card and abandons the previous thumbnail; a callback for a level the card no longer
// shows is ignored.
#include <memory>
#include <string>

#include "game/data/LevelConfigData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class Image;
class Node;
class Sprite;
class Text;
}  // namespace Engine

namespace Marigold {

class ThumItemNew : public Engine::ClonableComponent<ThumItemNew> {
 public:
  static constexpr const char* ResTag = "MainView";
  // Asset ids whose number is above this are room art, reviewed in the room system.
  static constexpr long long RoomPsdId = 50000;

  std::string TypeName() const override { return "ThumItemNew"; }
  void Awake() override;
  void OnDestroy() override { Dispose(); }

  // Binds the card to a level; index is its 1-based level number.
  void SetData(const LevelConfigPtr& levelConfigData, int index);
  // Abandons the thumbnail download and forgets the level.
  void Dispose();
  void LoadThum();
  void OnTap();

  int itemIdx = 0;
  std::string PsdID;
  const LevelConfigPtr& Data() const { return _data; }

  static std::string ThumbnailPath(const std::string& assetId);
  static std::string ProgressText(float progress);
  // Luminance 0.299 R + 0.587 G + 0.114 B, alpha kept, in a new texture and sprite.
  static std::shared_ptr<Engine::Sprite> ConvertSpriteToGrayscale(const std::shared_ptr<Engine::Sprite>& sprite);

 private:
  Engine::Task<void> LoadSp(std::string psdid, std::string thumPackage);
  bool Shows(const std::string& package) const { return _data && _data->GetThumPackage() == package; }
  void Show(Engine::Node* node, bool show) const;

  Engine::Ref<Engine::Node> root, lockMask, ingMask, gameProgressRoot;
  Engine::Ref<Engine::Image> imgThum;
  Engine::Ref<Engine::Text> txtLevel, txtProgress, txtPsdId, gameProgressTxt;
  LevelConfigPtr _data;
};

}  // namespace Marigold
