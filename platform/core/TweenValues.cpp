// The kinds of tween that animate values: one value from start to end, a position along a path,
// and a shake around the start value.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/TweenCore.h"

namespace Engine {
namespace {

// Generic arithmetic for the value types that have their own operators; for Color the plain
// overloads below are preferred over these templates.
template <class T>
T Plus(T a, T b) {
  return a + b;
}
template <class T>
T Minus(T a, T b) {
  return a - b;
}
template <class T>
T Times(T a, float s) {
  return a * s;
}
Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
// Nothing is clamped, so a difference may be negative, which a fade from bright to dark relies on.
Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color Times(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }

// Animates one value. The start is read when the tween starts, not when it is made, so a tween
// later in a sequence continues from wherever the earlier ones left the value.
template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T to, float duration)
      : TweenCore(duration), _getter(std::move(getter)), _setter(std::move(setter)), _endInput(to) {}

  // Until the start this is the value as given, which for a relative tween is an offset;
  // afterwards it is the absolute end.
  TweenValue EndValue() const override { return _startupDone ? _end : _endInput; }

  void From(const TweenValue& value) override {
    const T* from = Typed(value, "From");
    if (!from) return;
    if (_startupDone) {
      LogWarning("From ignored: the tween has already started");
      return;
    }
    _from = *from;
    _hasFrom = true;
    // The value jumps to the new start at once, even if a delay is still to run.
    if (_setter) _setter(*from);
  }

  // Keeps the start and swaps the end. A linear tween from 0 to 10 that is halfway shows 5; with
  // the end changed to 20 it shows 10.
  void ChangeEndValue(const TweenValue& value) override {
    const T* end = Typed(value, "ChangeEndValue");
    if (!end) return;
    _endInput = *end;
    // Startup will work out _end from _endInput.
    if (!_startupDone) return;
    _end = _relative ? Plus(_start, *end) : *end;
    // Shows the new end at the present position without callbacks. Inside one of the tween's own
    // callbacks this is skipped, and the next render picks up _end.
    if (!IsBusy()) Goto(_position, TweenStep{false, false, false});
  }

 protected:
  void Startup() override {
    // A value given to From replaces the getter's, which is then not called.
    _start = _hasFrom ? _from : _getter();
    _end = _relative ? Plus(_start, _endInput) : _endInput;
  }

  void Render(int, double, int loop, double local, const TweenStep&) override {
    float eased = EasedProgress(loop, local);
    // Each finished incremental loop adds the whole distance once more: from 0 to 10, halfway
    // through loop 2, gives 2.5 times 10, so 25.
    int increments = _loopType == LoopType::Incremental ? loop : 0;
    _setter(ValueAt(eased, increments));
  }

  void Release() override {
    _getter = nullptr;
    _setter = nullptr;
  }

 private:
  // Null for a dead tween, silently, or for another type, with a log line; no conversion is tried.
  // The pointer refers into `value` and lasts no longer than it.
  const T* Typed(const TweenValue& value, const char* what) const {
    if (_killed) return nullptr;
    const T* typed = std::get_if<T>(&value);
    if (!typed) LogWarning(std::string(what) + " ignored: the value's type is not the tween's");
    return typed;
  }

  T ValueAt(float eased, int increments) const {
    // Start plus difference can miss the end by a rounding error, so the ends are returned as
    // stored. Later increments must use the formula, since their 0 and 1 lie elsewhere.
    if (increments == 0 && eased == 1) return _end;  // exact ends
    if (increments == 0 && eased == 0) return _start;
    return Plus(_start, Times(Minus(_end, _start), static_cast<float>(increments) + eased));
  }

  std::function<T()> _getter;
  std::function<void(T)> _setter;
  // As given by the caller; stays an offset when the tween is relative, while _end is absolute.
  T _endInput;
  T _start{}, _end{}, _from{};
  bool _hasFrom = false;
};

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the bend between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p3 - p0 + (p1 - p2) * 3) * t3) * 0.5f;
}

// The curve through the points, as a polyline of `resolution` pieces between two points.
std::vector<Vec3> SampleCatmullRom(const std::vector<Vec3>& p, int resolution) {
  // Needs at least one point. Three points at resolution 10 give 1 + 2 * 10 = 21 samples.
  std::vector<Vec3> out{p.front()};
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    // The first and last points stand in for the neighbours missing at the ends.
    Vec3 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
    // Starts at 1 because p1 is already in the list, and p2 is added exactly afterwards. A
    // resolution of 1 or less leaves straight pieces.
    for (int k = 1; k < resolution; ++k) out.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / resolution));
    out.push_back(p2);
  }
  return out;
}

// Moves a position along waypoints by distance travelled, so with a linear ease the speed is even
// however unevenly the points are spaced.
class PathTween final : public TweenCore {
 public:
  PathTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> points, float duration,
            PathType type, int resolution)
      : TweenCore(duration),
        _getter(std::move(getter)),
        _setter(std::move(setter)),
        _points(std::move(points)),
        _type(type),
        _resolution(resolution) {}

 protected:
  void Startup() override {
    Vec3 start = _getter();
    std::vector<Vec3> waypoints{start};
    // Relative points are all offsets from the start, not from the point before.
    for (Vec3 p : _points) waypoints.push_back(_relative ? start + p : p);
    _samples = _type == PathType::CatmullRom ? SampleCatmullRom(waypoints, _resolution) : waypoints;
    // Running totals: samples at (0,0,0), (3,0,0) and (3,4,0) give 0, 3 and 7.
    _distances.assign(1, 0.0);
    for (std::size_t i = 1; i < _samples.size(); ++i)
      _distances.push_back(_distances.back() + Vec3::Distance(_samples[i - 1], _samples[i]));
  }

  void Render(int, double, int loop, double local, const TweenStep&) override {
    _setter(PointAt(EasedProgress(loop, local)));
  }

  void Release() override {
    _getter = nullptr;
    _setter = nullptr;
  }

 private:
  // The point at a fraction of the way, measured along the path.
  Vec3 PointAt(float fraction) const {
    // Startup must have filled the tables before this is called.
    double total = _distances.back();
    if (fraction >= 1) return _samples.back();
    if (fraction <= 0 || total <= 0) return _samples.front();
    double distance = fraction * total;
    // Finds the first sample beyond the distance. With totals 0, 3 and 7, half the way is 3.5, so
    // i is 2 and f is 0.5 / 4 = 0.125. As the first total is 0 and the distance is positive, i is
    // at least 1.
    auto i =
        static_cast<std::size_t>(std::upper_bound(_distances.begin(), _distances.end(), distance) - _distances.begin());
    if (i >= _samples.size()) return _samples.back();
    double piece = _distances[i] - _distances[i - 1];
    auto f = static_cast<float>(piece > 0 ? (distance - _distances[i - 1]) / piece : 1.0);
    return Vec3::Lerp(_samples[i - 1], _samples[i], f);
  }

  std::function<Vec3()> _getter;
  std::function<void(Vec3)> _setter;
  std::vector<Vec3> _points;
  PathType _type;
  int _resolution;
  std::vector<Vec3> _samples;
  std::vector<double> _distances;  // along the path, to each sample
};

// Moves a position through a list of offsets around its start. The offsets are made once, in the
// constructor, so every loop repeats the same shake.
class ShakeTween final : public TweenCore {
 public:
  ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
             const ShakeSettings& settings, std::mt19937& random)
      : TweenCore(duration), _getter(std::move(getter)), _setter(std::move(setter)) {
    SetEase(Ease::Linear);
    // Relies on _duration, which the base constructor has already set.
    MakeOffsets(settings, random);
  }

 protected:
  void Startup() override { _origin = _getter(); }

  void Render(int, double, int loop, double local, const TweenStep&) override {
    // With 11 offsets, a progress of 0.25 gives 2.5: halfway between offsets 2 and 3.
    float along = EasedProgress(loop, local) * static_cast<float>(_offsets.size() - 1);
    // Negative progress is cut off before the unsigned cast, and the upper limit keeps i + 1
    // inside the list.
    auto i = std::min(static_cast<std::size_t>(std::max(along, 0.0f)), _offsets.size() - 2);
    _setter(_origin + Vec3::Lerp(_offsets[i], _offsets[i + 1], along - static_cast<float>(i)));
  }

  void Release() override {
    _getter = nullptr;
    _setter = nullptr;
  }

 private:
  // One offset per shake, each turned about half a circle from the last, fading towards zero;
  // the first and the last are zero.
  void MakeOffsets(const ShakeSettings& s, std::mt19937& random) {
    // Vibrato counts shakes per second: 10 over 0.5 s gives 5. The minimum of 2 leaves one moved
    // offset between the two zeros.
    int count = std::max(2, static_cast<int>(std::lround(s.vibrato * _duration)));
    float spread = std::clamp(s.randomness, 0.0f, 180.0f);
    std::uniform_real_distribution<float> jitter(-spread, spread), depth(0.5f, 1.0f), turn(0.0f, 360.0f);
    float angle = turn(random);
    _offsets.assign(1, Vec3{});
    for (int i = 1; i < count; ++i) {
      // With a count of 5 the factors are 0.8, 0.6, 0.4 and 0.2.
      float fade = s.fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count) : 1;
      float side = i % 2 == 1 ? 1.0f : -1.0f;
      Vec3 direction{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad), side * depth(random)};
      _offsets.push_back(s.strength.Scale(direction) * fade);
      // A spread of 0 turns exactly half a circle each time; 180 allows any direction.
      angle += 180 + jitter(random);
    }
    _offsets.push_back(Vec3{});
  }

  std::function<Vec3()> _getter;
  std::function<void(Vec3)> _setter;
  std::vector<Vec3> _offsets;
  Vec3 _origin;
};

}  // namespace

template <class T>
std::shared_ptr<TweenCore> MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T to,
                                          float duration) {
  return std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
}
// The template body is visible only here, so each value type needs its own line; another type
// would compile against the header but fail to link.
template std::shared_ptr<TweenCore> MakeValueTween<float>(std::function<float()>, std::function<void(float)>, float,
                                                          float);
template std::shared_ptr<TweenCore> MakeValueTween<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template std::shared_ptr<TweenCore> MakeValueTween<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template std::shared_ptr<TweenCore> MakeValueTween<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                                          float);

std::shared_ptr<TweenCore> MakePathTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                         std::vector<Vec3> points, float duration, PathType type, int resolution) {
  // Tweens must be owned by a shared_ptr for shared_from_this to work.
  return std::make_shared<PathTween>(std::move(getter), std::move(setter), std::move(points), duration, type,
                                     resolution);
}

std::shared_ptr<TweenCore> MakeShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                          float duration, const ShakeSettings& settings, std::mt19937& random) {
  // The generator is used only during construction and no reference to it is kept.
  return std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, settings, random);
}

}  // namespace Engine
