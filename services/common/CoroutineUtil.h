#pragma once
// The process-wide component on which the outside-service layer runs its frame-stepped routines
// and delayed calls. Routines end with the component (their token is cancelled). Delays run on
// the game's scaled clock, as the engine's routines do.
//
//   CoroutineUtil::Instance()->StartDelayed(Marigold::WaitForSeconds{10}, [] { ... });
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "framework/core/Singleton.h"
#include "game/data/StageExtensions.h"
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

  // The callback once, after the wait, that many seconds of game time, or that many frames (0: at
  // once); the delayed calls of the game's components, hosted here.
  Marigold::RoutineHandle StartDelayed(Marigold::WaitForSeconds wait, std::function<void()> callback) {
    return Marigold::StageExtensions::StartDelayed(this, wait, std::move(callback));
  }
  Marigold::RoutineHandle StartDelayed(double seconds, std::function<void()> callback) {
    return Marigold::StageExtensions::StartDelayed(this, seconds, std::move(callback));
  }
  Marigold::RoutineHandle StartDelayed(int framesOfDelay, std::function<void()> callback) {
    return Marigold::StageExtensions::StartDelayed(this, framesOfDelay, std::move(callback));
  }
  void Stop(Marigold::RoutineHandle handle) { handle.Stop(); }

  void OnDestroy() override { *_alive = false; }

 private:
  Handle _lastHandle = 0;
  std::map<Handle, std::shared_ptr<Engine::CancellationSource>> _running;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Third
