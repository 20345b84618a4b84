/*
 * Each public function starts a coroutine that waits on the engine's delay and then runs the
 * callback. The coroutine is detached with Forget, so the caller gets no handle and stops a timer
 * through its token. The coroutine parameters own the callbacks, which therefore outlive the
 * starting call. SetIntervalTime runs two such coroutines that share one flag.
 */
#include "framework/core/UtilityTimer.h"

#include <memory>

#include "platform/core/Task.h"

namespace Loom::Utility::Timer {
namespace {

double Seconds(int milliseconds) { return milliseconds / 1000.0; }

Engine::Task<void> Timeout(int milliseconds, Callback callback, Engine::CancellationToken token) {
  co_await Engine::Delay(Seconds(milliseconds), false, token);
  if (callback) callback();
}

Engine::Task<void> Interval(int milliseconds, Callback callback, Callback complete, Engine::CancellationToken token,
                            int loopTimes) {
  for (int count = 0;;) {
    co_await Engine::Delay(Seconds(milliseconds), false, token);
    if (callback) callback();
    ++count;
    // The count is tested after the call, so a loopTimes of 0 still gives one call, and 3 gives
    // three calls and then complete.
    if (loopTimes != -1 && count >= loopTimes) {
      if (complete) complete();
      co_return;
    }
  }
}

Engine::Task<void> IntervalTime(int milliseconds, Callback callback, std::shared_ptr<bool> timeUp, Callback complete,
                                Engine::CancellationToken token) {
  for (;;) {
    co_await Engine::Delay(Seconds(milliseconds), false, token);
    if (callback) callback();
    // With an interval of 1000 and a total of 2500, calls come at about 1, 2 and 3 seconds; the
    // third sees the flag.
    if (*timeUp) {
      if (complete) complete();
      co_return;
    }
  }
}

Engine::Task<void> Frames(int frame, Callback callback, Engine::CancellationToken token) {
  co_await Engine::DelayFrames(frame, token);
  if (callback) callback();
}

}  // namespace

void SetTimeout(int milliseconds, Callback callback, Engine::CancellationToken token) {
  Timeout(milliseconds, std::move(callback), std::move(token)).Forget();
}

void SetInterval(int milliseconds, Callback callback, Callback complete, Engine::CancellationToken token,
                 int loopTimes) {
  Interval(milliseconds, std::move(callback), std::move(complete), std::move(token), loopTimes).Forget();
}

void SetIntervalTime(int milliseconds, Callback callback, int totalMilliseconds, Callback complete,
                     Engine::CancellationToken token) {
  auto timeUp = std::make_shared<bool>(false);
  // The token is copied here and moved only in the next statement, so one cancellation ends both
  // waits.
  SetTimeout(
      totalMilliseconds, [timeUp] { *timeUp = true; }, token);
  IntervalTime(milliseconds, std::move(callback), timeUp, std::move(complete), std::move(token)).Forget();
}

void DelayFrame(int frame, Callback callback, Engine::CancellationToken token) {
  Frames(frame, std::move(callback), std::move(token)).Forget();
}

}  // namespace Loom::Utility::Timer
