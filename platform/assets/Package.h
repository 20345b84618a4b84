#pragma once
// An asset package: a named set of bundles described by its active manifest, initialised in one
// of three play modes.
//
// - Editor-simulate reads the asset roots directly through their "packages.json" (no bundles).
// - Offline reads "<builtin>/Packages/<package>/": "<package>.version", the manifest and the
//   bundles, through the decryption hook.
// - Host takes each bundle from the built-in folder when the built-in query says so, else from the
//   sandbox cache "<persistent data>/PackageCache/<package>/"; the content host fills the cache
//   through RequestPackageVersionAsync, UpdatePackageManifestAsync and CreateResourceDownloader.
//
// Main thread only. Packages are made and destroyed through Engine::Assets (Assets.h).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/assets/Handles.h"
#include "platform/assets/Manifest.h"
#include "platform/assets/Operation.h"
#include "platform/assets/Services.h"

namespace Engine::Assets {

enum class EPlayMode { EditorSimulateMode = 0, OfflinePlayMode = 1, HostPlayMode = 2, WebPlayMode = 3 };

struct EditorSimulateModeParameters {
  std::vector<std::filesystem::path> assetRoots;  // empty: DefaultAssetRoots()
};

struct OfflinePlayModeParameters {
  std::shared_ptr<IDecryptionServices> decryptionServices;  // null: bundles are stored plain
};

struct HostPlayModeParameters {
  std::shared_ptr<IDecryptionServices> decryptionServices;
  std::shared_ptr<IBuildinQueryServices> buildinQueryServices;  // null: nothing is built in
  std::shared_ptr<IRemoteServices> remoteServices;
  // Downloads of files this large resume after an interruption.
  std::uint64_t resumeThreshold = 1024 * 1024;
};

using InitializeParameters =
    std::variant<EditorSimulateModeParameters, OfflinePlayModeParameters, HostPlayModeParameters>;

class InitializationOperation;
class RequestPackageVersionOperation;
class UpdatePackageManifestOperation;
class ResourceDownloaderOperation;
class ClearUnusedCacheFilesOperation;
class LoadAssetOperation;

class ResourcePackage : public std::enable_shared_from_this<ResourcePackage> {
 public:
  explicit ResourcePackage(std::string name);
  ~ResourcePackage();
  ResourcePackage(const ResourcePackage&) = delete;
  ResourcePackage& operator=(const ResourcePackage&) = delete;

  const std::string& PackageName() const { return _name; }
  EPlayMode PlayMode() const { return _playMode; }
  EOperationStatus InitializeStatus() const { return _initializeStatus; }
  bool IsDestroyed() const { return _destroyed; }

  // Starts the initialisation; a package is initialised once (a second call fails its operation).
  std::shared_ptr<InitializationOperation> InitializeAsync(InitializeParameters parameters);

  // ---- manifest and cache ---------------------------------------------------------------------
  // The active manifest's version, "" when there is none.
  std::string GetPackageVersion() const;
  std::shared_ptr<const PackageManifest> ActiveManifest() const { return _manifest; }
  // The bundle file is in the sandbox cache (host mode).
  bool IsBundleCached(const BundleInfo& bundle) const;
  // The bundle file ships in the built-in folder: always in offline mode, by the query in host mode.
  bool IsBundleBuiltin(const BundleInfo& bundle) const;
  const std::shared_ptr<IRemoteServices>& RemoteServices() const { return _remote; }
  // "<persistent data>/PackageCache/<package>".
  std::filesystem::path SandboxPath() const;
  // Deletes the package's sandbox cache; true when nothing is left of it.
  bool ClearSandbox();

  // ---- host mode: the content host -----------------------------------------------------------
  // Fetches "<package>.version" (main address, then fallback); with appendTimeTicks the current
  // time is added to the address so that no cache answers.
  std::shared_ptr<RequestPackageVersionOperation> RequestPackageVersionAsync(bool appendTimeTicks = true,
                                                                             int timeoutSeconds = 60);
  // Makes the manifest of `version` the active one: from the sandbox, the built-in folder or the
  // content host (saved in the sandbox). autoSaveVersion records it as the sandbox's version.
  std::shared_ptr<UpdatePackageManifestOperation> UpdatePackageManifestAsync(std::string version,
                                                                             bool autoSaveVersion = true,
                                                                             int timeoutSeconds = 60);
  // A downloader for every bundle of the active manifest that is neither cached nor built in.
  // Each file gets 1 + failedTryAgain tries, alternating between the main and the fallback address.
  std::shared_ptr<ResourceDownloaderOperation> CreateResourceDownloader(int downloadingMaxNumber, int failedTryAgain,
                                                                        int timeoutSeconds = 60);
  // Deletes the sandbox's bundles and manifests that the active manifest does not use.
  std::shared_ptr<ClearUnusedCacheFilesOperation> ClearUnusedCacheFilesAsync();

  // ---- loading --------------------------------------------------------------------------------
  template <class T>
  std::shared_ptr<AssetHandle> LoadAssetSync(std::string_view assetPath) {
    return LoadAssetSync(assetPath, typeid(T));
  }
  // The handle is done in a later frame (priority is accepted for callers; loads run in order).
  template <class T>
  std::shared_ptr<AssetHandle> LoadAssetAsync(std::string_view assetPath, std::uint32_t priority = 0) {
    return LoadAssetAsync(assetPath, typeid(T), priority);
  }
  std::shared_ptr<AssetHandle> LoadAssetSync(std::string_view assetPath, std::type_index type);
  std::shared_ptr<AssetHandle> LoadAssetAsync(std::string_view assetPath, std::type_index type,
                                              std::uint32_t priority = 0);
  std::shared_ptr<RawFileHandle> LoadRawFileSync(std::string_view assetPath);
  std::shared_ptr<RawFileHandle> LoadRawFileAsync(std::string_view assetPath, std::uint32_t priority = 0);
  // Loads the template (".prefab") and makes it a scene of the running Engine::Runtime.
  std::shared_ptr<SceneHandle> LoadSceneAsync(std::string_view assetPath, LoadSceneMode mode = LoadSceneMode::Single,
                                              bool suspendLoad = false, std::uint32_t priority = 100);
  // Whether the package has an asset at this path.
  bool CheckLocationValid(std::string_view assetPath) const;
  // Whether the asset was loaded as `type` and is still held.
  bool IsLoaded(std::string_view assetPath, std::type_index type) const;

  // Forgets every asset no handle holds, then every bundle no remaining asset needs.
  void UnloadUnusedAssets();
  std::size_t LoadedAssetCount() const { return _providers.size(); }
  std::size_t LoadedBundleCount() const { return _bundles.size(); }

  // Unloads everything and stops the package's operations; its handles become invalid. Called by
  // Engine::Assets::DestroyPackage.
  void Destroy();

 private:
  friend class InitializationOperation;
  friend class UpdatePackageManifestOperation;
  friend class ResourceDownloaderOperation;
  friend class ClearUnusedCacheFilesOperation;
  friend class LoadAssetOperation;
  friend class RequestPackageVersionOperation;

  using ProviderPtr = std::shared_ptr<Detail::Provider>;

  bool InitializeSimulate(const EditorSimulateModeParameters& parameters, std::string& error);
  bool InitializeOffline(const OfflinePlayModeParameters& parameters, std::string& error);
  bool InitializeHost(const HostPlayModeParameters& parameters, std::string& error);

  ProviderPtr GetProvider(std::string_view assetPath, std::type_index type, bool& created);
  ProviderPtr Acquire(std::string_view assetPath, std::type_index type, bool async);
  ProviderPtr FailedProvider(std::string_view assetPath, std::type_index type, std::string error) const;
  std::string Unusable() const;
  void RunProvider(Detail::Provider& provider);
  bool ReadAssetBytes(Detail::Provider& provider, std::string& bytes, std::string& error);
  std::shared_ptr<Detail::LoadedBundle> LoadBundle(const BundleInfo& bundle, std::string& error);
  std::filesystem::path BuiltinBundlePath(const BundleInfo& bundle) const;
  std::filesystem::path CachedBundlePath(const BundleInfo& bundle) const;
  void Track(const std::shared_ptr<AsyncOperationBase>& operation);

  std::string _name;
  EPlayMode _playMode = EPlayMode::OfflinePlayMode;
  EOperationStatus _initializeStatus = EOperationStatus::None;
  bool _destroyed = false;
  std::shared_ptr<IDecryptionServices> _decryption;
  std::shared_ptr<IBuildinQueryServices> _buildinQuery;
  std::shared_ptr<IRemoteServices> _remote;
  std::uint64_t _resumeThreshold = 0;
  std::shared_ptr<const PackageManifest> _manifest;
  std::unordered_map<std::string, std::filesystem::path> _simulatedFiles;  // asset path -> source file
  std::map<std::pair<std::string, std::type_index>, ProviderPtr> _providers;
  std::unordered_map<std::string, std::shared_ptr<Detail::LoadedBundle>> _bundles;
  std::vector<std::weak_ptr<AsyncOperationBase>> _operations;
};

}  // namespace Engine::Assets
