#pragma once
// The resource kit (App::Res): the framework's one front to the package system.
//
// - It creates packages and starts their initialisation in a play mode, with the framework's own
//   hooks: bundle unscrambling (DecryptoHTXOR), the built-in file query (BuildinQueryServices)
//   and the content-host addresses (RemoteServices).
// - It holds the default package, used by every call that names no package.
// - It loads assets, raw files and scenes by asset path, at once or as tasks, and keeps every
//   asset and raw-file handle it hands out under a resource tag chosen by the caller, until
//   ReleaseAsset(tag) releases them together. Failed loads are kept under their tag too.
// - It deletes package caches on disk.
//
//   auto sprite = App::Res()->LoadAsset<Engine::Sprite>("Assets/Marigold/Bundles/Art/a.png", "MainView");
//   auto view = co_await App::Res()->LoadAssetAsync<Engine::Node>(path, path);
//   App::Res()->ReleaseAsset("MainView");
//
// Init also advances the package system's operations once per frame (after the late update).
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/core/KitMaker.h"
#include "framework/core/LogKit.h"
#include "platform/assets/Handles.h"
#include "platform/assets/Package.h"
#include "platform/assets/PackageOperations.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

namespace Engine {
class Runtime;
class Scene;
}  // namespace Engine

namespace Engine {
class AudioClip;
class Sprite;
}  // namespace Engine

namespace Loom {

class ResKit {
 public:
  using Package = std::shared_ptr<Engine::Assets::ResourcePackage>;
  using InitOperation = std::shared_ptr<Engine::Assets::InitializationOperation>;

  ResKit() = default;
  ~ResKit();
  ResKit(const ResKit&) = delete;
  ResKit& operator=(const ResKit&) = delete;

  // What App makes at start-up: a new kit, then Init with the start-up logger (which also makes the
  // audio kit load its clips, and templates their sprites, through this kit); Destroy last at teardown.
  static IKitMaker<ResKit>& Maker();
  // A template's sprite: an asset path from the default package (kept under one tag), else a file.
  static constexpr const char* kTemplateSpriteTag = "TemplateSprites";
  static std::shared_ptr<Engine::Sprite> LoadTemplateSprite(const std::string& path);
  // Raw bytes through App::Res, decoded by the engine; a failed load leaves no handle.
  static std::shared_ptr<Engine::AudioClip> LoadAudioClip(const std::string& path, const std::string& tag,
                                                          const std::string& packageName);

  // Starts the package system with this logger (null: LogKit's) and hooks its operations into the
  // running frame loop.
  void Init(std::shared_ptr<ILogger> logger);
  // Drops the tag caches and shuts the package system down, which unloads everything.
  void Destroy();
  const std::shared_ptr<ILogger>& Logger() const { return _logger; }

  // ---- packages -------------------------------------------------------------------------------
  // A new, uninitialised package; null with an error log when the name is taken or not safe.
  Package CreatePackage(std::string_view packageName);
  Package TryGetPackage(std::string_view packageName) const;
  // The same for a name that must exist: a missing one is logged as an error.
  Package GetPackage(std::string_view packageName) const;
  void SetDefaultPackage(Package package) { _defaultPackage = std::move(package); }
  const Package& DefaultPackage() const { return _defaultPackage; }

  // Create the package and start its initialisation; the caller waits for the operation, then
  // looks the package up. Null when a package of that name exists already (it keeps its services
  // and state) or the name is refused. A package whose initialisation fails is destroyed, so that
  // a later request can try again.
  InitOperation InitSimulatePackage(const std::string& packageName);
  // Built-in files, unscrambled.
  InitOperation InitOfflinePackage(const std::string& packageName);
  // Built-in files by the built-in file manifest, then the sandbox cache, then the content hosts
  // of the settings asset (read now) for this generation; transfers of 1 MiB and more resume.
  InitOperation InitHostPackage(const std::string& packageName, const std::string& generation);

  // Unloads the package and forgets it; with isDeleteCacheFile its sandbox is deleted first.
  // Handles under tags stay there until their tags are released.
  void DestroyPackage(std::string_view packageName, bool isDeleteCacheFile);
  // Deletes the package's cached files; an unknown name does nothing; a failure is logged.
  void ClearPackageSandbox(std::string_view packageName);
  void ClearPackageSandbox(const Package& package);
  // <persistent data>/<the package system's cache folder>; one sub-folder per package.
  static std::string GetDefaultSandboxRoot();
  // Deletes every package cache whose folder name starts with the prefix. An empty prefix is
  // refused (false): it would take every package's cache.
  bool ClearAllCache(std::string_view packagePrefix);
  // Forgets the assets and bundles of the package (null: the default package) no handle holds.
  void UnloadUnusedAssets(const Package& package);

  // ---- loading --------------------------------------------------------------------------------
  // `path` is the full asset path ("Assets/Marigold/Bundles/Configs/Mainline.json"). Without a
  // package the default package is used; a by-name overload with an empty or unknown name uses it
  // too. Without any package: the error logs "需要设置默认ResourcePackage，或者传入ResourcePackage"
  // and "handle is null", null (or a failed task), nothing cached.
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view path, std::string_view tag, Package package = nullptr) {
    auto handle = LoadAssetHandle(path, typeid(T), tag, std::move(package), false);
    return handle ? handle->GetAsset<T>() : nullptr;
  }
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view path, std::string_view tag, std::string_view packageName) {
    return LoadAsset<T>(path, tag, ByName(packageName));
  }

  // Resumes in the update phase of a later frame with the asset, or null when the load failed
  // (or the tag was released meanwhile). A cancelled token ends the wait with OperationCanceled;
  // the handle stays under its tag.
  template <class T>
  Engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string path, std::string tag, Package package = nullptr,
                                                  Engine::CancellationToken token = {}) {
    auto handle = LoadAssetHandle(path, typeid(T), tag, std::move(package), true);
    if (!handle) throw std::runtime_error("no package to load " + path + " from");
    auto done = WaitFor(handle, std::move(token));
    co_await done;
    co_return handle->GetAsset<T>();
  }
  template <class T>
  Engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string path, std::string tag, std::string_view packageName,
                                                  Engine::CancellationToken token = {}) {
    return LoadAssetAsync<T>(std::move(path), std::move(tag), ByName(packageName), std::move(token));
  }

  // Whether the asset is loaded as `type` (of the default package without one).
  bool IsAssetLoaded(std::string_view path, std::type_index type, Package package = nullptr) const;

  // The file's bytes (text is the same bytes), nullopt when the load failed.
  std::optional<std::string> LoadRawData(std::string_view path, std::string_view tag, Package package = nullptr);
  std::optional<std::string> LoadRawText(std::string_view path, std::string_view tag, Package package = nullptr) {
    return LoadRawData(path, tag, std::move(package));
  }
  Engine::Task<std::optional<std::string>> LoadRawDataAsync(std::string path, std::string tag,
                                                            Package package = nullptr);
  Engine::Task<std::optional<std::string>> LoadRawTextAsync(std::string path, std::string tag,
                                                            Package package = nullptr) {
    return LoadRawDataAsync(std::move(path), std::move(tag), std::move(package));
  }

  // Loads a template as a new scene; yields the scene, or null when the load failed. The scene is
  // kept by no tag. A suspended load waits for its handle's UnSuspend, which this form does not
  // hand out: callers that need it use the package's own LoadSceneAsync.
  Engine::Task<Engine::Scene*> LoadSceneAsync(
      std::string path, Engine::Assets::LoadSceneMode mode = Engine::Assets::LoadSceneMode::Single,
      bool suspendLoad = false, std::uint32_t priority = 100, Package package = nullptr);

  // Releases every handle under the tag once and forgets the tag, then unloads what no handle
  // holds: of the default package without a name, of the named package otherwise (nothing when
  // no package has that name).
  void ReleaseAsset(std::string_view tag, std::string_view packageName = {});
  // Handles kept under the tag (diagnostics).
  std::size_t CachedHandleCount(std::string_view tag) const;

 private:
  template <class Handle>
  using TagCache = std::map<std::string, std::map<int, std::shared_ptr<Handle>>, std::less<>>;

  // The given package, else the default one, else null with the error log.
  Package PreCheck(Package package) const;
  // Null for an empty or unknown name (so the default package).
  Package ByName(std::string_view packageName) const;
  std::shared_ptr<Engine::Assets::AssetHandle> LoadAssetHandle(std::string_view path, std::type_index type,
                                                               std::string_view tag, Package package, bool async);
  std::shared_ptr<Engine::Assets::RawFileHandle> LoadRawHandle(std::string_view path, std::string_view tag,
                                                               Package package, bool async);
  void AddCache(std::string_view tag, const std::shared_ptr<Engine::Assets::AssetHandle>& handle);
  void AddCache(std::string_view tag, const std::shared_ptr<Engine::Assets::RawFileHandle>& handle);
  static Engine::SchedulerAwaiter WaitFor(std::shared_ptr<Engine::Assets::HandleBase> handle,
                                          Engine::CancellationToken token);
  InitOperation StartInitialization(const std::string& packageName,
                                    const std::function<Engine::Assets::InitializeParameters()>& parameters);
  void InstallFrameHook();
  void RemoveFrameHook();

  std::shared_ptr<ILogger> _logger;
  Package _defaultPackage;
  TagCache<Engine::Assets::AssetHandle> _assetCache;
  TagCache<Engine::Assets::RawFileHandle> _rawFileCache;
  Engine::Runtime* _hookRuntime = nullptr;
  int _hookId = 0;
};

}  // namespace Loom
