#pragma once
// Awaiting a running tween, with a choice of what cancelling the wait does to the tween.
//
//   co_await LoomTwixtExtension::WithKillAndCancel(Tween::AnchorMove(node, to, 0.2f), node->DestroyToken());
//
// The wait ends when the tween is killed, which happens when it completes (unless it is kept
// alive) or when anything kills it; the tween's own kill callback still runs first. The token's
// registration is removed when the wait ends.
#include <cstdint>

#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"
#include "platform/core/Tween.h"

namespace Loom {

// What a cancelled token does to the tween, and whether the wait then ends by cancellation.
// Any other value behaves as Kill.
enum class TweenCancelBehaviour : std::int32_t {
  Kill = 0,                          // killed where it is; the wait ends normally
  KillWithCompleteCallback = 1,      // jumps to its end (completion callbacks run), killed; ends normally
  Complete = 2,                      // completed; the wait ends when the completed tween is killed
  CompleteWithSequenceCallback = 3,  // completed with the callbacks of the tweens of a sequence
  CancelAwait = 4,                   // the tween plays on; the wait is cancelled at once
  KillAndCancelAwait = 5,            // killed where it is; the wait is cancelled
  KillWithCompleteCallbackAndCancelAwait = 6,
  CompleteAndCancelAwait = 7,
  CompleteWithSequenceCallbackAndCancelAwait = 8,
};

class LoomTwixtExtension {
 public:
  // An empty handle throws std::invalid_argument ("tween"); a tween that is no longer active gives
  // a completed task. A cancelled wait ends by Engine::OperationCanceled.
  static Engine::Task<void> ToVesk(const Engine::Tween& tween,
                                   TweenCancelBehaviour behaviour = TweenCancelBehaviour::Kill,
                                   Engine::CancellationToken token = {});
  // ToVesk with KillAndCancelAwait.
  static Engine::Task<void> WithKillAndCancel(const Engine::Tween& tween, Engine::CancellationToken token);
};

}  // namespace Loom
