/*
 * Keeps the list of running operations and moves each from start to completion. StartOperation
 * adds to the list, UpdateOperations advances its entries and runs the callbacks of finished ones,
 * and Abort queues an operation that was never started so that its callbacks run too. The list
 * owns its entries, so an operation survives without outside references until its callbacks have
 * run.
 */
#include "platform/assets/Operation.h"

#include <exception>
#include <utility>

#include "platform/assets/Logger.h"

namespace Engine::Assets {
namespace {

std::vector<std::shared_ptr<AsyncOperationBase>>& Running() {
  static std::vector<std::shared_ptr<AsyncOperationBase>> running;
  return running;
}

bool g_updating = false;

}  // namespace

void AsyncOperationBase::AddCompleted(Callback callback) {
  if (!callback) return;
  if (_callbacksRun) {
    callback(*this);
    return;
  }
  _callbacks.push_back(std::move(callback));
}

void AsyncOperationBase::Abort() {
  if (IsDone()) return;
  try {
    // Runs while the operation is not yet done, so an override may still end it itself; Fail below
    // then does not apply.
    OnAbort();
  } catch (const std::exception& e) {
    Detail::LogError(std::string("an operation failed while aborting: ") + e.what());
  }
  if (!IsDone()) Fail("user abort");
  if (!_scheduled) {
    _scheduled = true;
    Running().push_back(shared_from_this());
  }
}

Engine::Task<void> AsyncOperationBase::ToTask() {
  auto self = shared_from_this();
  co_await *self;
}

void AsyncOperationBase::Succeed() {
  if (IsDone()) return;
  _status = EOperationStatus::Succeed;
  _error.clear();
  _progress = 1;
}

void AsyncOperationBase::Fail(std::string error) {
  if (IsDone()) return;
  _status = EOperationStatus::Failed;
  _error = std::move(error);
}

void AsyncOperationBase::RunCallbacks() {
  if (_callbacksRun) return;
  // Set before the loop, so a callback added by a running callback is called at once instead of
  // joining a list already moved away.
  _callbacksRun = true;
  auto callbacks = std::move(_callbacks);
  _callbacks.clear();
  for (auto& callback : callbacks) {
    try {
      callback(*this);
    } catch (const std::exception& e) {
      Detail::LogError(std::string("an operation's completion callback threw: ") + e.what());
    }
  }
}

void StartOperation(const std::shared_ptr<AsyncOperationBase>& operation) {
  if (!operation || operation->_scheduled || operation->IsDone()) return;
  operation->_scheduled = true;
  operation->_status = EOperationStatus::Processing;
  Running().push_back(operation);
  try {
    operation->OnStart();
  } catch (const std::exception& e) {
    operation->Fail(std::string("the operation failed to start: ") + e.what());
  }
}

void UpdateOperations() {
  if (g_updating) return;  // a completion callback pumping frames by itself
  g_updating = true;
  // Operations started by these updates or callbacks wait for the next frame.
  auto snapshot = Running();
  for (auto& operation : snapshot) {
    if (!operation->IsDone()) {
      try {
        operation->OnUpdate();
      } catch (const std::exception& e) {
        operation->Fail(std::string("the operation failed: ") + e.what());
      }
    }
    if (operation->IsDone()) operation->RunCallbacks();
  }
  auto& running = Running();
  // Tests _callbacksRun, not IsDone(): an operation aborted after its turn in this pass is done
  // but must stay listed until the next pass runs its callbacks.
  std::erase_if(running, [](const auto& operation) { return operation->_callbacksRun; });
  g_updating = false;
}

void ClearOperations() { Running().clear(); }

std::size_t RunningOperationCount() { return Running().size(); }

}  // namespace Engine::Assets
