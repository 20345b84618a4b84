#pragma once
// Delayed calls hosted by a component: after a number of seconds (scaled game time) or frames the
// callback runs, unless the routine was stopped, or its host's node was destroyed or deactivated
// first (checked every frame). A null callback is allowed and does nothing.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/Cancellation.h"
#include "platform/core/Component.h"

namespace Marigold {

// A wait of scaled game time, as a value that can be handed around.
struct WaitForSeconds {
  float seconds = 0;
};

// What DelayedFire makes: a wait and a callback, not started yet.
struct DelayedRoutine {
  std::variant<WaitForSeconds, int> wait;  // seconds, or frames
  std::function<void()> callback;
};

// Controls a started routine; copies refer to the same routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  // Ends the routine without running its callback (nothing once it has run).
  void Stop();
  // Started and neither run, stopped nor ended by its host.
  bool IsRunning() const;

 private:
  friend RoutineHandle StartRoutine(Engine::Component* host, DelayedRoutine routine);
  struct State {
    Engine::CancellationSource stop;
    bool running = false;
  };
  std::shared_ptr<State> _state;
};

// Starts the routine on the host. A frame count of 0 or less runs the callback at once, inside
// the call; a wait of seconds always ends in a later frame.
RoutineHandle StartRoutine(Engine::Component* host, DelayedRoutine routine);

namespace StageExtensions {

inline DelayedRoutine DelayedFire(WaitForSeconds wait, std::function<void()> callback) {
  return {wait, std::move(callback)};
}
inline DelayedRoutine DelayedFire(float seconds, std::function<void()> callback) {
  return {WaitForSeconds{seconds}, std::move(callback)};
}
inline DelayedRoutine DelayedFire(double seconds, std::function<void()> callback) {
  return {WaitForSeconds{static_cast<float>(seconds)}, std::move(callback)};
}
inline DelayedRoutine DelayedFire(int frames, std::function<void()> callback) { return {frames, std::move(callback)}; }

template <class Wait>
RoutineHandle StartDelayed(Engine::Component* host, Wait wait, std::function<void()> callback) {
  return StartRoutine(host, DelayedFire(wait, std::move(callback)));
}

inline bool IsNullOrEmpty(const std::string* text) { return !text || text->empty(); }
inline bool IsNullOrEmpty(const std::string& text) { return text.empty(); }

}  // namespace StageExtensions

}  // namespace Marigold
