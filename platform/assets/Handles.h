#pragma once
// Handles of loaded assets. Every load gives its own handle object (compare handles by Id());
// handles of one asset share a reference count, and the asset and its bundle stay loaded while
// any of them is held. A failed load still gives a handle, whose Status() is Failed and whose
// LastError() says why. Release() (or destroying the handle) drops its reference once; it is safe
// at any time, also after the package was destroyed. Main thread only.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/assets/Operation.h"
#include "platform/core/Task.h"

namespace Engine {
class Scene;
}

namespace Engine::Assets {

class ResourcePackage;

namespace Detail {
struct LoadedBundle;

// One asset of one type in one package, shared by all its handles.
struct Provider {
  Provider(std::string path, std::type_index assetType) : assetPath(std::move(path)), type(assetType) {}

  std::string assetPath;
  std::type_index type;
  EOperationStatus status = EOperationStatus::None;
  std::string error;
  std::shared_ptr<void> asset;
  std::shared_ptr<LoadedBundle> bundle;  // the bundle the asset was read from, kept loaded
  int refCount = 0;
  bool destroyed = false;  // its package is gone
  std::vector<std::function<void()>> waiting;

  bool IsDone() const { return status == EOperationStatus::Succeed || status == EOperationStatus::Failed; }
  void Finish(EOperationStatus result, std::string errorText = {});
};
}  // namespace Detail

class HandleBase {
 public:
  virtual ~HandleBase();
  HandleBase(const HandleBase&) = delete;
  HandleBase& operator=(const HandleBase&) = delete;

  int Id() const { return _id; }
  const std::string& AssetPath() const { return _assetPath; }
  // None once released.
  EOperationStatus Status() const;
  const std::string& LastError() const;
  bool IsDone() const;
  // Not released, and its package still exists.
  bool IsValid() const;
  float Progress() const { return IsDone() ? 1.0f : 0.0f; }

  void Release();

  // Runs once the load is done (at once when it is, or when the handle is released).
  void AddCompleted(std::function<void()> callback);
  // Awaitable: resumes once the load is done; never throws, look at Status().
  auto operator co_await() {
    struct Awaiter {
      std::shared_ptr<Detail::Provider> provider;
      bool await_ready() const { return !provider || provider->IsDone(); }
      void await_suspend(std::coroutine_handle<> h) {
        provider->waiting.push_back([h] { h.resume(); });
      }
      void await_resume() const {}
    };
    return Awaiter{_provider};
  }
  Engine::Task<void> ToTask();

 protected:
  explicit HandleBase(std::shared_ptr<Detail::Provider> provider);
  const Detail::Provider* LiveProvider() const { return IsValid() ? _provider.get() : nullptr; }

 private:
  std::shared_ptr<Detail::Provider> _provider;
  std::string _assetPath;
  int _id;
  bool _released = false;
};

class AssetHandle : public HandleBase {
 public:
  // The asset, when the load succeeded and the handle is valid; null otherwise or for another type.
  template <class T>
  std::shared_ptr<T> GetAsset() const {
    auto* p = LiveProvider();
    if (p == nullptr || p->type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(p->asset);
  }
  std::shared_ptr<void> AssetObject() const;
  std::type_index AssetType() const { return _type; }

 private:
  friend class ResourcePackage;
  AssetHandle(std::shared_ptr<Detail::Provider> provider);
  std::type_index _type;
};

class RawFileHandle : public HandleBase {
 public:
  // The file's bytes (or text); nullopt when the load failed or the handle is not valid.
  std::optional<std::string> GetRawFileData() const;
  std::optional<std::string> GetRawFileText() const { return GetRawFileData(); }

 private:
  friend class ResourcePackage;
  explicit RawFileHandle(std::shared_ptr<Detail::Provider> provider) : HandleBase(std::move(provider)) {}
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

class LoadSceneOperation;

// A scene: a template instantiated as the root of a new scene of the running Engine::Runtime.
class SceneHandle {
 public:
  int Id() const { return _id; }
  EOperationStatus Status() const;
  const std::string& LastError() const;
  bool IsDone() const;
  // A load started with suspendLoad waits for this before the scene is made.
  void UnSuspend();
  // The scene while the runtime still has it loaded, else null.
  Engine::Scene* GetScene() const;

  void AddCompleted(std::function<void()> callback);
  auto operator co_await() { return _base->operator co_await(); }
  Engine::Task<void> ToTask();

 private:
  friend class ResourcePackage;
  explicit SceneHandle(std::shared_ptr<LoadSceneOperation> operation);
  std::shared_ptr<LoadSceneOperation> _operation;
  std::shared_ptr<AsyncOperationBase> _base;  // the same operation
  int _id;
};

namespace Detail {
int NextHandleId();
}

}  // namespace Engine::Assets
