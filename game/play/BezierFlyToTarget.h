#pragma once
// Flies its object along a quadratic curve to a target object, re-reading the target's place every
// frame, and calls back once on arrival. A target that goes away stops the flight without a call.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace Marigold {

class BezierFlyToTarget : public Engine::Component {
 public:
  float speed = 2400.0f;                // canvas units per second along the curve
  Engine::Vec2 curveOffset{0, 200};      // control point offset from the midpoint
  int samplePoints = 20;                 // for the length estimate

  void StartFlying(Engine::Node* target, std::function<void()> onArrived);
  bool IsFlying() const { return _flying; }
  void Update() override;

  // Point of the curve at t (0..1).
  static Engine::Vec2 Point(Engine::Vec2 start, Engine::Vec2 control, Engine::Vec2 end, float t);

 private:
  Engine::Vec2 TargetLocal() const;
  Engine::Vec2 Control(Engine::Vec2 end) const;

  Engine::Ref<Engine::Node> _target;
  std::function<void()> _onArrived;
  Engine::Vec2 _start{};
  float _duration = 0.5f;
  float _elapsed = 0;
  bool _flying = false;
};

}  // namespace Marigold
