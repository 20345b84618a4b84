/*
 * Runs delayed callbacks as coroutines tied to a host component. StartRoutine creates the shared
 * state and a token linked to both Stop and the node's destruction; Run then waits and calls back
 * only if nothing ended it first. Handle and coroutine share the state, so dropping the handle
 * does not stop the routine.
 */
#include "game/data/StageExtensions.h"

#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "platform/core/Task.h"

namespace Marigold {

namespace {

bool HostAlive(const Engine::Ref<Engine::Component>& host) {
  Engine::Component* component = host.Get();
  return component && component->GetNode() && component->GetNode()->ActiveInHierarchy();
}

double Now() { return Engine::Runtime::Current() ? Engine::Runtime::Current()->Time() : 0.0; }

Engine::Task<void> Run(Engine::Ref<Engine::Component> host, DelayedRoutine routine, Engine::CancellationToken stop,
                       std::shared_ptr<bool> running) {
  try {
    if (const int* frames = std::get_if<int>(&routine.wait)) {
      for (int remaining = *frames; remaining > 0; --remaining) {
        co_await Engine::NextFrame(stop);
        if (!HostAlive(host)) throw Engine::OperationCanceled();
      }
    } else {
      const double until = Now() + std::get<WaitForSeconds>(routine.wait).seconds;
      // One frame passes before the first time check, so even a wait of 0 seconds ends in a later
      // frame.
      co_await Engine::NextFrame(stop);
      auto due = Engine::WaitUntil([&host, until] { return !HostAlive(host) || Now() >= until; }, stop);
      co_await due;
      // The wait also ends when the host dies, so the cause is checked before the callback may
      // run.
      if (!HostAlive(host)) throw Engine::OperationCanceled();
    }
  } catch (const Engine::OperationCanceled&) {
    *running = false;
    co_return;
  }
  *running = false;
  // The flag is cleared first, so the callback already sees IsRunning as false.
  if (routine.callback) routine.callback();
}

}  // namespace

void RoutineHandle::Stop() {
  if (_state) _state->stop.Cancel();
}

// The cancellation check makes this false right after Stop, even before the coroutine clears the
// flag.
bool RoutineHandle::IsRunning() const { return _state && _state->running && !_state->stop.IsCancellationRequested(); }

RoutineHandle StartRoutine(Engine::Component* host, DelayedRoutine routine) {
  RoutineHandle handle;
  if (const int* frames = std::get_if<int>(&routine.wait); frames && *frames <= 0) {
    if (routine.callback) routine.callback();
    return handle;
  }
  if (!host || !host->GetNode() || !host->GetNode()->ActiveInHierarchy())
    return handle;  // an inactive host runs nothing
  handle._state = std::make_shared<RoutineHandle::State>();
  handle._state->running = true;
  auto linked =
      Engine::CancellationSource::CreateLinked({handle._state->stop.Token(), host->GetNode()->DestroyToken()});
  // An aliasing pointer: it points at the flag but keeps the whole State alive.
  auto running = std::shared_ptr<bool>(handle._state, &handle._state->running);
  auto task = Run(Engine::Ref<Engine::Component>(host), std::move(routine), linked->Token(), running);
  task.OnCompleted([linked] {});  // keeps the linked source alive while the routine runs
  task.Forget();
  return handle;
}

}  // namespace Marigold
