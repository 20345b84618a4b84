/*
 * Shares one state block between a source and its tokens, holding the cancelled flag and the
 * callbacks to run. Cancel on the source sets the flag, which tokens read when polled, and runs
 * what was added through Register. A registration points to the state only weakly and takes its
 * callback out when it goes, so the caller must keep it for as long as the callback is wanted. The
 * state has no lock, so it must be used from one thread at a time.
 */
#pragma once
// Cooperative cancellation: a source cancels, tokens observe. A cancelled await resumes by
// throwing OperationCanceled.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Engine {

class OperationCanceled : public std::runtime_error {
 public:
  OperationCanceled() : std::runtime_error("operation canceled") {}
};

namespace detail {
struct CancellationState {
  bool cancelled = false;
  // Ids start at 1, leaving 0 for a registration that holds nothing.
  int nextId = 1;
  std::vector<std::pair<int, std::function<void()>>> callbacks;
  void Cancel();
};
}  // namespace detail

// Removes its callback when destroyed (or on Dispose).
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> s, int id) : _state(std::move(s)), _id(id) {}
  // The member defaults apply first, so the assignment disposes an empty registration.
  CancellationRegistration(CancellationRegistration&& o) noexcept { *this = std::move(o); }
  CancellationRegistration& operator=(CancellationRegistration&& o) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }
  void Dispose();

 private:
  std::weak_ptr<detail::CancellationState> _state;
  int _id = 0;
};

class CancellationToken {
 public:
  CancellationToken() = default;  // never cancelled
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : _state(std::move(s)) {}
  static CancellationToken None() { return {}; }

  bool CanBeCanceled() const { return _state != nullptr; }
  bool IsCancellationRequested() const { return _state && _state->cancelled; }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
  }
  // Runs at once when already cancelled.
  CancellationRegistration Register(std::function<void()> callback) const;

 private:
  std::shared_ptr<detail::CancellationState> _state;
};

class CancellationSource {
 public:
  CancellationSource() : _state(std::make_shared<detail::CancellationState>()) {}
  // Cancelled when any of the tokens is.
  static std::shared_ptr<CancellationSource> CreateLinked(const std::vector<CancellationToken>& tokens);

  CancellationToken Token() const { return CancellationToken(_state); }
  void Cancel() { _state->Cancel(); }
  bool IsCancellationRequested() const { return _state->cancelled; }

 private:
  std::shared_ptr<detail::CancellationState> _state;
  // Held so the callbacks on the outer tokens stay registered; they are removed when this source
  // is destroyed.
  std::vector<CancellationRegistration> _links;
};

}  // namespace Engine
