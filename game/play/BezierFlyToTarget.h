#pragma once
// Flies its object along a quadratic curve to a target object that may itself move: the start and
// the control point are fixed when the flight starts, the end is read from the target every frame,
// and the callback runs once on arrival. A target that goes away stops the flight without a call.
// Positions are in the flying object's parent space.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Marigold {

class BezierFlyToTarget : public Engine::FieldComponent<BezierFlyToTarget> {
 public:
  std::string TypeName() const override { return "BezierFlyToTarget"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("speed", &BezierFlyToTarget::speed),
                      Engine::Field("curveOffset", &BezierFlyToTarget::curveOffset),
                      Engine::Field("samplePoints", &BezierFlyToTarget::samplePoints),
                      Engine::Field("target", &BezierFlyToTarget::target)};
  }
  void Start() override;
  void Update() override;

  Engine::Ref<Engine::Node> target;
  float speed = 2400.0f;             // parent units per second along the curve
  Engine::Vec2 curveOffset{0, 200};  // added to the midpoint of start and end
  int samplePoints = 20;             // segments of the length estimate

  // Starts (or restarts, from where the object is) a flight to `target`.
  void StartFlying(std::function<void()> onComplete);
  bool IsFlying() const { return _isFlying; }
  float Duration() const { return _duration; }
  Engine::Vec2 ControlPoint() const { return _controlPoint; }

  Engine::Vec2 GetTargetAnchoredPosition() const;
  float EstimateBezierLength(Engine::Vec2 p0, Engine::Vec2 p1, Engine::Vec2 p2) const;
  static Engine::Vec2 CalculateQuadraticBezierPoint(float t, Engine::Vec2 p0, Engine::Vec2 p1, Engine::Vec2 p2);
  // Ease in and out with flat ends: 3t^2 - 2t^3.
  static float AnimationCurve(float t);

 private:
  Engine::Vec2 _startPoint{};
  Engine::Vec2 _controlPoint{};
  float _duration = 0.5f;
  float _elapsed = 0;
  bool _isFlying = false;
  std::function<void()> _onCompleteCallback;
};

}  // namespace Marigold
