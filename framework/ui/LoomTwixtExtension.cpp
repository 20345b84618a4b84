/*
 * Turns a tween's kill callback into the end of a task. ToVesk allocates one shared Wait, held by
 * both the kill callback and the token's reaction; whichever ends the task first wins, as both use
 * the Try setters. The token acts through React, which mostly controls the tween and leaves the
 * ending of the task to the kill callback.
 */
#include "framework/ui/LoomTwixtExtension.h"

#include <memory>
#include <stdexcept>

namespace Loom {
namespace {

using Engine::Tween;
using Engine::TweenCore;

struct Wait {
  Engine::CompletionSource<void> source;
  bool cancelled = false;
  Engine::CancellationRegistration registration;
};

Engine::Task<void> Completed() { co_return; }

// Relies on the enum's order: values 4 to 8 are the ones that cancel the wait, so 5 gives true and
// 3 gives false.
bool CancelsAwait(TweenCancelBehaviour behaviour) {
  auto value = static_cast<int>(behaviour);
  return value >= static_cast<int>(TweenCancelBehaviour::CancelAwait) &&
         value <= static_cast<int>(TweenCancelBehaviour::CompleteWithSequenceCallbackAndCancelAwait);
}

// The token's reaction. A tween that has died meanwhile ignores every control.
void React(TweenCancelBehaviour behaviour, Wait& wait, Tween tween) {
  // Set before the tween is controlled, since a kill can run the kill callback, which reads this
  // flag to choose the ending.
  if (CancelsAwait(behaviour)) wait.cancelled = true;
  switch (behaviour) {
    case TweenCancelBehaviour::KillWithCompleteCallback:
    case TweenCancelBehaviour::KillWithCompleteCallbackAndCancelAwait: tween.Kill(true); break;
    case TweenCancelBehaviour::Complete:
    case TweenCancelBehaviour::CompleteAndCancelAwait: tween.Complete(false); break;
    case TweenCancelBehaviour::CompleteWithSequenceCallback:
    case TweenCancelBehaviour::CompleteWithSequenceCallbackAndCancelAwait: tween.Complete(true); break;
    case TweenCancelBehaviour::CancelAwait: wait.source.TrySetCanceled(); break;
    default: tween.Kill(false); break;
  }
}

}  // namespace

Engine::Task<void> LoomTwixtExtension::ToVesk(const Tween& tween, TweenCancelBehaviour behaviour,
                                              Engine::CancellationToken token) {
  if (!tween.Core()) throw std::invalid_argument("tween");
  if (!tween.IsActive()) return Completed();

  auto wait = std::make_shared<Wait>();
  // Weak, so that the token's registration does not keep the tween alive.
  std::weak_ptr<TweenCore> weak = tween.Core();
  Tween handle = tween;
  handle.OnKill([wait, previous = tween.GetOnKill()] {
    if (previous) previous();
    wait->registration.Dispose();
    if (wait->cancelled)
      wait->source.TrySetCanceled();
    else
      wait->source.TrySetResult();
  });
  if (token.CanBeCanceled()) {
    auto registration = token.Register([wait, weak, behaviour] { React(behaviour, *wait, Tween(weak.lock())); });
    // A token cancelled already has reacted inside Register; a wait that ended there keeps nothing.
    if (!wait->source.IsCompleted()) wait->registration = std::move(registration);
  }
  return wait->source.GetTask();
}

Engine::Task<void> LoomTwixtExtension::WithKillAndCancel(const Tween& tween, Engine::CancellationToken token) {
  return ToVesk(tween, TweenCancelBehaviour::KillAndCancelAwait, std::move(token));
}

}  // namespace Loom
