/*
 * Turns touches or the mouse into scale and position changes of one panel. Update feeds Zoom and
 * Drag; Zoom changes the panel within the call, while a smoothed Drag only stores a goal in
 * _targetPos that LateUpdate moves toward. Both paths end in FixPosition, which limits the panel
 * and copies its state to the linked PinchZoom. _isBeginDrag and _isBeginZoom carry a gesture
 * across frames, and ending a zoom fires OnZoomEnd, where Init has hooked the rubber band.
 */
#include "framework/ui/PinchZoom.h"

#include <algorithm>
#include <cmath>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/LoomTwixtExtension.h"
#include "platform/core/Runtime.h"
#include "platform/core/Tween.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSpace.h"

namespace Loom {
namespace {

constexpr const char* kRoomRoot = "room_root";
constexpr const char* kRoomClosedEvent = "OUYROOM";
constexpr float kPinchDeadZone = 5;      // pixels of finger distance change
constexpr float kBufferDamping = 0.04f;  // growth kept past MaxScale
constexpr float kRubberBandStep = 0.97f;
constexpr float kAnimationSeconds = 0.2f;

using Engine::Input;
using Engine::Vec2;
using Engine::Vec3;

float FrameTime() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->DeltaTime() : 0;
}

}  // namespace

void PinchZoom::Init(Engine::Camera* camera) {
  uiCamera = Engine::Ref<Engine::Camera>(camera);
  isMouse = false;
  if (_initialized) return;  // one subscription and one rubber band, however often it is called
  _initialized = true;
  // The handler captures a bare this, so OnDestroy has to remove it by the same owner. After the
  // event a room_root panel can't be dragged until Zoom or ZoomTo permits it again.
  if (auto* events = App::Event()) events->AddEvent(kRoomClosedEvent, EventDelegate<>([this] { mDragTag = -1; }), this);
  OnZoomEnd.AddListener([this] { CheckRubberBand(); });
}

void PinchZoom::OnDestroy() {
  if (_lifetime) _lifetime->Cancel();
  if (auto* events = App::Event()) events->RemoveEventTarget(this);
}

Engine::CancellationToken PinchZoom::LifetimeToken() {
  if (!_lifetime) _lifetime = std::make_shared<Engine::CancellationSource>();
  return _lifetime->Token();
}

// ---- input -----------------------------------------------------------------------------------

void PinchZoom::Update() { UpdateZoomAndDrag(); }

void PinchZoom::UpdateZoomAndDrag() {
  if (isMouse)
    UpdateMouse();
  else
    UpdateTouch();
}

bool PinchZoom::InsideContainer(Vec2 screen) const {
  const Engine::Node* container = containerTransform.Get();
  return container && Engine::UiSpace::RectangleContainsScreenPoint(container->Rect(), screen, uiCamera.Get());
}

void PinchZoom::EndZoom() {
  if (!_isBeginZoom) return;
  _isBeginZoom = false;
  OnZoomEnd.Invoke();
}

void PinchZoom::UpdateTouch() {
  int n = Input::TouchCount();
  // The first frame with one finger only records where it is; later frames drag from there. A
  // finger left over from a pinch also starts afresh, so the panel doesn't jump. A touch begun
  // outside the container stays ignored until the finger count changes.
  if (n == 1) {
    Vec2 p = Input::GetTouch(0).position;
    if (_lastTouchCount == 1) {
      Drag(p);
    } else if (InsideContainer(p) && !_isBeginDrag) {
      _isBeginDrag = true;
      _lastMousePos = p;
    }
  } else if (n == 2) {
    _isBeginDrag = false;
    Vec2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
    if (!_isBeginZoom) {
      _lastTwoTouchDis = Vec2::Distance(a, b);
      if (!InsideContainer(a)) return;
      _isBeginZoom = true;
    }
    float d = Vec2::Distance(a, b);
    // _lastTwoTouchDis moves on only when a zoom is applied, so slow changes add up until they
    // pass 5 pixels. From 200 to 204 nothing happens; at 206 the factor is 6 / 200 + 1 = 1.03 with
    // zoomSensitivity 1.
    if (std::fabs(d - _lastTwoTouchDis) > kPinchDeadZone && _lastTwoTouchDis > 0) {
      float factor = Engine::Clamp((d - _lastTwoTouchDis) * zoomSensitivity / _lastTwoTouchDis + 1, 0.5f, 2.0f);
      Zoom(factor, (a + b) / 2);
      _lastTwoTouchDis = d;
    }
    _lastTouchCount = 2;
    return;
  } else {
    _isBeginDrag = false;
    if (n == 0) WheelZoom();
  }
  // A wheel step opens its zoom in WheelZoom and closes it here in the same frame, so OnZoomEnd
  // fires for each step.
  EndZoom();
  _lastTouchCount = n;
}

// Without a finger down, the wheel pinches (a desktop has no second finger): one step of 1.1 or
// 0.9 about the pointer.
void PinchZoom::WheelZoom() {
  float wheel = Input::MouseScrollDelta().y;
  Vec2 p = Input::MousePosition();
  if (wheel == 0 || !InsideContainer(p)) return;
  _isBeginZoom = true;
  Zoom(wheel > 0 ? 1.1f : 0.9f, p);
}

void PinchZoom::UpdateMouse() {
  Vec2 p = Input::MousePosition();
  if (Input::GetMouseButtonDown(0)) {
    if (InsideContainer(p) && !_isBeginDrag) {
      _isBeginDrag = true;
      _lastMousePos = p;
    }
  } else if (Input::GetMouseButton(0)) {
    Drag(p);
  } else {
    _isBeginDrag = false;
  }

  float wheel = Input::MouseScrollDelta().y;
  bool right = Input::GetMouseButton(1);
  if (wheel != 0 && right) {
    if (!InsideContainer(p)) {
      LogKit::I(Owner().Name() + (wheel > 0 ? ": Zoom out out of rect" : ": Zoom int out of rect"));
      return;
    }
    _isBeginZoom = true;
    Zoom(wheel > 0 ? 1.1f : 0.9f, p);
  } else if (wheel == 0 && !right) {
    EndZoom();
  }
}

// ---- zoom and drag ---------------------------------------------------------------------------

void PinchZoom::Zoom(float value, Vec2 center, bool force, bool buffer) {
  Engine::Node* t = target.Get();
  if (!t) return;
  if (t->Name() == kRoomRoot) mDragTag = 1;
  // RubberBand passes force, as it sets this lock itself to keep other zooms out.
  if (!force && _isLockZoom) return;
  if (_isFixedCenter) center = _fixedCenter;

  Vec2 before = ScreenToAnchorPosition(center, t);
  Vec3 s = t->Rect().LocalScale();
  // At or past MaxScale growth is cut to 4%: at scale 6 a value of 1.1 becomes 1.004, giving
  // 6.024. Nothing caps next at MaxScale; the rubber band brings it back. With buffer set,
  // MaxScale is the floor in place of MinScale.
  float factor = s.x >= MaxScale && value > 1 ? 1 + (value - 1) * kBufferDamping : value;
  float next = std::max(buffer ? MaxScale : MinScale, s.x * factor);
  if (isLerpZoom) {
    float k = Engine::Clamp01(FrameTime() * zoomLerpSpeed);
    t->Rect().SetLocalScale({s.x + (next - s.x) * k, s.y + (next - s.y) * k, s.z + (1 - s.z) * k});
  } else {
    t->Rect().SetLocalScale({next, next, 1});
  }
  Vec2 after = ScreenToAnchorPosition(center, t);
  // before and after are the panel's own point under center, on either side of the scale change;
  // their difference times the new scale is the shift in parent units. If the point was at 100 and
  // is at 50 after going from scale 1 to 2, the panel moves by (50 - 100) * 2 = -100.
  t->Rect().SetAnchoredPosition(t->Rect().AnchoredPosition() + (after - before) * t->Rect().LocalScale().x);

  // A drag goal from before the zoom was limited for the old scale; kept, it would pull the panel
  // away in LateUpdate.
  _targetPos = kNoTarget;
  FixPosition();
  OnZoom.Invoke();
  _lastZoomCenter = center;
}

void PinchZoom::Drag(Vec2 mousePos) {
  Engine::Node* t = target.Get();
  if (!_isBeginDrag || !t) return;
  bool roomRoot = t->Name() == kRoomRoot;
  if (roomRoot && mDragTag <= 0) {
    _lastMousePos = mousePos;  // no jump once dragging is allowed
    return;
  }
  if (!roomRoot) OnDrag.Invoke();

  Vec2 p0 = t->Rect().AnchoredPosition();
  const Engine::Node* parent = t->Parent();
  Vec2 delta = ScreenToAnchorPosition(mousePos, parent) - ScreenToAnchorPosition(_lastMousePos, parent);
  if (isLerpDrag) {
    // Deltas add to the pending goal, not to the lagging panel, or finger movement would be lost
    // while it catches up.
    Vec2 start = IsNoTarget(_targetPos) ? p0 : _targetPos;
    Vec2 limited = FixPositionData(start + delta, t->Rect().LocalScale().x);
    if (_isLockDragY) limited.y = p0.y;
    if (_isLockDragX) limited.x = p0.x;
    _targetPos = limited;
  } else {
    Vec2 next = p0 + delta;
    if (_isLockDragY) next.y = p0.y;
    if (_isLockDragX) next.x = p0.x;
    t->Rect().SetAnchoredPosition(next);
    FixPosition();
  }
  _lastMousePos = mousePos;
}

void PinchZoom::LateUpdate() {
  Engine::Node* t = target.Get();
  if (!isLerpDrag || !t || IsNoTarget(_targetPos)) return;
  Vec2 p = t->Rect().AnchoredPosition();
  // Stops once both axes are within 5 units (at dragSensitivity 1) and leaves the panel there,
  // without a final jump to the goal.
  float near = dragSensitivity * 5;
  if (std::fabs(p.x - _targetPos.x) < near && std::fabs(p.y - _targetPos.y) < near) {
    _targetPos = kNoTarget;
    return;
  }
  t->Rect().SetAnchoredPosition(p + (_targetPos - p) * Engine::Clamp01(FrameTime() * dragLerpSpeed));
  FixPosition();
}

bool PinchZoom::IsNoTarget(Vec2 p) {
  Vec2 d = p - kNoTarget;
  return d.x * d.x + d.y * d.y < 1e-10f;
}

// A clamp to [-|b|, |b|]: while the panel is smaller than its parent (b > 0) it may move within
// the parent; while it is larger (b < 0) it must cover the parent.
float PinchZoom::Limit(float v, float b) { return Engine::Clamp(v, std::min(b, -b), std::max(b, -b)); }

// For a 1000 wide panel at scale 2 in a 1000 wide parent, bx is -500 and x stays within -500 to
// 500. The bounds are even about 0, which fits a panel with centred pivot and anchors.
void PinchZoom::FixPosition() {
  Engine::Node* t = target.Get();
  if (!t) return;
  if (const Engine::Node* parent = t->Parent()) {
    Vec2 parentSize = parent->Rect().Size(), size = t->Rect().Size();
    Vec3 s = t->Rect().LocalScale();
    float bx = (parentSize.x - size.x * s.x) / 2, by = (parentSize.y - size.y * s.y) / 2;
    Vec2 p = t->Rect().AnchoredPosition();
    Vec2 limited{Limit(p.x, bx), Limit(p.y, by)};
    if (!(limited == p)) t->Rect().SetAnchoredPosition(limited);
  }
  SyncProperty();
}

// Limits a position not yet applied. Unlike FixPosition, it returns y as 0 while the panel's scale
// is 1.01 or less, so a smoothed drag at that size heads for y = 0 unless y is locked.
Vec2 PinchZoom::FixPositionData(Vec2 pos, float scale) const {
  const Engine::Node* t = target.Get();
  const Engine::Node* parent = t ? t->Parent() : nullptr;
  if (!parent) return pos;
  Vec2 parentSize = parent->Rect().Size(), size = t->Rect().Size();
  float bx = (parentSize.x - size.x * scale) / 2, by = (parentSize.y - size.y * scale) / 2;
  float y = t->Rect().LocalScale().x > 1.01f ? Limit(pos.y, by) : 0;
  return {Limit(pos.x, bx), y};
}

Vec2 PinchZoom::ScreenToAnchorPosition(Vec2 pos, const Engine::Node* rT) const {
  Vec2 local;
  if (!rT || !Engine::UiSpace::ScreenPointToLocalPointInRectangle(rT->Rect(), pos, uiCamera.Get(), local)) return {};
  return local;
}

void PinchZoom::SyncProperty() {
  PinchZoom* follower = relativePinchZoom.Get();
  Engine::Node* t = target.Get();
  if (follower && t) follower->OnSyncProperty(Vec3(t->Rect().AnchoredPosition(), 0), t->Rect().LocalScale());
}

// Doesn't sync further, so two components that name each other don't loop. The sender's values are
// taken without applying this one's own limits.
void PinchZoom::OnSyncProperty(Vec3 pos, Vec3 scale) {
  _targetPos = kNoTarget;
  if (Engine::Node* t = target.Get()) {
    t->Rect().SetAnchoredPosition(pos.XY());
    t->Rect().SetLocalScale(scale);
  }
}

void PinchZoom::SetFixedCenterPos(Vec2 pos) {
  _fixedCenter = Engine::ViewOf(uiCamera.Get()).WorldToScreenPoint({pos, 0}).XY();
}

// ---- rubber band -----------------------------------------------------------------------------

void PinchZoom::CheckRubberBand() {
  Engine::Node* t = target.Get();
  if (t && t->Rect().LocalScale().x > MaxScale) RubberBand().Forget();
}

// Zoom is locked while the panel shrinks back by 0.97 a frame, never below MaxScale.
Engine::Task<void> PinchZoom::RubberBand() {
  if (_isReverting) co_return;
  _isReverting = true;
  _isLockZoom = true;
  Engine::CancellationToken token = LifetimeToken();
  bool destroyed = false;
  try {
    // target is read again after each wait, as the node may be gone by then. The 0.001 margin ends
    // the loop, since a smoothed zoom closes in on MaxScale without having to reach it.
    for (Engine::Node* t = target.Get(); t && t->Rect().LocalScale().x > MaxScale + 0.001f; t = target.Get()) {
      Zoom(kRubberBandStep, _lastZoomCenter, true, true);
      co_await Engine::NextFrame(token);
    }
  } catch (const Engine::OperationCanceled&) {
    destroyed = true;  // the component is gone: touch nothing
  }
  if (destroyed) co_return;
  _isLockZoom = false;
  _isReverting = false;
}

// ---- animated zoom ---------------------------------------------------------------------------

Engine::Task<void> PinchZoom::ZoomTo(float scale) {
  // Counts only for a room_root target: 1.0 turns dragging off, 2.0 turns it on. The test uses the
  // scale as passed, before AnimateTo clamps it.
  mDragTag = scale <= 1.2f ? 0 : 1;
  Engine::Task<void> animation = AnimateTo(scale);
  co_await std::move(animation);
}

Engine::Task<void> PinchZoom::Reset() {
  Engine::Task<void> animation = AnimateTo(MinScale);
  co_await std::move(animation);
}

Engine::Task<void> PinchZoom::AnimateTo(float scale) {
  if (!target) co_return;
  scale = Engine::Clamp(scale, MinScale, MaxScale);
  Engine::Tween::Scale(target, scale, kAnimationSeconds);
  // Only the move is waited for; the scale runs beside it for the same 0.2 s. Each update of the
  // move passes both position and scale to the linked component.
  Engine::Ref<PinchZoom> self(this);
  Engine::Tween move = Engine::Tween::AnchorMove(target, {0, 0}, kAnimationSeconds).OnUpdate([self] {
    if (auto* zoom = self.Get()) zoom->SyncProperty();
  });
  // Destroying the component kills the motion and cancels the wait.
  Engine::Task<void> wait = LoomTwixtExtension::ToVesk(move, TweenCancelBehaviour::KillAndCancelAwait, LifetimeToken());
  co_await std::move(wait);
  OnZoom.Invoke();
}

}  // namespace Loom
