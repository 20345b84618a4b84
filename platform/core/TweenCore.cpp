/*
 * Moves one tween's playhead along its delay and loops, and settles how the tween ends. Tick and
 * the public controls go through Run, which marks the tween busy, moves it by GotoNow, then lets
 * Settle apply controls that callbacks queued and finish a completed tween. GotoNow runs Startup
 * once, then Render and the callbacks at each move. KillNow ends the tween at once, but what it
 * holds is released only when no call on it is still running. After Nest, Tick and most controls
 * are refused, and Goto moves the tween.
 */
#include "platform/core/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace Engine {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Controls that callbacks may queue one after the other before the rest is dropped.
constexpr int kMaxQueuedControls = 8;

// NaN, infinity and negatives become 0, so _delay and _duration stay finite and the loop
// arithmetic can divide by any duration above 0.
double SafeSeconds(float seconds, const char* what) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  LogWarning(std::string("a tween was given a bad ") + what + "; 0 is used");
  return 0;
}

Task<void> CompletedTask() { co_return; }

}  // namespace

Task<void> TweenCore::Canceled() {
  throw OperationCanceled();
  // Never reached, but it makes this a coroutine, so the exception goes to the task's promise
  // instead of out of the call.
  co_return;
}

// Marks the tween as inside Goto or a control; what it holds is dropped once it is dead and idle.
class TweenCore::BusyScope {
 public:
  explicit BusyScope(TweenCore& core) : _core(core) { ++_core._busy; }
  ~BusyScope() {
    // Scopes nest, so only the outermost one releases. A callback that kills its own tween thus
    // doesn't destroy functions still on the call stack.
    if (--_core._busy == 0 && _core._killed) _core.Release();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TweenCore& _core;
};

TweenCore::TweenCore(float duration) : _duration(SafeSeconds(duration, "duration")) {}
TweenCore::~TweenCore() = default;

// ---- state -------------------------------------------------------------------------------------

double TweenCore::FullDuration() const { return _loops < 0 ? kInfinity : _delay + _duration * _loops; }

float TweenCore::Elapsed(bool includeLoops) const {
  if (includeLoops) return static_cast<float>(std::max(0.0, _position - _delay));
  return static_cast<float>(LoopAt(_position).second);
}

float TweenCore::Duration(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(_duration);
  return _loops < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(_duration * _loops);
}

int TweenCore::CompletedLoops() const {
  if (!_startupDone) return 0;
  if (_duration <= 0) return _complete ? std::max(_loops, 1) : 0;
  // Rounds down, unlike LoopAt: with delay 1, duration 2 and position 5, two loops are done, while
  // LoopAt still reports the end of loop 1.
  int done = static_cast<int>(std::floor(std::max(0.0, _position - _delay) / _duration));
  return _loops < 0 ? done : std::min(done, _loops);
}

// The loop and the time into it. A time on the boundary of two loops belongs to the loop that
// ends there, so the end of a loop is shown before the next one starts.
std::pair<int, double> TweenCore::LoopAt(double time) const {
  double active = time - _delay;
  if (active <= 0) return {0, 0.0};
  if (_duration <= 0) return {_loops < 0 ? 0 : _loops - 1, 0.0};
  // With delay 1 and duration 2, time 5 gives active 4 and index 1, local 2 (the end of loop 1);
  // time 5.5 gives index 2, local 0.5.
  double index = std::ceil(active / _duration) - 1;
  // Rounding in the division could otherwise yield a loop past the last one at the very end.
  if (_loops >= 0) index = std::min(index, static_cast<double>(_loops - 1));
  return {static_cast<int>(index), active - index * _duration};
}

float TweenCore::EasedProgress(int loop, double local) const {
  // A zero duration counts as finished, so such a tween goes straight to its end value.
  double p = _duration > 0 ? std::clamp(local / _duration, 0.0, 1.0) : 1.0;
  // Mirrored before easing, so the way back retraces the same curve: a quarter into an odd loop is
  // eased as 0.75.
  if (_loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
  auto t = static_cast<float>(p);
  if (!_curve) return EaseValue(_ease, t);
  if (t <= 0 || t >= 1) return t;  // exact ends
  return _curve(t);
}

// ---- settings ----------------------------------------------------------------------------------

bool TweenCore::Controllable(const char* what) const {
  // A dead tween refuses silently, a nested one with a log line. Setters that test only _killed,
  // such as SetEase, still work inside a sequence.
  if (_killed) return false;
  if (_nested) {
    LogWarning(std::string("a tween inside a sequence is driven by its sequence: ") + what + " ignored");
    return false;
  }
  return true;
}

void TweenCore::SetEase(Ease ease) {
  if (_killed) return;
  _ease = ease;
  // EasedProgress prefers a curve over _ease, so an old curve would hide the new ease.
  _curve = nullptr;
}

void TweenCore::SetEase(EaseFunction curve) {
  if (!_killed) _curve = std::move(curve);
}

void TweenCore::SetDelay(float seconds) {
  if (Controllable("SetDelay")) _delay = SafeSeconds(seconds, "delay");
}

void TweenCore::SetLoops(int loops, LoopType type) {
  if (!Controllable("SetLoops")) return;
  // Leaves -1 or at least 1, never 0; LoopAt relies on this when it takes _loops - 1 as the last
  // loop.
  _loops = loops < 0 ? -1 : std::max(loops, 1);
  _loopType = type;
}

void TweenCore::SetRelative(bool relative) {
  if (!_killed && !_startupDone) _relative = relative;
}

void TweenCore::SetUpdate(bool ignoreTimeScale) {
  if (Controllable("SetUpdate")) _ignoreTimeScale = ignoreTimeScale;
}

void TweenCore::SetAutoKill(bool autoKill) {
  if (!_killed) _autoKill = autoKill;
}

void TweenCore::SetTarget(Ref<Node> node, const void* id) {
  if (_killed) return;
  // Drops the old node's registration first, or that node's death would still kill the tween.
  _targetDeath.Dispose();
  Node* target = node.Get();
  _target = std::move(node);
  _targetId = target ? id : nullptr;
  if (!target || _nested) return;
  // Weak, so the registration doesn't keep the tween alive. The tween must already be owned by a
  // shared_ptr here, or the pointer is empty and the node's death does nothing.
  std::weak_ptr<TweenCore> weak = weak_from_this();
  _targetDeath = target->DestroyToken().Register([weak] {
    if (auto core = weak.lock()) core->KillNow();
  });
}

void TweenCore::From(const TweenValue&) { LogWarning("From: this tween has no single value to start from"); }
void TweenCore::ChangeEndValue(const TweenValue&) { LogWarning("ChangeEndValue: this tween has no single end value"); }

// ---- control -----------------------------------------------------------------------------------

template <class F>
void TweenCore::Run(F&& control) {
  auto keep = shared_from_this();  // a callback may drop the last handle
  try {
    {
      BusyScope busy(*this);
      control();
    }
    Settle();
  } catch (const std::exception& e) {
    // Fire already catches what callbacks throw, so this handles the rest, such as an exception
    // from a custom ease curve.
    LogError(std::string("a tween failed and was killed: ") + e.what());
    KillNow();
  } catch (...) {
    LogError("a tween failed and was killed");
    KillNow();
  }
}

void TweenCore::Settle() {
  // Queued controls run before the completion check. When OnComplete calls Restart, RestartNow
  // clears _complete, and the tween plays again instead of being auto-killed. The limit stops
  // callbacks that queue a new control each time.
  for (int i = 0; i < kMaxQueuedControls && !_killed && _pending != Pending::None; ++i) {
    Pending pending = std::exchange(_pending, Pending::None);
    BusyScope busy(*this);
    RunPending(pending);
  }
  _pending = Pending::None;
  if (_killed || !_complete) return;
  if (_autoKill) {
    KillNow();
  } else {
    ResolveWaiters(true);
  }
}

void TweenCore::RunPending(Pending pending) {
  switch (pending) {
    case Pending::None: break;
    case Pending::Complete: CompleteNow(false); break;
    case Pending::CompleteWithSequenceCallbacks: CompleteNow(true); break;
    case Pending::CompleteAndKill:
      CompleteNow(false);
      KillNow();
      break;
    case Pending::Restart: RestartNow(true); break;
    case Pending::RestartSkipDelay: RestartNow(false); break;
  }
}

void TweenCore::Queue(Pending pending) {
  // The last control queued wins, except that nothing replaces a completing kill.
  if (_pending != Pending::CompleteAndKill) _pending = pending;
}

void TweenCore::Tick(double deltaTime) {
  // Written as a negated test so that NaN is refused too. A frame with no time passed moves
  // nothing and fires no OnUpdate.
  if (_killed || _nested || !_playing || _complete || !(deltaTime > 0)) return;
  Run([&] { GotoNow(_position + deltaTime, TweenStep{}); });
}

void TweenCore::Kill(bool complete) {
  if (!Controllable("Kill")) return;
  if (IsBusy()) {
    if (complete) {
      Queue(Pending::CompleteAndKill);
    } else {
      // A plain kill can happen in the middle of a move, as GotoNow checks _killed after each
      // callout. Completing would re-enter GotoNow, so it is queued.
      KillNow();
    }
    return;
  }
  Run([&] {
    if (complete) CompleteNow(false);
    // Also drops a Restart queued by OnComplete, because Settle runs nothing on a dead tween.
    KillNow();
  });
}

void TweenCore::Complete(bool withSequenceCallbacks) {
  if (!Controllable("Complete") || _complete) return;
  if (IsBusy()) {
    Queue(withSequenceCallbacks ? Pending::CompleteWithSequenceCallbacks : Pending::Complete);
    return;
  }
  Run([&] { CompleteNow(withSequenceCallbacks); });
}

void TweenCore::Pause() {
  if (Controllable("Pause")) _playing = false;
}

void TweenCore::Play() {
  if (Controllable("Play")) _playing = true;
}

void TweenCore::Restart(bool includeDelay) {
  if (!Controllable("Restart")) return;
  if (IsBusy()) {
    Queue(includeDelay ? Pending::Restart : Pending::RestartSkipDelay);
    return;
  }
  Run([&] { RestartNow(includeDelay); });
}

void TweenCore::CompleteNow(bool withSequenceCallbacks) {
  if (_killed || _complete) return;
  // allowStart lets a tween still in its delay start now, so its start value is read and OnStart
  // runs before the end is applied.
  TweenStep step{.allowStart = true, .callbacks = true, .nestedCallbacks = withSequenceCallbacks};
  if (_loops >= 0) {
    GotoNow(FullDuration(), step);
    return;
  }
  // Endless loops: the end of the current (forward) loop.
  int loop = LoopAt(_position).first;
  // A backward loop ends at the start value, so go one loop further: with duration 1, no delay and
  // position 1.5, loop 1 becomes 2 and the playhead goes to 3.
  if (_loopType == LoopType::Yoyo && loop % 2 == 1) ++loop;
  GotoNow(_delay + _duration * (loop + 1), step);
  if (_killed) return;
  // The full length is infinite here, so GotoNow never sees the end and completion is marked by
  // hand.
  _complete = _reachedEnd = true;
  Fire(_callbacks.complete, "OnComplete");
}

void TweenCore::RestartNow(bool includeDelay) {
  _playing = true;
  // If the tween has started, this renders the start value without callbacks. _startupDone stays
  // set, so the start value isn't read again and OnStart doesn't repeat.
  GotoNow(includeDelay ? 0 : _delay, TweenStep{false, false, false});
  // With zero duration the restart position can already be the end, and a tween left complete
  // would be skipped by Tick.
  _complete = false;
}

// ---- moving the playhead -----------------------------------------------------------------------

void TweenCore::Goto(double time, const TweenStep& step) {
  // Unlike Run, this neither settles nor catches: exceptions go to the caller.
  BusyScope busy(*this);
  GotoNow(time, step);
}

void TweenCore::GotoNow(double time, const TweenStep& step) {
  if (_killed) return;
  const double full = FullDuration();
  time = std::clamp(time, 0.0, full);
  if (!_startupDone) {
    // Starting needs time past the delay, but a zero-length tween ends exactly there: with delay 1
    // and duration 0, only the second test lets it start at 1.
    bool reached = time > _delay || time >= full;
    if (!step.allowStart || !reached) {
      _position = time;
      return;
    }
    _startupDone = true;
    Startup();
    if (step.callbacks) Fire(_callbacks.start, "OnStart");
    if (_killed) return;
  }
  // Read before _position changes, so Render gets both ends of the move.
  auto [prevLoop, prevLocal] = LoopAt(_position);
  auto [loop, local] = LoopAt(time);
  _position = time;
  Render(prevLoop, prevLocal, loop, local, step);
  if (_killed) return;
  if (step.callbacks) Fire(_callbacks.update, "OnUpdate");
  if (_killed) return;
  // Moving back from the end reopens the tween, so OnComplete can fire again; staying at the end
  // does not repeat it.
  if (time < full) {
    _complete = false;
    return;
  }
  if (_complete) return;
  _complete = _reachedEnd = true;
  if (step.callbacks) Fire(_callbacks.complete, "OnComplete");
  // A nested tween isn't settled by Tick, so its awaits end here. Others wait for Settle, where a
  // queued Restart can still undo the completion.
  if (_nested && !_killed) ResolveWaiters(true);
}

// ---- ending ------------------------------------------------------------------------------------

void TweenCore::KillNow() {
  if (_killed) return;
  // Set before any callout, so a kill from within OnKilled or OnKill returns at once and OnKill
  // runs only once.
  _killed = true;
  _playing = false;
  _targetDeath.Dispose();
  OnKilled();
  TweenCallback onKill = std::move(_callbacks.kill);
  _callbacks = {};
  Fire(onKill, "OnKill");
  ResolveWaiters(_reachedEnd);
  if (!IsBusy()) Release();
}

void TweenCore::ResolveWaiters(bool completed) {
  // Taken out first, because resumed code may call Wait on this tween and change the list during
  // the loop.
  auto waiters = std::move(_waiters);
  _waiters.clear();
  for (auto& waiter : waiters) {
    waiter->registration.Dispose();
    if (completed) {
      waiter->source.TrySetResult();
    } else {
      waiter->source.TrySetCanceled();
    }
  }
}

Task<void> TweenCore::Wait(CancellationToken token) {
  if (_complete || (_killed && _reachedEnd)) return CompletedTask();
  if (_killed || token.IsCancellationRequested()) return Canceled();
  auto waiter = std::make_shared<Waiter>();
  Task<void> task = waiter->source.GetTask();
  _waiters.push_back(waiter);
  if (token.CanBeCanceled()) {
    std::weak_ptr<TweenCore> weakCore = weak_from_this();
    // The waiter owns the registration, so a strong pointer in its callback would form a cycle.
    std::weak_ptr<Waiter> weakWaiter = waiter;
    waiter->registration = token.Register([weakCore, weakWaiter] {
      auto w = weakWaiter.lock();
      if (!w) return;
      // Removed before cancelling, so a later ResolveWaiters doesn't handle this waiter again.
      if (auto core = weakCore.lock()) std::erase(core->_waiters, w);
      w->source.TrySetCanceled();
    });
  }
  return task;
}

bool TweenCore::Nest(const TweenCore& sequence) {
  const char* problem = nullptr;
  if (this == &sequence) {
    problem = "a sequence can't hold itself";
  } else if (_killed) {
    problem = "the tween is dead";
  } else if (_nested) {
    problem = "the tween is already in a sequence";
  } else if (HasStarted()) {
    problem = "the tween has already started";
  }
  if (problem) {
    LogWarning(std::string("a tween was not added to a sequence: ") + problem);
    return false;
  }
  _nested = true;
  _targetDeath.Dispose();  // the sequence decides when its tweens die
  if (_loops < 0) {
    LogWarning("a tween with endless loops plays one loop inside a sequence");
    // An endless tween would have no finite length to place on the timeline.
    _loops = 1;
  }
  return true;
}

void TweenCore::Fire(const TweenCallback& callback, const char* what) {
  if (!callback) return;
  TweenCallback call = callback;  // the callback may replace itself
  try {
    call();
  } catch (const std::exception& e) {
    LogError(std::string("a tween's ") + what + " callback threw: " + e.what());
  } catch (...) {
    LogError(std::string("a tween's ") + what + " callback threw");
  }
}

}  // namespace Engine
