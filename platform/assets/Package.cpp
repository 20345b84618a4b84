/*
 * Runs one asset package from initialisation through loading to teardown. The initialiser for the
 * chosen play mode sets up the manifest; a load then goes from asset path to provider, to bundle,
 * to bytes, to decoder. _providers caches results by path and type, _bundles caches opened
 * archives by file name, and a provider holds a reference to the bundle it was read from.
 * Synchronous loads run this chain at once, while asynchronous ones hand the provider to an
 * operation. New loads fail unless initialisation has succeeded and the package has not been
 * destroyed.
 */
#include "platform/assets/Package.h"

#include <exception>

#include "platform/assets/Archive.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/Decoders.h"
#include "platform/assets/Folders.h"
#include "platform/assets/Logger.h"
#include "platform/assets/PackageOperations.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

namespace Engine::Assets {

namespace Detail {
// An opened bundle, shared by _bundles and the providers read from it. UnloadUnusedAssets uses the
// number of owners to tell whether it is still needed.
struct LoadedBundle {
  std::string fileName;
  BundleArchive archive;
};
}  // namespace Detail

ResourcePackage::ResourcePackage(std::string name) : _name(std::move(name)) {}

ResourcePackage::~ResourcePackage() = default;

std::shared_ptr<InitializationOperation> ResourcePackage::InitializeAsync(InitializeParameters parameters) {
  auto operation = std::make_shared<InitializationOperation>(shared_from_this(), std::move(parameters));
  // Changes the status only from None, so a further call cannot put a package that is already
  // initialised or failed back to Processing.
  if (_initializeStatus == EOperationStatus::None) _initializeStatus = EOperationStatus::Processing;
  Track(operation);
  StartOperation(operation);
  return operation;
}

// ---- initialisation --------------------------------------------------------------------------

bool ResourcePackage::InitializeSimulate(const EditorSimulateModeParameters& parameters, std::string& error) {
  _playMode = EPlayMode::EditorSimulateMode;
  const auto roots = parameters.assetRoots.empty() ? DefaultAssetRoots() : parameters.assetRoots;
  auto catalog = PackageCatalog::Load(roots, error);
  if (!catalog) return false;
  const auto* definition = catalog->Find(_name);
  if (definition == nullptr) {
    error = "no " + std::string(PackageCatalog::kFileName) + " of the asset roots lists the package " + _name;
    return false;
  }
  auto folders = catalog->Collect(*definition, error);
  if (!folders) return false;
  std::vector<BundleInfo> bundles;
  for (auto& folder : *folders) {
    // Each collected folder stands in for a bundle. Size 0 and an empty CRC do no harm here,
    // because simulate mode reads through _simulatedFiles and never reaches the checks in
    // LoadBundle.
    BundleInfo bundle{folder.folder, 0, "", {}};
    for (auto& asset : folder.assets) {
      bundle.assets.push_back(asset.assetPath);
      _simulatedFiles.emplace(asset.assetPath, asset.file);
    }
    bundles.push_back(std::move(bundle));
  }
  // With no version file in this mode, the catalog's generation serves as the package version.
  _manifest = std::make_shared<PackageManifest>(_name, definition->generation, std::move(bundles));
  return true;
}

// Needs both the version file and the manifest it names; if either fails, _manifest stays null and
// the caller gets the reason in error.
bool ResourcePackage::InitializeOffline(const OfflinePlayModeParameters& parameters, std::string& error) {
  _playMode = EPlayMode::OfflinePlayMode;
  _decryption = parameters.decryptionServices;
  const auto folder = Detail::BuiltinFolder(_name);
  auto version = folder.ReadVersion(_name);
  if (!version) {
    error = "the built-in folder has no valid " + VersionFileName(_name);
    return false;
  }
  auto manifest = folder.ReadManifest(_name, *version, error);
  if (!manifest) return false;
  _manifest = std::make_shared<PackageManifest>(std::move(*manifest));
  return true;
}

bool ResourcePackage::InitializeHost(const HostPlayModeParameters& parameters, std::string& error) {
  _playMode = EPlayMode::HostPlayMode;
  _decryption = parameters.decryptionServices;
  _buildinQuery = parameters.buildinQueryServices;
  _remote = parameters.remoteServices;
  _resumeThreshold = parameters.resumeThreshold;
  // Only a warning, because bundles that are built in or already cached can be loaded without a
  // remote.
  if (!_remote) Detail::LogWarning("the host package " + _name + " has no remote services");
  // The sandbox's recorded version first, then the built-in copy; a package may have neither yet.
  for (const auto& folder : {Detail::SandboxFolder(_name), Detail::BuiltinFolder(_name)}) {
    auto version = folder.ReadVersion(_name);
    if (!version) continue;
    std::string why;
    if (auto manifest = folder.ReadManifest(_name, *version, why)) {
      _manifest = std::make_shared<PackageManifest>(std::move(*manifest));
      return true;
    }
    // A bad sandbox manifest does not end the search: the loop goes on to the built-in copy, and
    // only the log tells of the first failure.
    Detail::LogWarning("ignored a manifest of " + _name + ": " + why);
  }
  // Having no manifest counts as success in host mode, since UpdatePackageManifestAsync can supply
  // one later. Until then _manifest is null, so the methods that read it test for that.
  error.clear();
  return true;
}

// ---- manifest and cache ----------------------------------------------------------------------

std::string ResourcePackage::GetPackageVersion() const { return _manifest ? _manifest->PackageVersion() : ""; }

// An empty path means the folder gave no path for this file name.
fs::path ResourcePackage::BuiltinBundlePath(const BundleInfo& bundle) const {
  return Detail::BuiltinFolder(_name).BundlePath(bundle.fileName).value_or(fs::path());
}

fs::path ResourcePackage::CachedBundlePath(const BundleInfo& bundle) const {
  return Detail::SandboxFolder(_name).BundlePath(bundle.fileName).value_or(fs::path());
}

bool ResourcePackage::IsBundleCached(const BundleInfo& bundle) const {
  if (_playMode != EPlayMode::HostPlayMode) return false;
  const auto path = CachedBundlePath(bundle);
  std::error_code ec;
  // Compares the size alone, which keeps this cheap enough to ask for every bundle: with fileSize
  // 1234, a file of 600 bytes does not count as cached. Damage that leaves the size unchanged is
  // found by the CRC check in LoadBundle.
  return !path.empty() && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bundle.fileSize && !ec;
}

bool ResourcePackage::IsBundleBuiltin(const BundleInfo& bundle) const {
  switch (_playMode) {
    // Answers without looking at the disk; if the file is missing, LoadBundle reports it when the
    // read fails.
    case EPlayMode::OfflinePlayMode: return true;
    case EPlayMode::HostPlayMode: return _buildinQuery && _buildinQuery->Query(_name, bundle.fileName, bundle.fileCRC);
    default: return false;
  }
}

fs::path ResourcePackage::SandboxPath() const { return DefaultSandboxRoot() / _name; }

// Removes files only. Bundles already in _bundles were read into memory and stay usable.
bool ResourcePackage::ClearSandbox() { return Files::DeleteRecursive(SandboxPath()); }

std::shared_ptr<RequestPackageVersionOperation> ResourcePackage::RequestPackageVersionAsync(bool appendTimeTicks,
                                                                                            int timeoutSeconds) {
  auto operation =
      std::make_shared<RequestPackageVersionOperation>(shared_from_this(), appendTimeTicks, timeoutSeconds);
  Track(operation);
  StartOperation(operation);
  return operation;
}

std::shared_ptr<UpdatePackageManifestOperation> ResourcePackage::UpdatePackageManifestAsync(std::string version,
                                                                                            bool autoSaveVersion,
                                                                                            int timeoutSeconds) {
  auto operation = std::make_shared<UpdatePackageManifestOperation>(shared_from_this(), std::move(version),
                                                                    autoSaveVersion, timeoutSeconds);
  Track(operation);
  StartOperation(operation);
  return operation;
}

std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::CreateResourceDownloader(int downloadingMaxNumber,
                                                                                       int failedTryAgain,
                                                                                       int timeoutSeconds) {
  // The list is fixed at this call and holds copies, so a later change of manifest or cache does
  // not alter it. Without a manifest, or outside host mode, it stays empty and the downloader is
  // still returned.
  std::vector<BundleInfo> missing;
  if (_manifest && _playMode == EPlayMode::HostPlayMode) {
    for (const auto& bundle : _manifest->Bundles())
      if (!IsBundleBuiltin(bundle) && !IsBundleCached(bundle)) missing.push_back(bundle);
  }
  auto operation = std::make_shared<ResourceDownloaderOperation>(shared_from_this(), std::move(missing),
                                                                 downloadingMaxNumber, failedTryAgain, timeoutSeconds);
  // Tracked but not started, unlike the other operations made here; starting it is left to the
  // caller. Tracking it already lets Destroy abort it.
  Track(operation);
  return operation;
}

std::shared_ptr<ClearUnusedCacheFilesOperation> ResourcePackage::ClearUnusedCacheFilesAsync() {
  auto operation = std::make_shared<ClearUnusedCacheFilesOperation>(shared_from_this());
  Track(operation);
  StartOperation(operation);
  return operation;
}

// Holds weak references, so the package does not prolong an operation's life. Dropping expired
// entries on each call keeps the list from growing with every load.
void ResourcePackage::Track(const std::shared_ptr<AsyncOperationBase>& operation) {
  std::erase_if(_operations, [](const auto& weak) { return weak.expired(); });
  _operations.push_back(operation);
}

// ---- loading ---------------------------------------------------------------------------------

std::string ResourcePackage::Unusable() const {
  if (_destroyed) return "the package " + _name + " was destroyed";
  if (_initializeStatus != EOperationStatus::Succeed) return "the package " + _name + " is not initialised";
  return {};
}

// Gives the caller a finished provider instead of null, so a handle can be made for it as usual.
// It is not stored in _providers, so the next request for the path starts afresh.
ResourcePackage::ProviderPtr ResourcePackage::FailedProvider(std::string_view assetPath, std::type_index type,
                                                             std::string error) const {
  auto provider = std::make_shared<Detail::Provider>(std::string(assetPath), type);
  Detail::LogError("failed to load " + Printable(assetPath) + ": " + error);
  provider->Finish(EOperationStatus::Failed, std::move(error));
  return provider;
}

ResourcePackage::ProviderPtr ResourcePackage::GetProvider(std::string_view assetPath, std::type_index type,
                                                          bool& created) {
  created = false;
  if (auto why = Unusable(); !why.empty()) return FailedProvider(assetPath, type, why);
  // The type is part of the key: one path loaded as two types gives two providers, each with its
  // own decoded asset.
  auto key = std::pair{std::string(assetPath), type};
  auto it = _providers.find(key);
  // A failed load is tried again: the bundle may have arrived since.
  if (it != _providers.end() && it->second->status != EOperationStatus::Failed) return it->second;
  auto provider = std::make_shared<Detail::Provider>(std::string(assetPath), type);
  provider->status = EOperationStatus::Processing;
  // Assignment replaces a failed entry, where emplace would keep it. Handles made earlier keep the
  // old provider and its error.
  _providers[key] = provider;
  created = true;
  return provider;
}

ResourcePackage::ProviderPtr ResourcePackage::Acquire(std::string_view assetPath, std::type_index type, bool async) {
  bool created = false;
  auto provider = GetProvider(assetPath, type, created);
  // A synchronous request may meet a provider that an asynchronous one left in Processing. It is
  // then finished right here, for both requests, since they share it.
  if (!async) {
    RunProvider(*provider);
  } else if (created) {
    auto operation = std::make_shared<LoadAssetOperation>(weak_from_this(), provider);
    Track(operation);
    StartOperation(operation);
  }
  return provider;
}

std::shared_ptr<AssetHandle> ResourcePackage::LoadAssetSync(std::string_view assetPath, std::type_index type) {
  return std::shared_ptr<AssetHandle>(new AssetHandle(Acquire(assetPath, type, false)));
}

std::shared_ptr<AssetHandle> ResourcePackage::LoadAssetAsync(std::string_view assetPath, std::type_index type,
                                                             std::uint32_t /*priority*/) {
  return std::shared_ptr<AssetHandle>(new AssetHandle(Acquire(assetPath, type, true)));
}

std::shared_ptr<RawFileHandle> ResourcePackage::LoadRawFileSync(std::string_view assetPath) {
  // Raw files use the same path as other assets; RawFileData as the type gives them their own
  // cache entry and decoder lookup.
  return std::shared_ptr<RawFileHandle>(new RawFileHandle(Acquire(assetPath, typeid(RawFileData), false)));
}

std::shared_ptr<RawFileHandle> ResourcePackage::LoadRawFileAsync(std::string_view assetPath,
                                                                 std::uint32_t /*priority*/) {
  return std::shared_ptr<RawFileHandle>(new RawFileHandle(Acquire(assetPath, typeid(RawFileData), true)));
}

std::shared_ptr<SceneHandle> ResourcePackage::LoadSceneAsync(std::string_view assetPath, LoadSceneMode mode,
                                                             bool suspendLoad, std::uint32_t priority) {
  // A scene takes two operations: this load of the template as a Node, and the LoadSceneOperation
  // below, which receives the template's handle. If the same prefab is already loaded as a Node,
  // its provider is reused.
  auto templateHandle = LoadAssetAsync(assetPath, typeid(Engine::Node), priority);
  auto operation = std::make_shared<LoadSceneOperation>(std::move(templateHandle), mode, suspendLoad);
  Track(operation);
  StartOperation(operation);
  return std::shared_ptr<SceneHandle>(new SceneHandle(operation));
}

// Asks the manifest or the simulated file table, not the disk, so true does not mean that the
// bundle is on the device. The answer is false until initialisation has succeeded.
bool ResourcePackage::CheckLocationValid(std::string_view assetPath) const {
  if (!Unusable().empty()) return false;
  if (_playMode == EPlayMode::EditorSimulateMode) return _simulatedFiles.count(std::string(assetPath)) > 0;
  return _manifest && _manifest->FindBundleOfAsset(assetPath) != nullptr;
}

bool ResourcePackage::IsLoaded(std::string_view assetPath, std::type_index type) const {
  auto it = _providers.find(std::pair{std::string(assetPath), type});
  // A pending or failed provider is in the map too, so finding the entry is not enough.
  return it != _providers.end() && it->second->status == EOperationStatus::Succeed;
}

void ResourcePackage::RunProvider(Detail::Provider& provider) {
  // Makes a repeated call harmless, for example when a synchronous load has finished a provider
  // whose asynchronous operation is still queued.
  if (provider.IsDone()) return;
  // Checked again although GetProvider did so, because an asynchronous load gets here later and
  // the package may have been destroyed meanwhile.
  if (auto why = Unusable(); !why.empty()) {
    provider.Finish(EOperationStatus::Failed, why);
    return;
  }
  std::string bytes, error;
  if (!ReadAssetBytes(provider, bytes, error)) {
    Detail::LogError("failed to load " + Printable(provider.assetPath) + ": " + error);
    provider.Finish(EOperationStatus::Failed, error);
    return;
  }
  const auto* decoder = Engine::AssetDecoders::Find(provider.type, provider.assetPath);
  if (decoder == nullptr) {
    error = "no decoder reads " + ExtensionOf(provider.assetPath) + " files as " + provider.type.name();
  } else {
    try {
      // bytes is a local that ends with this call, so the decoded asset must own whatever it keeps
      // of it.
      provider.asset = (*decoder)(bytes, provider.assetPath);
      if (!provider.asset) error = "its bytes could not be decoded";
    } catch (const std::exception& e) {
      error = std::string("its decoder failed: ") + e.what();
    }
  }
  if (!error.empty()) {
    Detail::LogError("failed to load " + Printable(provider.assetPath) + ": " + error);
    // ReadAssetBytes has already tied the bundle to this provider. Letting go of it here keeps a
    // failed load from holding the archive in memory.
    provider.bundle.reset();
    provider.Finish(EOperationStatus::Failed, error);
    return;
  }
  provider.Finish(EOperationStatus::Succeed);
}

bool ResourcePackage::ReadAssetBytes(Detail::Provider& provider, std::string& bytes, std::string& error) {
  // Simulate mode ends inside this branch and leaves provider.bundle null, since the bytes come
  // from a source file.
  if (_playMode == EPlayMode::EditorSimulateMode) {
    auto it = _simulatedFiles.find(provider.assetPath);
    auto text = it == _simulatedFiles.end() ? std::nullopt : Files::ReadAll(it->second);
    if (!text) {
      error = it == _simulatedFiles.end() ? "the package " + _name + " has no such asset" : "cannot read its file";
      return false;
    }
    bytes = std::move(*text);
    return true;
  }
  const BundleInfo* info = _manifest ? _manifest->FindBundleOfAsset(provider.assetPath) : nullptr;
  if (info == nullptr) {
    error = "the package " + _name + " has no such asset";
    return false;
  }
  auto bundle = LoadBundle(*info, error);
  if (!bundle) return false;
  auto found = bundle->archive.Find(provider.assetPath);
  if (!found) {
    error = "the bundle " + info->fileName + " does not hold it";
    return false;
  }
  bytes.assign(*found);
  // This reference keeps the archive in _bundles for as long as the provider holds it, so other
  // assets of the bundle load without reading the file again. It is set last, so a failed read
  // leaves the provider without a bundle.
  provider.bundle = std::move(bundle);
  return true;
}

std::shared_ptr<Detail::LoadedBundle> ResourcePackage::LoadBundle(const BundleInfo& info, std::string& error) {
  // A hit skips reading, checking and decrypting, so that work is done once for as long as the
  // bundle stays loaded.
  if (auto it = _bundles.find(info.fileName); it != _bundles.end()) return it->second;
  fs::path path;
  bool fromSandbox = false;
  // The built-in copy wins when both exist. fromSandbox remembers the choice, because a damaged
  // built-in file must not be deleted below.
  if (IsBundleBuiltin(info)) {
    path = BuiltinBundlePath(info);
  } else if (IsBundleCached(info)) {
    path = CachedBundlePath(info);
    fromSandbox = true;
  } else {
    error = "its bundle " + info.fileName + " is not on the device";
    return nullptr;
  }
  auto stored = Files::ReadAll(path);
  if (!stored) {
    error = "cannot read the bundle " + path.string();
    return nullptr;
  }
  // Checks the bytes as stored, so it has to come before Decrypt. The size goes first: a file of
  // 1200 bytes against a fileSize of 1234 is refused without computing a CRC.
  if (stored->size() != info.fileSize || FormatCrc(Crc32(*stored)) != info.fileCRC) {
    error = "the bundle " + info.fileName + " fails its size or CRC32 check";
    // A damaged cache file is dropped so that the next download replaces it.
    if (fromSandbox) Files::DeleteRecursive(path);
    return nullptr;
  }
  std::string plain = _decryption ? _decryption->Decrypt(std::move(*stored)) : std::move(*stored);
  auto archive = BundleArchive::Parse(std::move(plain), error);
  if (!archive) {
    error = "the bundle " + info.fileName + " cannot be read: " + error;
    return nullptr;
  }
  auto bundle = std::make_shared<Detail::LoadedBundle>(Detail::LoadedBundle{info.fileName, std::move(*archive)});
  // Stored only after every check has passed, so a failed attempt leaves no entry and the next
  // request reads the file again.
  _bundles.emplace(info.fileName, bundle);
  return bundle;
}

void ResourcePackage::UnloadUnusedAssets() {
  // Providers go first because each may hold a bundle. One in Processing stays even with no
  // handle, as its load has yet to finish.
  std::erase_if(_providers, [](const auto& entry) {
    const auto& provider = *entry.second;
    return provider.refCount <= 0 && provider.status != EOperationStatus::Processing;
  });
  // A count of 1 means the map is the last owner. With two assets loaded from a bundle the count
  // is 3; it falls to 2 when one provider is dropped, and to 1, and so out of the map, when both
  // are.
  std::erase_if(_bundles, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void ResourcePackage::Destroy() {
  if (_destroyed) return;
  // Set before anything is torn down, so a load requested by code that runs during the teardown is
  // refused by Unusable.
  _destroyed = true;
  // Works on a local copy, so _providers is already empty and the loop is unaffected if Finish
  // leads back into this package. Handles still share these providers, so each is emptied and
  // marked, not just dropped.
  auto providers = std::move(_providers);
  _providers.clear();
  for (auto& [key, provider] : providers) {
    provider->destroyed = true;
    provider->asset.reset();
    provider->bundle.reset();
    provider->Finish(EOperationStatus::Failed, "the package " + _name + " was destroyed");
  }
  _bundles.clear();
  auto operations = std::move(_operations);
  _operations.clear();
  // Operations that have already gone are skipped, and Abort does nothing to finished ones. For
  // the rest, completion callbacks run in the next UpdateOperations, not inside this call.
  for (auto& weak : operations)
    if (auto operation = weak.lock()) operation->Abort();
}

}  // namespace Engine::Assets
