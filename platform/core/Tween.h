#pragma once
// Tweens: animated changes of node properties and of any value over time. The runtime advances
// them once per frame, after the task waits and before late update.
//
// Rules every tween follows:
// - A tween starts in the frame it is created (it advances by that frame's delta time), except
//   one created during the tween pass itself (in a tween callback): that one starts next frame.
//   Its start value is read when it starts (after its delay), not when it is created.
// - The ease is OutQuad unless set (shakes: Linear). Euler angles interpolate as plain numbers,
//   so rotating to (0, 0, 360) from zero turns a full circle.
// - A tween belongs to its target node: it dies with it (OnKill runs, OnComplete does not), and
//   TweenManager::KillTarget finds it. A sequence without a target of its own takes the target
//   of the first tween put into it that has one.
// - When a tween completes it is killed (OnComplete, then OnKill), unless SetAutoKill(false).
// - Kill(true) first jumps to the end (OnComplete runs once); Kill(false) stops where it is.
// - Callbacks that throw are logged; the tween goes on.
// - Handles are small values; copies refer to the same tween. A handle to a tween that has
//   ended, or an empty one, is safe: controls do nothing and IsActive() is false.
// - A tween inside a sequence is driven by its sequence: control the sequence instead.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include "platform/core/Alpha.h"
#include "platform/core/Ease.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Task.h"

namespace Engine {

class TweenCore;
class Tween;
class Sequence;

enum class LoopType {
  Restart,      // every loop plays from the start again
  Yoyo,         // every other loop plays backwards
  Incremental,  // every loop continues from where the last one ended (not for sequences)
};

enum class PathType { Linear, CatmullRom };

// The value a tween animates, for queries such as "is this a 3-D vector tween".
using TweenValue = std::variant<std::monostate, float, Vec2, Vec3, Color>;
using TweenCallback = std::function<void()>;

// What Tween and Sequence handles share. Setters return the handle for chaining.
template <class Self>
class BasicTween {
 public:
  // ---- state
  bool IsActive() const;    // not yet killed
  bool IsPlaying() const;   // active, not paused and not complete
  bool IsComplete() const;  // reached its end (stays readable while the tween is kept alive)
  // Seconds played since the delay ended (all loops, or the current loop only).
  float Elapsed(bool includeLoops = true) const;
  // Length without the delay (all loops, infinite for endless loops, or one loop).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  Node* Target() const;
  // The end value (empty for sequences, paths and shakes).
  TweenValue EndValue() const;

  // ---- control
  void Kill(bool complete = false);
  // Jumps to the end and completes. With sequence callbacks, the callbacks and completions of
  // the tweens inside a sequence run as the jump passes them.
  void Complete(bool withSequenceCallbacks = false);
  Self& Pause();
  Self& Play();
  // Plays again from the start (the delay too, unless told otherwise).
  Self& Restart(bool includeDelay = true);

  // ---- settings (before the tween starts, unless said otherwise)
  Self& SetEase(Ease ease);
  Self& SetEase(EaseFunction curve);
  Self& SetDelay(float seconds);
  // loops: 1 plays once, -1 (or any negative) forever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value.
  Self& SetRelative(bool relative = true);
  Self& SetUpdate(bool ignoreTimeScale);
  Self& SetAutoKill(bool autoKill);
  Self& SetTarget(Ref<Node> target);
  // Starts from this value instead of the current one; the property takes it at once.
  Self& From(float value);
  Self& From(Vec2 value);
  Self& From(Vec3 value);
  Self& From(Color value);
  // New end value, at any time: the start value and the elapsed time stay.
  Self& ChangeEndValue(float value);
  Self& ChangeEndValue(Vec2 value);
  Self& ChangeEndValue(Vec3 value);
  Self& ChangeEndValue(Color value);

  // ---- callbacks (one slot each; setting one replaces it)
  Self& OnStart(TweenCallback callback);     // once, when it starts (after the delay)
  Self& OnUpdate(TweenCallback callback);    // every frame in which it moved
  Self& OnComplete(TweenCallback callback);  // when it reaches its end
  Self& OnKill(TweenCallback callback);      // when it dies, for whatever reason
  TweenCallback GetOnStart() const;
  TweenCallback GetOnUpdate() const;
  TweenCallback GetOnComplete() const;
  TweenCallback GetOnKill() const;

  // ---- awaiting
  // Completes when the tween completes. When the tween dies before completing (killed, its
  // target destroyed) or the token is cancelled, the await ends by OperationCanceled; the token
  // only ends the wait, the tween plays on. Awaits resume inside the tween pass.
  Task<void> ToTask(CancellationToken token = {}) const;

  // Internal: the shared state.
  const std::shared_ptr<TweenCore>& Core() const { return _core; }

 protected:
  BasicTween() = default;
  explicit BasicTween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}
  Self& This() { return static_cast<Self&>(*this); }
  std::shared_ptr<TweenCore> _core;
};

class Tween : public BasicTween<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : BasicTween(std::move(core)) {}

  // Node properties. A missing or destroyed node gives an empty handle (and a log line).
  static Tween AnchorMove(Ref<Node> node, Vec2 to, float duration);
  static Tween AnchorMoveX(Ref<Node> node, float to, float duration);
  static Tween AnchorMoveY(Ref<Node> node, float to, float duration);
  static Tween Move(Ref<Node> node, Vec3 to, float duration);  // world position
  static Tween MoveX(Ref<Node> node, float to, float duration);
  static Tween MoveY(Ref<Node> node, float to, float duration);
  static Tween MoveZ(Ref<Node> node, float to, float duration);
  static Tween LocalMove(Ref<Node> node, Vec3 to, float duration);
  static Tween LocalMoveX(Ref<Node> node, float to, float duration);
  static Tween LocalMoveY(Ref<Node> node, float to, float duration);
  static Tween LocalMoveZ(Ref<Node> node, float to, float duration);
  static Tween Scale(Ref<Node> node, Vec3 to, float duration);  // local scale
  static Tween Scale(Ref<Node> node, float to, float duration);
  static Tween LocalRotate(Ref<Node> node, Vec3 eulerDegrees, float duration);

  // Any value through a getter and a setter; with a target, the tween belongs to that node.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                  Ref<Node> target = {});
  static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration,
                  Ref<Node> target = {});
  static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration,
                  Ref<Node> target = {});
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration,
                  Ref<Node> target = {});

  // The alpha of a component that has one (image, text, canvas group). Its target is the
  // component: KillTarget(component) finds the fade, KillTarget(node) does not; it dies with
  // the component's node.
  template <class T>
  requires std::derived_from<T, Component> && std::derived_from<T, IAlphaTarget>
  static Tween Fade(T* component, float to, float duration);

  // Moves through the points, starting from where the node is when the tween starts, at an even
  // speed along the way. Catmull-Rom curves are cut into `resolution` pieces between points.
  static Tween Path(Ref<Node> node, std::vector<Vec3> points, float duration, PathType type = PathType::Linear,
                    int resolution = 10);  // world position
  static Tween LocalPath(Ref<Node> node, std::vector<Vec3> points, float duration, PathType type = PathType::Linear,
                         int resolution = 10);

  // Shakes around the value at the start and ends back on it. `vibrato` is shakes per second,
  // `randomness` (0 to 180 degrees) how far each shake turns from the opposite of the last one;
  // a float strength shakes x and y (position, scale) or z (rotation). Position shakes act on
  // the local position. Random numbers come from the manager's seeded generator.
  static Tween ShakePosition(Ref<Node> node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);
  static Tween ShakePosition(Ref<Node> node, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(Ref<Node> node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);
  static Tween ShakeRotation(Ref<Node> node, float duration, float strength = 90, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Ref<Node> node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
  static Tween ShakeScale(Ref<Node> node, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);

  // Kills every tween whose target is this node (or component); returns how many.
  static int KillTarget(const Node* target, bool complete = false);
  static int KillTarget(const Component* target, bool complete = false);

 private:
  static Tween FadeAlpha(Ref<Component> component, IAlphaTarget* alpha, float to, float duration);
};

// Tweens and callbacks laid out on one timeline. Build it before it starts playing (it locks
// then); a tween put into a sequence must not have started. The timeline plays linearly (the
// ease of a sequence is ignored); callbacks fire as the playhead passes them going forward.
class Sequence : public BasicTween<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<TweenCore> core) : BasicTween(std::move(core)) {}
  static Sequence Create();

  Sequence& Append(const Tween& tween);  // at the end
  Sequence& Join(const Tween& tween);    // with the last thing appended, joined or inserted
  Sequence& Insert(float time, const Tween& tween);
  Sequence& Prepend(const Tween& tween);  // at the start, pushing the rest back
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float time, TweenCallback callback);

  operator Tween() const { return Tween(_core); }
};

// Owns every running tween; the runtime advances it once per frame and clears it at shutdown.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Update(float deltaTime, float unscaledDeltaTime);
  // Kills every tween (OnKill runs, awaits end by cancellation).
  void Clear();
  // Kills every tween whose target is this node or component; returns how many.
  int KillTarget(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  // Tweens alive (not counting those inside sequences).
  std::size_t ActiveCount() const;
  void SetRandomSeed(std::uint32_t seed) { _random.seed(seed); }

  // Internal.
  void Add(std::shared_ptr<TweenCore> tween);
  std::mt19937& Random() { return _random; }

 private:
  std::vector<std::shared_ptr<TweenCore>> Alive() const;

  std::vector<std::shared_ptr<TweenCore>> _active;
  std::vector<std::shared_ptr<TweenCore>> _incoming;  // start with the next pass
  bool _updating = false;
  std::mt19937 _random{0x7e3a11u};
};

template <class T>
requires std::derived_from<T, Component> && std::derived_from<T, IAlphaTarget> Tween Tween::Fade(T* component, float to,
                                                                                                 float duration) {
  return FadeAlpha(Ref<Component>(static_cast<Component*>(component)), component, to, duration);
}

extern template class BasicTween<Tween>;
extern template class BasicTween<Sequence>;

}  // namespace Engine
