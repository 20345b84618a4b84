#pragma once
// One layer of the level picture on the board. Patches take taps on a hit area a little larger
// than their picture; a tapped patch is collected, pops above the board and flies to its tray cell.
#include <array>
#include <functional>
#include <memory>

#include "game/play/GamePlayModel.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace Engine {
class Image;
class Sprite;
}

namespace Marigold {

class PatchItemCell;

class PatchItem : public Engine::Component, public IPatchItem {
 public:
  // Half of the design picture (1668 x 2424): a layer's place is its "pos" minus this.
  static constexpr float kHalfWidth = 834.0f;
  static constexpr float kHalfHeight = 1212.0f;

  // Builds the board item's children ("body" picture, "patch_ray" hit area) on a bare object.
  static PatchItem* Create(Engine::Node* parent);

  // Shows the entry: picture, place, name; patches take taps (onTap), "hd" layers start hidden.
  void SetData(PatchPtr patchData, std::shared_ptr<Engine::Sprite> sprite, std::function<void(PatchItem&)> onTap);

  PatchPtr GetPatchData() const override { return _patchData; }
  bool IsCollected() const override { return _isCollected; }
  std::array<float, 2> GetBodySize() const override;

  // Collected: no more taps; moves under `top` and flies to the cell, which then takes the find.
  void OnPatchClick(Engine::Node* top, PatchItemCell* cell);
  // The linked layer's reaction to its patch being found.
  void ActionFromRelated();

  Engine::Node* Body() const { return _body.Get(); }
  Engine::Node* Ray() const { return _ray.Get(); }

 private:
  void SetHitTesting(bool on);

  PatchPtr _patchData;
  Engine::Ref<Engine::Node> _body;
  Engine::Ref<Engine::Node> _ray;
  bool _isCollected = false;
  bool _isRemoved = false;
};

}  // namespace Marigold
