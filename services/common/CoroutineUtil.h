#pragma once
// The process-wide component on which the outside-service layer runs its frame-stepped routines
// and delayed calls. Routines end with the component (their token is cancelled). Delays run on
// the game's scaled clock, as the engine's routines do.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "framework/core/Singleton.h"
#include "platform/core/Task.h"

namespace Third {

class CoroutineUtil : public Loom::ActorSingleton<CoroutineUtil> {
 public:
  using Handle = std::uint64_t;
  using Routine = std::function<Engine::Task<void>(Engine::CancellationToken)>;

  // Starts the routine at once; it runs until it ends, Stop(handle) or the component's end.
  Handle Begin(Routine routine) {
    auto source = Engine::CancellationSource::CreateLinked({Owner().DestroyToken()});
    Handle handle = ++_lastHandle;
    _running[handle] = source;
    auto task = routine(source->Token());
    task.OnCompleted([this, handle, alive = _alive] {
      if (*alive) _running.erase(handle);
    });
    task.Forget();
    return handle;
  }

  void Stop(Handle handle) {
    auto it = _running.find(handle);
    if (it == _running.end()) return;
    auto source = it->second;
    _running.erase(it);
    source->Cancel();
  }

  // The callback once, after that many seconds of game time.
  Handle StartDelayed(double seconds, std::function<void()> callback) {
    return Begin([seconds, callback = std::move(callback)](Engine::CancellationToken token) {
      return AfterSeconds(seconds, callback, std::move(token));
    });
  }
  // The callback once, after that many frames (0: at once).
  Handle StartDelayed(int framesOfDelay, std::function<void()> callback) {
    if (framesOfDelay <= 0) {
      if (callback) callback();
      return 0;
    }
    return Begin([framesOfDelay, callback = std::move(callback)](Engine::CancellationToken token) {
      return AfterFrames(framesOfDelay, callback, std::move(token));
    });
  }

  void OnDestroy() override { *_alive = false; }

 private:
  // Coroutines take their arguments by value: a lambda's captures would not outlive its call.
  static Engine::Task<void> AfterSeconds(double seconds, std::function<void()> callback, Engine::CancellationToken token) {
    co_await Engine::Delay(seconds, false, token);
    if (callback) callback();
  }
  static Engine::Task<void> AfterFrames(int frames, std::function<void()> callback, Engine::CancellationToken token) {
    co_await Engine::DelayFrames(frames, token);
    if (callback) callback();
  }

  Handle _lastHandle = 0;
  std::map<Handle, std::shared_ptr<Engine::CancellationSource>> _running;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Third
