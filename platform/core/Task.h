#pragma once
// Awaitable tasks resumed on the frame loop. A Task starts at once and runs until its first
// suspension; awaits of frames, delays and conditions resume in the update phase. A task whose
// handle is dropped keeps running and frees itself when done (fire and forget).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Cancellation.h"

namespace Engine {

void ReportUnobservedTaskException(std::exception_ptr error);

// Waits registered by awaitables; the runtime owns one and updates it once per frame.
class Scheduler {
 public:
  struct Wait {
    std::coroutine_handle<> handle;
    std::uint64_t untilFrame = 0;  // frame count at which it may resume
    double untilTime = -1;         // seconds on the scaled or unscaled clock, -1 for none
    bool unscaled = false;
    std::function<bool()> condition;
    CancellationToken token;
    bool* cancelled = nullptr;  // set when the wait ends by cancellation
  };

  void Add(Wait wait) { _incoming.push_back(std::move(wait)); }
  // Resumes every wait that is due or cancelled.
  void Update(std::uint64_t frame, double time, double unscaledTime);
  // Ends every wait by cancellation (shutdown).
  void CancelAll();
  std::size_t Count() const { return _waits.size() + _incoming.size(); }

 private:
  std::vector<Wait> _waits;
  std::vector<Wait> _incoming;
};

namespace detail {

struct PromiseBase {
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  std::vector<std::function<void()>> onCompleted;
  bool done = false;
  bool detached = false;
  bool observed = false;

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      p.done = true;
      auto callbacks = std::move(p.onCompleted);
      auto continuation = p.continuation;
      bool detached = p.detached;
      if (detached && p.error && !p.observed && !continuation) ReportUnobservedTaskException(p.error);
      for (auto& cb : callbacks) cb();  // must not throw
      if (detached) {
        h.destroy();
      }
      return continuation ? continuation : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
struct Promise;

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _h(h) {}
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool Valid() const { return static_cast<bool>(_h); }
  bool IsCompleted() const { return !_h || _h.promise().done; }
  bool IsFaulted() const { return _h && _h.promise().done && _h.promise().error; }
  bool IsCanceled() const;
  std::exception_ptr Exception() const { return _h ? _h.promise().error : nullptr; }
  // The result of a completed task (rethrows its exception).
  decltype(auto) Result() const {
    _h.promise().observed = true;
    if (_h.promise().error) std::rethrow_exception(_h.promise().error);
    if constexpr (!std::is_void_v<T>) return (*_h.promise().value);
  }
  // Runs `callback` when the task completes (at once when it already has).
  void OnCompleted(std::function<void()> callback) {
    if (IsCompleted()) {
      callback();
      return;
    }
    _h.promise().onCompleted.push_back(std::move(callback));
  }
  // Lets the task run on its own; what it throws is logged.
  void Forget() { Release(); }

  auto operator co_await() && noexcept {
    struct Awaiter {
      Handle h;
      bool await_ready() const noexcept { return h.promise().done; }
      void await_suspend(std::coroutine_handle<> awaiting) noexcept { h.promise().continuation = awaiting; }
      T await_resume() {
        h.promise().observed = true;
        if (h.promise().error) std::rethrow_exception(h.promise().error);
        if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
      }
    };
    return Awaiter{_h};
  }

 private:
  void Release() {
    if (!_h) return;
    auto& p = _h.promise();
    if (p.done) {
      if (p.error && !p.observed && !p.continuation) ReportUnobservedTaskException(p.error);
      _h.destroy();
    } else {
      p.detached = true;
    }
    _h = {};
  }
  Handle _h;
};

namespace detail {
template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() { return Task<T>(std::coroutine_handle<Promise>::from_promise(*this)); }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};
template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object() { return Task<void>(std::coroutine_handle<Promise>::from_promise(*this)); }
  void return_void() {}
};
}  // namespace detail

template <class T>
bool Task<T>::IsCanceled() const {
  if (!IsFaulted()) return false;
  try {
    std::rethrow_exception(_h.promise().error);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
  }
  return false;
}

// ---- frame-loop awaitables -------------------------------------------------------------------

struct SchedulerAwaiter {
  Scheduler::Wait wait;
  bool cancelled = false;
  bool await_ready();
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {
    if (cancelled) throw OperationCanceled();
  }
};

SchedulerAwaiter NextFrame(CancellationToken token = {});
SchedulerAwaiter DelayFrames(int frames, CancellationToken token = {});
SchedulerAwaiter Delay(double seconds, bool ignoreTimeScale = false, CancellationToken token = {});
// Polled once per frame; does not suspend when the condition already holds.
SchedulerAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {});

// ---- completion sources ----------------------------------------------------------------------

template <class T = void>
class CompletionSource {
  struct State {
    bool completed = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiting;
  };

 public:
  CompletionSource() : _state(std::make_shared<State>()) {}

  // A task that completes with this source; any number of tasks may wait.
  Task<T> GetTask() const { return Wait(_state); }
  bool IsCompleted() const { return _state->completed; }

  template <class U = T>
  requires(!std::is_void_v<U>) bool TrySetResult(U value) {
    if (_state->completed) return false;
    _state->value.emplace(std::move(value));
    return Complete();
  }
  bool TrySetResult() requires std::is_void_v<T> {
    if (_state->completed) return false;
    return Complete();
  }
  bool TrySetException(std::exception_ptr error) {
    if (_state->completed) return false;
    _state->error = error;
    return Complete();
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

 private:
  bool Complete() {
    auto keep = _state;
    keep->completed = true;
    auto waiting = std::move(keep->waiting);
    for (auto h : waiting) h.resume();
    return true;
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->completed; }
    void await_suspend(std::coroutine_handle<> h) { state->waiting.push_back(h); }
    T await_resume() {
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return *state->value;
    }
  };
  // The awaiter is a named local: g++ 12 destroys a temporary awaiter built inside
  // `co_return co_await` twice.
  static Task<T> Wait(const std::shared_ptr<State>& shared) {
    std::shared_ptr<State> state = shared;
    Awaiter awaiter{state};
    if constexpr (std::is_void_v<T>) {
      co_await awaiter;
    } else {
      co_return co_await awaiter;
    }
  }

  std::shared_ptr<State> _state;
};

// ---- combinators -----------------------------------------------------------------------------

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& t : tasks) results.push_back(co_await std::move(t));
  co_return results;
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  for (auto& t : tasks) co_await std::move(t);
}

// Completes with the index of the first task to complete.
template <class T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) co_return 0;
  CompletionSource<std::size_t> first;
  for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i].OnCompleted([first, i]() mutable { first.TrySetResult(i); });
  std::size_t index = co_await first.GetTask();
  // The others keep running on their own.
  for (auto& t : tasks) t.Forget();
  co_return index;
}

}  // namespace Engine
