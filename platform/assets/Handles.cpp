/*
 * Shares one load among many handles and tells waiters when it ends. Each HandleBase adds one to
 * its provider's count and takes it off once in Release; Finish stores the result and then runs
 * the waiting callbacks, which also resume coroutines. SceneHandle has no provider and forwards to
 * its operation.
 */
#include "platform/assets/Handles.h"

#include <algorithm>

#include "platform/assets/Decoders.h"
#include "platform/assets/PackageOperations.h"
#include "platform/core/Runtime.h"

namespace Engine::Assets {
namespace {
// LastError returns a reference, so a released handle needs a string that outlives the call.
const std::string kNoError;
}

namespace Detail {

// Asset and scene handles draw from the same counter, starting at 1.
int NextHandleId() {
  static int next = 0;
  return ++next;
}

// The first result stands; later calls do nothing. Status is set before the callbacks run, so they
// see the load as done.
void Provider::Finish(EOperationStatus result, std::string errorText) {
  if (IsDone()) return;
  status = result;
  error = std::move(errorText);
  // Moved out first so that callbacks can change `waiting` without disturbing the loop, which
  // touches only this local list.
  auto callbacks = std::move(waiting);
  waiting.clear();
  for (auto& callback : callbacks) callback();
}

}  // namespace Detail

// The provider must not be null. The path is copied so that AssetPath() still works after Release.
HandleBase::HandleBase(std::shared_ptr<Detail::Provider> provider)
    : _provider(std::move(provider)), _assetPath(_provider->assetPath), _id(Detail::NextHandleId()) {
  ++_provider->refCount;
}

HandleBase::~HandleBase() { Release(); }

EOperationStatus HandleBase::Status() const { return _released ? EOperationStatus::None : _provider->status; }

const std::string& HandleBase::LastError() const { return _released ? kNoError : _provider->error; }

bool HandleBase::IsDone() const { return !_released && _provider->IsDone(); }

// Says nothing about success: a pending or failed load is valid too.
bool HandleBase::IsValid() const { return !_released && !_provider->destroyed; }

void HandleBase::Release() {
  if (_released) return;
  _released = true;
  --_provider->refCount;
  _provider.reset();  // lets the asset and its bundle go once unused
}

// After a release the callback runs at once, even if the load is still going on.
void HandleBase::AddCompleted(std::function<void()> callback) {
  if (!callback) return;
  if (_released || _provider->IsDone())
    callback();
  else
    _provider->waiting.push_back(std::move(callback));
}

Engine::Task<void> HandleBase::ToTask() {
  auto provider = _provider;  // the handle may go while the task waits
  if (provider && !provider->IsDone()) {
    struct Awaiter {
      std::shared_ptr<Detail::Provider> provider;
      bool await_ready() const { return provider->IsDone(); }
      void await_suspend(std::coroutine_handle<> h) {
        provider->waiting.push_back([h] { h.resume(); });
      }
      void await_resume() const {}
    };
    co_await Awaiter{provider};
  }
}

// Passes a copy to the base, not a move, because `provider->type` is read afterwards.
AssetHandle::AssetHandle(std::shared_ptr<Detail::Provider> provider) : HandleBase(provider), _type(provider->type) {}

std::shared_ptr<void> AssetHandle::AssetObject() const {
  auto* p = LiveProvider();
  return p == nullptr ? nullptr : p->asset;
}

// The cast relies on the provider having been made for RawFileData. The caller gets a copy of the
// bytes.
std::optional<std::string> RawFileHandle::GetRawFileData() const {
  auto* p = LiveProvider();
  if (p == nullptr || p->status != EOperationStatus::Succeed || !p->asset) return std::nullopt;
  return std::static_pointer_cast<RawFileData>(p->asset)->bytes;
}

// `_base` is set from the member, as the parameter has been moved from by then.
SceneHandle::SceneHandle(std::shared_ptr<LoadSceneOperation> operation)
    : _operation(std::move(operation)), _base(_operation), _id(Detail::NextHandleId()) {}

EOperationStatus SceneHandle::Status() const { return _operation->Status(); }
const std::string& SceneHandle::LastError() const { return _operation->Error(); }
bool SceneHandle::IsDone() const { return _operation->IsDone(); }
void SceneHandle::UnSuspend() { _operation->UnSuspend(); }

Engine::Scene* SceneHandle::GetScene() const {
  auto* scene = _operation->Scene();
  auto* runtime = Engine::Runtime::Current();
  if (scene == nullptr || runtime == nullptr) return nullptr;
  const auto& scenes = runtime->Scenes();
  // Compares addresses only and never follows `scene`, which may have been unloaded since.
  bool loaded = std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; });
  return loaded ? scene : nullptr;
}

void SceneHandle::AddCompleted(std::function<void()> callback) {
  _operation->AddCompleted([callback = std::move(callback)](AsyncOperationBase&) {
    if (callback) callback();
  });
}

Engine::Task<void> SceneHandle::ToTask() { return _operation->ToTask(); }

}  // namespace Engine::Assets
