#pragma once
// One layer of the level picture on the board, spawned from the "PatchTemplate" pool: the root
// carries this and a BezierFlyToTarget, its child "body" is the layer's picture and the body's child
// "patch_ray" the hit area. Patches take taps on a hit area a little larger than their picture; a
// found patch pops above the board, flies into its tray cell and goes back to the pool.
#include <array>
#include <functional>
#include <memory>

#include "game/play/GamePlayModel.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Tween.h"
#include "platform/core/FieldList.h"

namespace Engine {
class Image;
struct PointerEventData;
}  // namespace Engine

namespace Marigold {

class PatchItemCell;

class PatchItem : public Engine::FieldComponent<PatchItem>, public IPatchItem {
 public:
  // Half of the design picture (1668 x 2424): a layer's place is its "pos" minus this.
  static constexpr float kHalfWidth = 834.0f;
  static constexpr float kHalfHeight = 1212.0f;
  // Sizes the sideways bend of the flight.
  static constexpr float kSpeed = 3000.0f;

  std::string TypeName() const override { return "PatchItem"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("body", &PatchItem::body), Engine::Field("ray", &PatchItem::ray)};
  }
  void OnDestroy() override;

  // (Re)initialises a spawned item for an entry; relativeCell is null for items without a tray.
  void SetData(PatchPtr patchData, PatchItemCell* relativeCell);

  PatchPtr GetPatchData() const override { return _patchData; }
  bool IsCollected() const override { return _isCollected; }
  std::array<float, 2> GetBodySize() const override;
  PatchItemCell* GetRelativeCell() const;

  // The linked patch was found: a "dh" layer hides, an "hd" layer shows.
  void ActionFromRelated();
  // Found: collect animation, then the flight into the cell.
  void OnPatchClick();
  // Another way into a cell: a path along a curve bent sideways by 1 to 2 units, away from the
  // nearer screen edge, taking the larger of time / 3 and 1 s; onComplete runs at its end.
  void PlayPatchMove(Engine::Vec3 endPosition, float time, std::function<void()> onComplete);
  // End of the flight.
  void OnMovementComplete();
  // Leaves the board once: the cell takes the find, the item goes back to the pool.
  void RemoveItem();

  Engine::Node* Body() const { return body.Get(); }
  Engine::Node* Ray() const { return ray.Get(); }

  // The sideways bend of the flight from a point at viewport x `viewportX`, `distance` away.
  static Engine::Vec2 CurveOffset(float viewportX, float distance);

  Engine::Ref<Engine::Node> body;
  Engine::Ref<Engine::Node> ray;

 private:
  void SetHitTesting(bool on);
  void AddClickListener();
  void OnTap(Engine::PointerEventData& data);
  void StartFlight();
  void ShowRaycastArea();
  // The item's horizontal place on the screen, 0 (left) to 1; 0.5 without a UI camera.
  float ViewportX() const;

  PatchPtr _patchData;
  Engine::Ref<PatchItemCell> _relativeCell;
  Engine::Tween _tween;
  Engine::Tween _pathTween;
  bool _isCollected = false;
  bool _isRemoved = false;
  Engine::Vec3 _endPosition{};
};

}  // namespace Marigold
