/*
 * Turns linear tween progress into eased progress. EaseValue settles the ends and NaN itself, so
 * Evaluate sees only values strictly between 0 and 1. Each curved family but bounce is written
 * once as its "in" curve, from which Out and InOut derive the other forms; bounce starts from its
 * "out" curve instead.
 */
#include "platform/core/Ease.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float OutBounce(float t) {
  // Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1/d, and
  // the second, at t = 2/d, gives 0.25 + 0.75 = 1.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Mirrors an "in" curve into its "out" and "in-out" forms.
template <class In>
float Out(In in, float t) {
  return 1 - in(1 - t);
}
template <class In>
float InOut(In in, float t) {
  // For a square curve, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875; the
  // halves join at 0.5 because in(1) is 1.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InPower(float t, int power) {
  float r = t;
  for (int i = 1; i < power; ++i) r *= t;
  return r;
}

float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
float InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
// Negative while t is between 0 and overshoot / (overshoot + 1), about 0.63 for kBackOvershoot.
float InBack(float t, float overshoot) { return t * t * ((overshoot + 1) * t - overshoot); }
float InElastic(float t, float period) {
  float u = t - 1;
  return -std::pow(2.0f, 10 * u) * std::sin((u - period / 4) * 2 * kPi / period);
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }

float Evaluate(Ease ease, float t) {
  auto power = [](int p) { return [p](float x) { return InPower(x, p); }; };
  // The in-out forms swing wider (back) and ring slower (elastic), as the usual curves do.
  auto back = [](float s) { return [s](float x) { return InBack(x, s); }; };
  auto elastic = [](float p) { return [p](float x) { return InElastic(x, p); }; };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return Out(InSine, t);
    case Ease::InOutSine: return InOut(InSine, t);
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return Out(power(2), t);
    case Ease::InOutQuad: return InOut(power(2), t);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return Out(power(3), t);
    case Ease::InOutCubic: return InOut(power(3), t);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return Out(power(4), t);
    case Ease::InOutQuart: return InOut(power(4), t);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return Out(power(5), t);
    case Ease::InOutQuint: return InOut(power(5), t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return Out(InExpo, t);
    case Ease::InOutExpo: return InOut(InExpo, t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return Out(InCirc, t);
    case Ease::InOutCirc: return InOut(InCirc, t);
    case Ease::InBack: return InBack(t, kBackOvershoot);
    case Ease::OutBack: return Out(back(kBackOvershoot), t);
    // InOut halves the curve's height: an overshoot of about 2.59 dips by 0.2, halved to 0.1, the
    // same swing as InBack.
    case Ease::InOutBack: return InOut(back(kBackOvershoot * 1.525f), t);
    case Ease::InElastic: return InElastic(t, kElasticPeriod);
    case Ease::OutElastic: return Out(elastic(kElasticPeriod), t);
    case Ease::InOutElastic: return InOut(elastic(kElasticPeriod * 1.5f), t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(InBounce, t);
  }
  return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  // Back and elastic results may leave [0, 1] between the ends.
  return Evaluate(ease, t);
}

}  // namespace Engine
