#pragma once
// Pan and zoom of one UI panel (`target`) inside a container: one-finger drag and two-finger
// pinch (the wheel, while no finger is down), or in mouse mode a left-button drag and the wheel
// while the right button is held. A zoom keeps the point under the fingers in place; the panel
// stays inside its parent's rect; steps can be smoothed; a pinch past MaxScale is damped and
// springs back when the fingers lift.
// Coordinates are the panel's anchored position in its parent's space; screen points are pixels.
//
// Subclasses override Update (the per-frame input step) and call PinchZoom::Update first.
#include <memory>

#include "framework/core/EventKit.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/ui/Camera.h"
#include "platform/core/FieldList.h"
#include "platform/ui/UiEvent.h"

namespace Loom {

class PinchZoom : public Engine::FieldComponent<PinchZoom>, public EventOwner {
 public:
  std::string TypeName() const override { return "PinchZoom"; }
  static auto FieldList() {
    using Engine::Field, Engine::Kept;
    return std::tuple{Field("MaxScale", &PinchZoom::MaxScale),
                      Field("MinScale", &PinchZoom::MinScale),
                      Field("isMouse", &PinchZoom::isMouse),
                      Field("zoomLerpSpeed", &PinchZoom::zoomLerpSpeed),
                      Field("isLerpZoom", &PinchZoom::isLerpZoom),
                      Field("dragLerpSpeed", &PinchZoom::dragLerpSpeed),
                      Field("isLerpDrag", &PinchZoom::isLerpDrag),
                      Field("zoomSensitivity", &PinchZoom::zoomSensitivity),
                      Field("dragSensitivity", &PinchZoom::dragSensitivity),
                      Field("target", &PinchZoom::target),
                      Field("containerTransform", &PinchZoom::containerTransform),
                      Field("relativePinchZoom", &PinchZoom::relativePinchZoom),
                      Field("uiCamera", &PinchZoom::uiCamera),
                      Kept(&PinchZoom::OnZoom),
                      Kept(&PinchZoom::OnZoomEnd),
                      Kept(&PinchZoom::OnDrag)};
  }

  float MaxScale = 6.0f;
  float MinScale = 0.6f;
  Engine::Ref<PinchZoom> relativePinchZoom;
  Engine::Ref<Engine::Node> containerTransform;
  Engine::Ref<Engine::Camera> uiCamera;
  bool isMouse = false;
  float zoomLerpSpeed = 30;
  bool isLerpZoom = true;
  float dragLerpSpeed = 30;
  bool isLerpDrag = true;
  Engine::Ref<Engine::Node> target;
  float zoomSensitivity = 1;
  float dragSensitivity = 1;
  Engine::UiEvent<> OnZoom;
  Engine::UiEvent<> OnZoomEnd;
  Engine::UiEvent<> OnDrag;

  // Takes the camera, listens to "OUYROOM" and adds the rubber band to OnZoomEnd (once).
  void Init(Engine::Camera* camera);

  // The per-frame input step.
  void Update() override;
  // The smoothed drag, after every input step.
  void LateUpdate() override;
  void OnDestroy() override;

  void Zoom(float value, Engine::Vec2 center, bool force = false, bool buffer = false);
  void Drag(Engine::Vec2 mousePos);
  void FixPosition();
  Engine::Vec2 FixPositionData(Engine::Vec2 pos, float scale) const;
  Engine::Vec2 ScreenToAnchorPosition(Engine::Vec2 pos, const Engine::Node* rT) const;
  void SyncProperty();
  void OnSyncProperty(Engine::Vec3 pos, Engine::Vec3 scale);

  void SetLockZoom(bool isLock) { _isLockZoom = isLock; }
  bool IsLockZoom() const { return _isLockZoom; }
  void SetLockDragXY(bool isLockX, bool isLockY) {
    _isLockDragX = isLockX;
    _isLockDragY = isLockY;
  }
  bool IsLockDragX() const { return _isLockDragX; }
  bool IsLockDragY() const { return _isLockDragY; }
  // `pos` is a world point; the zoom centre becomes its screen point.
  void SetFixedCenterPos(Engine::Vec2 pos);
  void SetFixedCenter(bool isFixedCenter) { _isFixedCenter = isFixedCenter; }
  bool IsZoomBuffer() const { return true; }

  // Animate to the scale (clamped) and to the centre in 0.2 s. Destroying the component ends the
  // wait by OperationCanceled (and stops the motion).
  Engine::Task<void> ZoomTo(float scale);
  Engine::Task<void> Reset();

  // -1 unset, 0 off, 1 on: drag permission of a "room_root" target.
  int DragTag() const { return mDragTag; }

 protected:
  void UpdateZoomAndDrag();
  void UpdateTouch();
  void UpdateMouse();
  void WheelZoom();
  bool InsideContainer(Engine::Vec2 screen) const;
  void EndZoom();

  bool _isLockZoom = false;
  bool _isLockDragX = false;
  bool _isLockDragY = false;
  Engine::Vec2 _lastMousePos;
  int _lastTouchCount = 0;
  int mDragTag = -1;
  bool _isBeginDrag = false;
  bool _isBeginZoom = false;
  float _lastTwoTouchDis = 0;
  bool _isReverting = false;
  Engine::Vec2 _lastZoomCenter;
  Engine::Vec2 _targetPos = kNoTarget;
  Engine::Vec2 _fixedCenter;
  bool _isFixedCenter = false;

  static constexpr Engine::Vec2 kNoTarget{-9999, -9999};

 private:
  static bool IsNoTarget(Engine::Vec2 p);
  // Limits one coordinate to the bounds +-b (b is negative while the panel is larger than its parent).
  static float Limit(float v, float b);
  void CheckRubberBand();
  Engine::Task<void> RubberBand();
  Engine::Task<void> AnimateTo(float scale);
  Engine::CancellationToken LifetimeToken();

  bool _initialized = false;
  std::shared_ptr<Engine::CancellationSource> _lifetime;
};

}  // namespace Loom
