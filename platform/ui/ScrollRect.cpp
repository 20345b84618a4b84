/*
 * Moves a content node behind a viewport by changing its anchored position, from drags, from
 * leftover velocity, or from a normalised position set by code. The geometry is compared in the
 * viewport's local space: UpdateBounds refreshes both boxes, and CalculateOffset tells how far the
 * content must move back to cover the view. Drag handlers place the content directly, while
 * LateUpdate handles inertia and spring-back, measures drag velocity and finally reports movement.
 * The cached boxes go stale when nodes move, so methods refresh them before relying on them.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSpace.h"

namespace Engine {
namespace {

// Turns an overshoot into the smaller one that is displayed, with the same sign. It approaches
// viewSize but never reaches it: 100 units over a 100-unit view gives (1 - 1/1.55) * 100, about
// 35.5.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) without calling it, and stays stable for long frames. For smoothTime 0.1
  // and dt 0.02, x is 0.4 and decay about 0.67; from rest, a distance of 100 shrinks to about
  // 93.8.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step went past the target from either side; landing exactly on it and clearing
  // the velocity prevents oscillation.
  if ((originalTarget - current > 0) == (output > originalTarget)) {
    output = originalTarget;
    velocity = dt > 0 ? (output - originalTarget) / dt : 0;
  }
  return output;
}

// Makes the next LateUpdate record a fresh baseline without raising the event.
void ScrollRect::OnEnable() { _hasPrev = false; }

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = {};
}

void ScrollRect::UpdateBounds() {
  Node* view = Viewport();
  Rect vr = view->Rect().GetRect();
  _view = {vr.Min(), vr.Max()};
  Node* content = _content.Get();
  if (!content) {
    _contentBounds = _view;
    return;
  }
  // The four corners are boxed in viewport space, so a rotated or scaled content still gets an
  // axis-aligned extent.
  Vec3 corners[4];
  content->Rect().GetWorldCorners(corners);
  Mat4 toView = view->Rect().WorldToLocal();
  Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 max{-min.x, -min.y};
  for (Vec3 c : corners) {
    Vec2 p = toView.MultiplyPoint(c).XY();
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  // Content smaller than the view is treated as view-sized, around its pivot.
  Vec2 pivot = content->Rect().Pivot();
  // Example: content 60 high in a view of 100 with pivot y 1 grows by 40 at the bottom only, so it
  // stays aligned to the top.
  for (int axis = 0; axis < 2; ++axis) {
    float diff = Axis(_view.Size(), axis) - (Axis(max, axis) - Axis(min, axis));
    if (diff > 0) {
      Axis(min, axis) -= diff * Axis(pivot, axis);
      Axis(max, axis) += diff * (1 - Axis(pivot, axis));
    }
  }
  _contentBounds = {min, max};
}

// Returns the correction to add after moving the content by delta; zero means no gap on the
// enabled axes. With a view of 0..100 and content of 0..300, a delta of 20 opens a gap on the left
// and yields -20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 min = _contentBounds.min + delta, max = _contentBounds.max + delta;
  if (horizontal) {
    if (min.x > _view.min.x)
      offset.x = _view.min.x - min.x;
    else if (max.x < _view.max.x)
      offset.x = _view.max.x - max.x;
  }
  if (vertical) {
    if (max.y < _view.max.y)
      offset.y = _view.max.y - max.y;
    else if (min.y > _view.min.y)
      offset.y = _view.min.y - min.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  Node* content = _content.Get();
  if (!content) return;
  Vec2 current = content->Rect().AnchoredPosition();
  // A disabled axis keeps its coordinate, whatever the drag or velocity asked for.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  content->Rect().SetAnchoredPosition(position);
  UpdateBounds();
}

bool ScrollRect::LocalPointer(const PointerEventData& data, Vec2& local) const {
  Canvas* canvas = GetNode()->GetComponentInParent<Canvas>();
  Camera* camera = canvas ? canvas->RootCanvas()->WorldCamera() : nullptr;
  return UiSpace::ScreenPointToLocalPointInRectangle(Viewport()->Rect(), data.position, camera, local);
}

// Stops content that is still coasting before a drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!IsActiveAndEnabled() || !_content) return;
  UpdateBounds();
  // If the pointer can't be mapped into the viewport, _dragging stays false and later OnDrag calls
  // do nothing.
  if (!LocalPointer(data, _pointerStart)) return;
  _contentStart = _content->Rect().AnchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!_dragging || !IsActiveAndEnabled() || !_content) return;
  Vec2 local;
  if (!LocalPointer(data, local)) return;
  UpdateBounds();
  // Measured from the start of the drag, not from the last event, so the rubber effect does not
  // accumulate.
  Vec2 position = _contentStart + (local - _pointerStart);
  Vec2 offset = CalculateOffset(position - _content->Rect().AnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has already put the content back at its edge; subtracting the damped part lets it
    // stick out again, by less than the pointer travelled.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, _view.Size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, _view.Size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
  Node* content = _content.Get();
  if (!content) return;
  Runtime* runtime = Runtime::Current();
  float dt = runtime ? runtime->UnscaledDeltaTime() : 0;
  UpdateBounds();
  Vec2 offset = CalculateOffset({});
  if (!_dragging && (offset.x != 0 || offset.y != 0 || _velocity.x != 0 || _velocity.y != 0) && dt > 0) {
    Vec2 position = content->Rect().AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // Out of bounds the spring takes over from inertia, and works even with inertia off.
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        float speed = Axis(_velocity, axis);
        float smooth = elasticity;
        Axis(position, axis) = SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), speed,
                                          smooth, std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(speed) < 1) speed = 0;
        Axis(_velocity, axis) = speed;
      } else if (inertia) {
        // The rate is the share of velocity left after one second: at 0.135, 1000 becomes 135
        // whatever the frame rate. Speeds below 1 are cut to zero, since the decay alone would not
        // end.
        Axis(_velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(Axis(_velocity, axis)) < 1) Axis(_velocity, axis) = 0;
        Axis(position, axis) += Axis(_velocity, axis) * dt;
      } else {
        Axis(_velocity, axis) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - content->Rect().AnchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  // Has to run before NotifyIfMoved, which overwrites _prevPosition. The blend smooths uneven
  // pointer input: at dt 0.02 the new sample weighs 0.2.
  if (_dragging && inertia && dt > 0) {
    Vec2 newVelocity = (content->Rect().AnchoredPosition() - _prevPosition) / dt;
    _velocity = Vec2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10));
  }
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  Node* content = _content.Get();
  if (!content) return;
  Vec2 position = content->Rect().AnchoredPosition();
  bool moved = !_hasPrev || !(position == _prevPosition) || !(_contentBounds.min == _prevContentBounds.min) ||
               !(_contentBounds.max == _prevContentBounds.max) || !(_view.min == _prevView.min) ||
               !(_view.max == _prevView.max);
  bool first = !_hasPrev;
  // The state is saved before the event is raised, so a listener that moves the content is noticed
  // on the next pass.
  _prevPosition = position;
  _prevContentBounds = _contentBounds;
  _prevView = _view;
  _hasPrev = true;
  if (moved && !first) _onValueChanged.Invoke(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() {
  UpdateBounds();
  Vec2 result;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = Axis(_contentBounds.Size(), axis) - Axis(_view.Size(), axis);
    // Nothing is hidden on this axis, so dividing would blow up; the result is one end or the
    // other.
    if (hidden <= 1e-4f) {
      Axis(result, axis) = Axis(_view.min, axis) > Axis(_contentBounds.min, axis) ? 1.0f : 0.0f;
      continue;
    }
    Axis(result, axis) = (Axis(_view.min, axis) - Axis(_contentBounds.min, axis)) / hidden;
  }
  return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetNormalizedAxis(v.x, 0);
  SetNormalizedAxis(v.y, 1);
}

// Inverse of NormalizedPosition: with 200 units hidden and the view starting at 0, 0.25 puts the
// content's lower edge at -50. The value is not limited to 0..1, and the horizontal and vertical
// flags are not consulted. The event follows from the next LateUpdate.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
  Node* content = _content.Get();
  if (!content) return;
  UpdateBounds();
  float hidden = Axis(_contentBounds.Size(), axis) - Axis(_view.Size(), axis);
  float contentMin = Axis(_view.min, axis) - value * hidden;
  Vec2 position = content->Rect().AnchoredPosition();
  float newPos = Axis(position, axis) + contentMin - Axis(_contentBounds.min, axis);
  if (std::fabs(newPos - Axis(position, axis)) > 0.01f) {
    Axis(position, axis) = newPos;
    content->Rect().SetAnchoredPosition(position);
    _velocity = {};
    UpdateBounds();
  }
}

}  // namespace Engine
