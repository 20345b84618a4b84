#pragma once
// Long-running work of the package system (and of the code above it) as operations: started once,
// advanced once per frame by UpdateOperations() until they succeed or fail, with multicast
// completion callbacks and an awaitable form. Main thread only.
//
//   class MyOperation : public Engine::Assets::AsyncOperationBase {
//     void OnStart() override { ... }
//     void OnUpdate() override { if (ready) Succeed(); }
//   };
//   auto op = std::make_shared<MyOperation>();
//   Engine::Assets::StartOperation(op);
//   op->AddCompleted([](Engine::Assets::AsyncOperationBase& o) { ... });
//   co_await *op;   // inside an Engine::Task; never throws, look at Status()
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Task.h"

namespace Engine::Assets {

enum class EOperationStatus { None = 0, Processing = 1, Succeed = 2, Failed = 3 };

class AsyncOperationBase : public std::enable_shared_from_this<AsyncOperationBase> {
 public:
  using Callback = std::function<void(AsyncOperationBase&)>;

  virtual ~AsyncOperationBase() = default;

  EOperationStatus Status() const { return _status; }
  const std::string& Error() const { return _error; }
  float Progress() const { return _progress; }
  bool IsDone() const { return _status == EOperationStatus::Succeed || _status == EOperationStatus::Failed; }

  // Joins the completion: every callback runs once, in the order added, in the update that
  // finishes the operation; a callback added after that runs at once.
  void AddCompleted(Callback callback);

  // Ends the operation as failed ("user abort") unless it is done already; its completion
  // callbacks run in the next UpdateOperations().
  void Abort();

  // Awaitable: resumes once the operation is done.
  auto operator co_await() {
    struct Awaiter {
      std::shared_ptr<AsyncOperationBase> op;
      bool await_ready() const { return op->IsDone(); }
      void await_suspend(std::coroutine_handle<> h) {
        op->AddCompleted([h](AsyncOperationBase&) { h.resume(); });
      }
      void await_resume() const {}
    };
    return Awaiter{shared_from_this()};
  }
  // The same as a task that keeps the operation alive.
  Engine::Task<void> ToTask();

 protected:
  virtual void OnStart() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnAbort() {}

  void Succeed();
  void Fail(std::string error);
  void SetProgress(float progress) { _progress = progress; }

 private:
  friend void StartOperation(const std::shared_ptr<AsyncOperationBase>& operation);
  friend void UpdateOperations();
  void RunCallbacks();

  EOperationStatus _status = EOperationStatus::None;
  std::string _error;
  float _progress = 0;
  bool _scheduled = false;
  bool _callbacksRun = false;
  std::vector<Callback> _callbacks;
};

// Starts the operation (OnStart runs now) and updates it from the next UpdateOperations() on.
// Starting an operation twice does nothing.
void StartOperation(const std::shared_ptr<AsyncOperationBase>& operation);

// Advances every running operation once and runs the completions of those that finished.
// The frame loop calls it once per frame.
void UpdateOperations();

// Forgets every operation without running its callbacks (shutdown).
void ClearOperations();

std::size_t RunningOperationCount();

}  // namespace Engine::Assets
