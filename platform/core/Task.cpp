/*
 * Parks suspended coroutines and resumes them from the frame loop. The free functions fill in a
 * Wait with the earliest frame, a time or a condition; awaiting it runs await_ready and then
 * await_suspend, which hands the Wait to the current runtime's Scheduler. Update later resumes
 * what is due, and await_resume throws OperationCanceled if the cancelled flag was set.
 */
#include "platform/core/Task.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Engine {

void ReportUnobservedTaskException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    LogDebug("a fire-and-forget task was canceled");
  } catch (const std::exception& e) {
    LogError(std::string("a fire-and-forget task threw: ") + e.what());
  } catch (...) {
    LogError("a fire-and-forget task threw an unknown exception");
  }
}

void Scheduler::Update(std::uint64_t frame, double time, double unscaledTime) {
  // A condition called below may itself add waits, so additions go through _incoming and do not
  // grow _waits while it is walked.
  for (auto& w : _incoming) _waits.push_back(std::move(w));
  _incoming.clear();
  // Waits added while resuming go to _incoming and are looked at next frame.
  std::vector<Wait> due;
  std::erase_if(_waits, [&](Wait& w) {
    bool isCancelled = w.token.IsCancellationRequested();
    bool ready = isCancelled;
    if (!ready && frame >= w.untilFrame) {
      double now = w.unscaled ? unscaledTime : time;
      ready = (w.untilTime < 0 || now >= w.untilTime);
      if (ready && w.condition) {
        try {
          ready = w.condition();
        } catch (const std::exception& e) {
          LogError(std::string("a wait condition threw: ") + e.what());
          // Ends the wait as cancelled, so the awaiting coroutine gets OperationCanceled instead
          // of being polled forever.
          isCancelled = ready = true;
        }
      }
    }
    if (!ready) return false;
    // The flag lives in the suspended coroutine's awaiter, so it must be written before the
    // resume, after which that frame may be gone.
    if (isCancelled && w.cancelled) *w.cancelled = true;
    due.push_back(std::move(w));
    return true;
  });
  for (auto& w : due) w.handle.resume();
}

void Scheduler::CancelAll() {
  // A resumed coroutine may catch the cancellation and wait again; 16 rounds put a bound on that.
  for (int round = 0; round < 16 && Count() > 0; ++round) {
    for (auto& w : _incoming) _waits.push_back(std::move(w));
    _incoming.clear();
    auto waits = std::move(_waits);
    _waits.clear();
    for (auto& w : waits) {
      if (w.cancelled) *w.cancelled = true;
      w.handle.resume();
    }
  }
}

bool SchedulerAwaiter::await_ready() {
  if (wait.token.IsCancellationRequested()) {
    cancelled = true;
    return true;
  }
  if (!Runtime::Current()) {
    LogError("a frame wait was awaited without a running runtime; it resumes at once");
    return true;
  }
  if (wait.condition && wait.untilTime < 0) {
    try {
      if (wait.condition()) return true;
    } catch (const std::exception& e) {
      LogError(std::string("a wait condition threw: ") + e.what());
      return true;
    }
  }
  return false;
}

void SchedulerAwaiter::await_suspend(std::coroutine_handle<> h) {
  wait.handle = h;
  wait.cancelled = &cancelled;
  Runtime::Current()->Tasks().Add(std::move(wait));
}

namespace {
std::uint64_t CurrentFrame() { return Runtime::Current() ? Runtime::Current()->FrameCount() : 0; }
}  // namespace

SchedulerAwaiter NextFrame(CancellationToken token) { return DelayFrames(1, std::move(token)); }

SchedulerAwaiter DelayFrames(int frames, CancellationToken token) {
  SchedulerAwaiter a;
  // At frame 100, 3 frames give 103. 0 or a negative count becomes 1, which also keeps the
  // unsigned cast from wrapping.
  a.wait.untilFrame = CurrentFrame() + static_cast<std::uint64_t>(frames < 1 ? 1 : frames);
  a.wait.token = std::move(token);
  return a;
}

SchedulerAwaiter Delay(double seconds, bool ignoreTimeScale, CancellationToken token) {
  SchedulerAwaiter a;
  auto* runtime = Runtime::Current();
  double now = runtime ? (ignoreTimeScale ? runtime->UnscaledTime() : runtime->Time()) : 0;
  // Even a delay of 0 seconds waits for the next frame.
  a.wait.untilFrame = CurrentFrame() + 1;
  a.wait.untilTime = now + seconds;
  a.wait.unscaled = ignoreTimeScale;
  a.wait.token = std::move(token);
  return a;
}

SchedulerAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token) {
  SchedulerAwaiter a;
  a.wait.untilFrame = CurrentFrame() + 1;
  a.wait.condition = std::move(condition);
  a.wait.token = std::move(token);
  return a;
}

}  // namespace Engine
