#pragma once
// The state behind Tween and Sequence handles (internal to the tween module).
//
// Time model: a tween's position runs from 0 to its full duration (delay, then every loop). Any
// change of position goes through Goto, which starts the tween when it first passes its delay,
// renders the value and fires the callbacks. Controls called while the tween is inside Goto (from
// one of its own callbacks) that would move it again are queued and run once Goto has returned.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Tween.h"

namespace Engine {

// How one move of the playhead treats the tweens it passes.
struct TweenStep {
  bool allowStart = true;       // may start tweens that have not started
  bool callbacks = true;        // this tween's own callbacks
  bool nestedCallbacks = true;  // callbacks of the tweens inside a sequence, and its own callbacks
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  explicit TweenCore(float duration);
  virtual ~TweenCore();
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // ---- state
  bool IsActive() const { return !_killed; }
  bool IsPlaying() const { return !_killed && _playing && !_complete; }
  bool IsComplete() const { return _complete; }
  bool IsNested() const { return _nested; }
  bool HasStarted() const { return _startupDone || _position > 0; }
  bool StartupDone() const { return _startupDone; }
  double Position() const { return _position; }
  bool IgnoresTimeScale() const { return _ignoreTimeScale; }
  double FullDuration() const;
  float Elapsed(bool includeLoops) const;
  float Duration(bool includeLoops) const;
  int CompletedLoops() const;
  Node* Target() const { return _target.Get(); }
  const void* TargetId() const { return _targetId; }
  virtual TweenValue EndValue() const { return {}; }

  // ---- settings
  void SetEase(Ease ease);
  void SetEase(EaseFunction curve);
  void SetDelay(float seconds);
  void SetLoops(int loops, LoopType type);
  void SetRelative(bool relative);
  void SetUpdate(bool ignoreTimeScale);
  void SetAutoKill(bool autoKill);
  // `id` is what KillTarget matches (the node itself unless a component is the target).
  void SetTarget(Ref<Node> node, const void* id);
  virtual void From(const TweenValue& value);
  virtual void ChangeEndValue(const TweenValue& value);

  struct Callbacks {
    TweenCallback start, update, complete, kill;
  };
  // Null once the tween is dead (setting a callback then does nothing).
  Callbacks* EditCallbacks() { return _killed ? nullptr : &_callbacks; }
  const Callbacks& GetCallbacks() const { return _callbacks; }

  // ---- control (tweens that are not inside a sequence)
  void Tick(double deltaTime);
  void Kill(bool complete);
  void Complete(bool withSequenceCallbacks);
  void Pause();
  void Play();
  void Restart(bool includeDelay);
  Task<void> Wait(CancellationToken token);
  // An await that ends by OperationCanceled at once.
  static Task<void> Canceled();

  // ---- for sequences
  // Moves the playhead to `time` (delay included).
  void Goto(double time, const TweenStep& step);
  // Hands the tween to a sequence; false (with a log line) when it cannot be nested.
  bool Nest(const TweenCore& sequence);
  // Dies now: OnKill, awaits end, nothing is rendered.
  void KillNow();

 protected:
  // Reads the start values (once, when the tween starts).
  virtual void Startup() {}
  // Shows the tween at `local` seconds into loop `loop`, coming from (prevLoop, prevLocal).
  virtual void Render(int prevLoop, double prevLocal, int loop, double local, const TweenStep& step) = 0;
  virtual void OnKilled() {}
  // Drops what the tween holds (getters, setters, nested tweens) once it is dead and idle.
  virtual void Release() {}
  // The eased progress of a loop; backwards on the odd loops of a yoyo.
  float EasedProgress(int loop, double local) const;
  void Fire(const TweenCallback& callback, const char* what);
  bool IsBusy() const { return _busy > 0; }

  double _duration;  // one loop
  double _delay = 0;
  int _loops = 1;  // -1: forever
  LoopType _loopType = LoopType::Restart;
  double _position = 0;
  bool _relative = false;
  bool _startupDone = false;
  bool _killed = false;

 private:
  enum class Pending { None, Complete, CompleteWithSequenceCallbacks, CompleteAndKill, Restart, RestartSkipDelay };
  struct Waiter {
    CompletionSource<void> source;
    CancellationRegistration registration;
  };
  class BusyScope;

  std::pair<int, double> LoopAt(double time) const;
  void GotoNow(double time, const TweenStep& step);
  void CompleteNow(bool withSequenceCallbacks);
  void RestartNow(bool includeDelay);
  // Runs a control from outside the tween's own callbacks, then what it queued, then auto-kill.
  template <class F>
  void Run(F&& control);
  void Settle();
  void RunPending(Pending pending);
  void Queue(Pending pending);
  void ResolveWaiters(bool completed);
  bool Controllable(const char* what) const;

  Ease _ease = kDefaultEase;
  EaseFunction _curve;
  bool _playing = true;
  bool _complete = false;
  bool _reachedEnd = false;  // completed at least once
  bool _nested = false;
  bool _autoKill = true;
  bool _ignoreTimeScale = false;
  int _busy = 0;
  Pending _pending = Pending::None;
  Ref<Node> _target;
  const void* _targetId = nullptr;
  CancellationRegistration _targetDeath;
  Callbacks _callbacks;
  std::vector<std::shared_ptr<Waiter>> _waiters;
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() : TweenCore(0) {}

  void Append(const std::shared_ptr<TweenCore>& tween);
  void Join(const std::shared_ptr<TweenCore>& tween);
  void Insert(double time, const std::shared_ptr<TweenCore>& tween);
  void Prepend(const std::shared_ptr<TweenCore>& tween);
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);
  void AppendCallback(TweenCallback callback);
  void InsertCallback(double time, TweenCallback callback);

 protected:
  void Render(int prevLoop, double prevLocal, int loop, double local, const TweenStep& step) override;
  void OnKilled() override;
  void Release() override;

 private:
  struct Entry {
    double start = 0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    TweenCallback callback;
    bool fired = false;
  };

  bool Editable(const char* what) const;
  bool Adopt(const std::shared_ptr<TweenCore>& tween);
  void Place(double start, std::shared_ptr<TweenCore> tween, TweenCallback callback, bool atFront = false);
  void Shift(double seconds);
  // Moves the playhead within one loop, forwards or backwards.
  void MoveTo(double from, double to, const TweenStep& step);

  std::vector<Entry> _entries;  // by start time, in the order they were added
  double _lastStart = 0;
};

// Tweens of one value through a getter and a setter.
template <class T>
std::shared_ptr<TweenCore> MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T to,
                                          float duration);
std::shared_ptr<TweenCore> MakePathTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                         std::vector<Vec3> points, float duration, PathType type, int resolution);
struct ShakeSettings {
  Vec3 strength;
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
};
std::shared_ptr<TweenCore> MakeShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                          float duration, const ShakeSettings& settings, std::mt19937& random);

}  // namespace Engine
