#pragma once
// One cell of the tray: the picture of a patch still to find. A tap selects or deselects its
// patch; when the found patch lands on it, Remove reports the find and takes the cell away.
#include <memory>

#include "game/play/PatchDB.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"

namespace Engine {
class Sprite;
}

namespace Marigold {

class GamePlayModel;
class HorizontalScrollListManager;

class PatchItemCell : public Engine::Component {
 public:
  // The picture child "img_patch" shows the sprite scaled to fit the cell.
  void SetData(PatchPtr patchData, std::shared_ptr<Engine::Sprite> sprite, GamePlayModel* model,
               HorizontalScrollListManager* list);
  const PatchPtr& GetPatchData() const { return _patchData; }
  // Where a found patch flies to.
  Engine::Node* GetPicture() const;
  bool IsSelected() const;
  void ToggleSelected();
  // Dispatches "PatchFindAndRemovedEvent" and removes the cell from the tray, once.
  void Remove();
  bool IsRemoved() const { return _removed; }

  // Scale (s, s, 1) that fits a `size` picture into `parentSize`.
  static float FitScale(Engine::Vec2 size, Engine::Vec2 parentSize);

 private:
  PatchPtr _patchData;
  GamePlayModel* _model = nullptr;
  HorizontalScrollListManager* _list = nullptr;
  bool _removed = false;
};

}  // namespace Marigold
