#pragma once
// Easing curves: map the linear progress of a tween (0 to 1) to the progress of its value.
#include <functional>

namespace Engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease of every tween that sets none.
constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves swing past their ends.
constexpr float kBackOvershoot = 1.70158f;
// Period of the elastic curves, as a fraction of the tween.
constexpr float kElasticPeriod = 0.3f;

// A custom curve: progress in, eased progress out (0 must give 0 and 1 must give 1).
using EaseFunction = std::function<float(float)>;

// Eased progress at t; t is clamped to [0, 1], and the ends are exact (0 gives 0, 1 gives 1).
float EaseValue(Ease ease, float t);

}  // namespace Engine
