#include "game/play/BezierFlyToTarget.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"

namespace Marigold {

Engine::Vec2 BezierFlyToTarget::Point(Engine::Vec2 start, Engine::Vec2 control, Engine::Vec2 end, float t) {
  float u = 1 - t;
  return {u * u * start.x + 2 * u * t * control.x + t * t * end.x,
          u * u * start.y + 2 * u * t * control.y + t * t * end.y};
}

Engine::Vec2 BezierFlyToTarget::TargetLocal() const {
  Engine::Node* parent = GetNode()->Parent();
  Engine::Vec3 world = _target->Rect().Position();
  Engine::Vec3 local = parent ? parent->Rect().InverseTransformPoint(world) : world;
  return {local.x, local.y};
}

Engine::Vec2 BezierFlyToTarget::Control(Engine::Vec2 end) const {
  return {(_start.x + end.x) / 2 + curveOffset.x, (_start.y + end.y) / 2 + curveOffset.y};
}

void BezierFlyToTarget::StartFlying(Engine::Node* target, std::function<void()> onArrived) {
  if (!target) return;
  _target = target->AsRef();
  _onArrived = std::move(onArrived);
  Engine::Vec3 p = GetNode()->Rect().LocalPosition();
  _start = {p.x, p.y};
  Engine::Vec2 end = TargetLocal(), control = Control(end), last = _start;
  float length = 0;
  for (int i = 1; i <= samplePoints; ++i) {
    Engine::Vec2 q = Point(_start, control, end, static_cast<float>(i) / samplePoints);
    length += std::hypot(q.x - last.x, q.y - last.y);
    last = q;
  }
  _duration = std::max(length / speed, 0.5f);
  _elapsed = 0;
  _flying = true;
}

void BezierFlyToTarget::Update() {
  if (!_flying) return;
  if (!_target) {
    _flying = false;
    return;
  }
  Engine::Runtime* rt = Engine::Runtime::Current();
  _elapsed += rt ? rt->DeltaTime() : 0.0f;
  float t = std::clamp(_elapsed / _duration, 0.0f, 1.0f);
  float eased = t * t * (3 - 2 * t);
  Engine::Vec2 end = TargetLocal();
  Engine::Vec2 p = Point(_start, Control(end), end, eased);
  Engine::Vec3 z = GetNode()->Rect().LocalPosition();
  GetNode()->Rect().SetLocalPosition({p.x, p.y, z.z});
  if (t < 1) return;
  _flying = false;
  if (auto done = std::move(_onArrived)) done();
}

}  // namespace Marigold
