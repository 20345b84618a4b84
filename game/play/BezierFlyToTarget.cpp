/*
 * Moves its node along a curve, one step per frame. StartFlying fixes the start, control point and
 * duration, then Update adds the frame time, eases the resulting fraction and writes the position
 * until the fraction reaches 1. Start launches a flight without a callback if a target is already
 * set.
 */
#include "game/play/BezierFlyToTarget.h"

#include <algorithm>
#include <cmath>

#include "framework/core/LogKit.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

namespace Marigold {

void BezierFlyToTarget::Start() {
  if (target) StartFlying(nullptr);
}

Engine::Vec2 BezierFlyToTarget::CalculateQuadraticBezierPoint(float t, Engine::Vec2 p0, Engine::Vec2 p1,
                                                              Engine::Vec2 p2) {
  float u = 1 - t;
  return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
}

// A quarter of the time covers 0.0625 * 2.5 = 0.15625 of the curve parameter.
float BezierFlyToTarget::AnimationCurve(float t) { return t * t * (3 - 2 * t); }

// Sums straight chords between sample points, so more samples come closer to the true length.
float BezierFlyToTarget::EstimateBezierLength(Engine::Vec2 p0, Engine::Vec2 p1, Engine::Vec2 p2) const {
  if (samplePoints < 1) return 0;
  float length = 0;
  Engine::Vec2 last = p0;
  for (int i = 1; i <= samplePoints; ++i) {
    Engine::Vec2 q = CalculateQuadraticBezierPoint(static_cast<float>(i) / samplePoints, p0, p1, p2);
    length += std::hypot(q.x - last.x, q.y - last.y);
    last = q;
  }
  return length;
}

// The target's world point projected along the depth axis into the parent's plane.
Engine::Vec2 BezierFlyToTarget::GetTargetAnchoredPosition() const {
  Engine::Vec3 world = target->Rect().Position();
  const Engine::Node* parent = Owner().Parent();
  Engine::Vec3 local = parent ? parent->Rect().InverseTransformPoint(world) : world;
  return {local.x, local.y};
}

void BezierFlyToTarget::StartFlying(std::function<void()> onComplete) {
  if (!target) {
    Loom::LogKit::W("BezierFlyToTarget: 未指定目标节点");
    return;
  }
  _elapsed = 0;
  _isFlying = true;
  _onCompleteCallback = std::move(onComplete);
  Engine::Vec3 p = Owner().Rect().LocalPosition();
  _startPoint = {p.x, p.y};
  Engine::Vec2 end = GetTargetAnchoredPosition();
  _controlPoint = {(_startPoint.x + end.x) / 2 + curveOffset.x, (_startPoint.y + end.y) / 2 + curveOffset.y};
  // At speed 2400 a length of 2400 takes 1 second, while 600 would take 0.25 and is raised to 0.5.
  // The floor also keeps the divisor in Update above zero.
  _duration = std::max(EstimateBezierLength(_startPoint, _controlPoint, end) / speed, 0.5f);
}

void BezierFlyToTarget::Update() {
  if (!_isFlying) return;
  if (!target) {
    _isFlying = false;
    _onCompleteCallback = nullptr;
    return;
  }
  Engine::Runtime* rt = Engine::Runtime::Current();
  _elapsed += rt ? rt->DeltaTime() : 0.0f;
  float t = std::clamp(_elapsed / _duration, 0.0f, 1.0f);
  Engine::Vec2 p =
      CalculateQuadraticBezierPoint(AnimationCurve(t), _startPoint, _controlPoint, GetTargetAnchoredPosition());
  Engine::Vec3 z = Owner().Rect().LocalPosition();
  // Only x and y follow the curve; the node keeps its own depth.
  Owner().Rect().SetLocalPosition({p.x, p.y, z.z});
  if (t < 1) return;
  _isFlying = false;
  // The flag is cleared and the callback moved out first, so the callback can start a new flight
  // without its state being overwritten here.
  if (auto done = std::move(_onCompleteCallback)) done();
}

}  // namespace Marigold
