#pragma once
// Timers on the frame loop: waits run on the scaled clock (a time scale of 0 halts them) and
// callbacks run in the update phase. A cancelled token ends a timer silently (no callback, no
// completion); a callback that throws ends its timer and is reported as an unobserved task error.
#include <functional>

#include "platform/core/Cancellation.h"

namespace Loom::Utility::Timer {

using Callback = std::function<void()>;

// `callback` once, `milliseconds` from now.
void SetTimeout(int milliseconds, Callback callback, Engine::CancellationToken token = {});
// `callback` after every interval (never at once); after `loopTimes` calls, `complete`, and the
// timer ends. -1 repeats until cancelled; any other value below 1 gives one call.
void SetInterval(int milliseconds, Callback callback, Callback complete = {}, Engine::CancellationToken token = {},
                 int loopTimes = -1);
// `callback` after every interval until `totalMilliseconds` have passed: the first call after
// that is the last, followed by `complete`.
void SetIntervalTime(int milliseconds, Callback callback, int totalMilliseconds, Callback complete = {},
                     Engine::CancellationToken token = {});
// `callback` once, `frame` frames from now.
void DelayFrame(int frame, Callback callback, Engine::CancellationToken token = {});

}  // namespace Loom::Utility::Timer
