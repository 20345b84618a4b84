/*
 * Loads pass through one funnel: PreCheck picks the package, the package yields a handle, and
 * AddCache files it under the caller's tag in one of two maps, one for assets and one for raw
 * files. ReleaseAsset empties a tag in both maps and then lets the package unload. Asynchronous
 * loads wait on handles that finish only while package operations advance, which the frame hook
 * set by Init takes care of. Initialisations share StartInitialization, which registers the
 * package, starts it and removes it again on failure.
 */
#include "framework/res/ResKit.h"

#include "framework/core/AudioKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/core/App.h"
#include "framework/res/BuildinQueryServices.h"
#include "framework/res/GameSetting.h"
#include "framework/res/HTXOR.h"
#include "framework/res/RemoteServices.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"

namespace fs = std::filesystem;

namespace Loom {

namespace Assets = Engine::Assets;

namespace {

constexpr const char* kNoPackage = "需要设置默认ResourcePackage，或者传入ResourcePackage";
constexpr std::uint64_t kResumeThreshold = 1024 * 1024;

}  // namespace

// Covers a kit that goes away without Destroy. After Destroy the hook fields are already cleared,
// so this does nothing.
ResKit::~ResKit() { RemoveFrameHook(); }

IKitMaker<ResKit>& ResKit::Maker() {
  class Maker : public IKitMaker<ResKit> {
   public:
    std::shared_ptr<ResKit> Make() override { return std::make_shared<ResKit>(); }
    void Init(ResKit& kit, const std::shared_ptr<ILogger>& logger) override {
      kit.Init(logger);
      // Both loaders are static functions that ask App::Res() on each call, so the audio and
      // render sides hold no pointer to this kit.
      AudioKit::SetClipLoader(&LoadAudioClip);
      Engine::RenderAssets::SetSpriteLoader(&LoadTemplateSprite);
    }
    void Destroy(ResKit& kit) override { kit.Destroy(); }
  };
  static Maker maker;
  return maker;
}

// Sprites named by templates ("Assets/..." paths) come from the default package; other paths are
// files on disk.
std::shared_ptr<Engine::Sprite> ResKit::LoadTemplateSprite(const std::string& path) {
  // Without a kit even an "Assets/" path is tried as a file on disk.
  auto* res = App::Res();
  if (res && path.starts_with("Assets/")) return res->LoadAsset<Engine::Sprite>(path, kTemplateSpriteTag);
  return Engine::Sprite::Create(Engine::Texture::FromFile(path));
}

std::shared_ptr<Engine::AudioClip> ResKit::LoadAudioClip(const std::string& path, const std::string& tag,
                                                         const std::string& packageName) {
  auto* res = App::Res();
  if (!res) return nullptr;
  // An unknown package name gives null here, which LoadRawData treats as the default package.
  auto bytes = res->LoadRawData(path, tag, packageName.empty() ? nullptr : res->TryGetPackage(packageName));
  auto clip = bytes ? Engine::AudioClip::FromBytes(path, {bytes->begin(), bytes->end()}) : nullptr;
  if (!clip) res->ReleaseAsset(tag);  // a failed load leaves no handle behind
  return clip;
}

// ---- set-up ----------------------------------------------------------------------------------

void ResKit::Init(std::shared_ptr<ILogger> logger) {
  _logger = logger ? std::move(logger) : LogKit::Logger();
  Assets::Initialize(_logger);
  _assetCache.clear();
  _rawFileCache.clear();
  // Comes last, so that the hook is added only after the package system has been initialised.
  InstallFrameHook();
}

void ResKit::Destroy() {
  _assetCache.clear();
  _rawFileCache.clear();
  _defaultPackage.reset();
  Assets::Shutdown();
  // The hook may go after the shutdown because everything runs on the main thread: no frame can
  // call it in between.
  RemoveFrameHook();
}

void ResKit::InstallFrameHook() {
  // Removing the old hook first keeps a second Init from leaving two hooks that both advance the
  // operations.
  RemoveFrameHook();
  auto* runtime = Engine::Runtime::Current();
  if (runtime == nullptr) {
    Engine::LogWarning("the resource kit found no running frame loop: package operations wait for UpdateOperations");
    return;
  }
  _hookRuntime = runtime;
  // The lambda captures nothing, so the hook itself does not depend on this kit's lifetime.
  _hookId = runtime->AddHook(Engine::FramePhase::AfterLateUpdate, [] { Assets::UpdateOperations(); });
}

void ResKit::RemoveFrameHook() {
  // The stored runtime may be gone by now, so its address is only compared with the current one
  // and used when they match. A hook in an earlier runtime is simply forgotten.
  if (_hookRuntime != nullptr && Engine::Runtime::Current() == _hookRuntime) _hookRuntime->RemoveHook(_hookId);
  _hookRuntime = nullptr;
  _hookId = 0;
}

// ---- packages --------------------------------------------------------------------------------

ResKit::Package ResKit::CreatePackage(std::string_view packageName) { return Assets::CreatePackage(packageName); }

ResKit::Package ResKit::TryGetPackage(std::string_view packageName) const { return Assets::TryGetPackage(packageName); }

ResKit::Package ResKit::GetPackage(std::string_view packageName) const { return Assets::GetPackage(packageName); }

// The parameters come as a function so that they are built only once the name has been accepted
// and the package created. It is called before this method returns, which is why InitHostPackage
// can capture its arguments by reference.
ResKit::InitOperation ResKit::StartInitialization(const std::string& packageName,
                                                  const std::function<Assets::InitializeParameters()>& parameters) {
  if (TryGetPackage(packageName)) return nullptr;
  auto package = CreatePackage(packageName);
  if (!package) return nullptr;
  auto operation = package->InitializeAsync(parameters());
  // A failed package would stay registered and refuse every later initialisation.
  std::weak_ptr<Assets::ResourcePackage> weak = package;
  // The callback takes a weak pointer, so it does not keep the package alive by itself.
  operation->AddCompleted([weak, packageName](Assets::AsyncOperationBase& done) {
    if (done.Status() == Assets::EOperationStatus::Succeed) return;
    LogKit::E("package " + packageName + " failed to initialise: " + done.Error());
    auto failed = weak.lock();
    // Compares identity as well as name: if the package was destroyed and another registered under
    // the same name meanwhile, the newer one must stay.
    if (failed && Assets::TryGetPackage(packageName) == failed) Assets::DestroyPackage(packageName);
  });
  return operation;
}

ResKit::InitOperation ResKit::InitSimulatePackage(const std::string& packageName) {
  // Editor-simulate reads the asset roots directly, so no build pipeline is involved.
  return StartInitialization(packageName, [] { return Assets::EditorSimulateModeParameters{}; });
}

ResKit::InitOperation ResKit::InitOfflinePackage(const std::string& packageName) {
  return StartInitialization(packageName,
                             [] { return Assets::OfflinePlayModeParameters{std::make_shared<DecryptoHTXOR>()}; });
}

ResKit::InitOperation ResKit::InitHostPackage(const std::string& packageName, const std::string& generation) {
  return StartInitialization(packageName, [&] {
    const auto* setting = GameSettingData::Setting();
    Assets::HostPlayModeParameters parameters;
    parameters.decryptionServices = std::make_shared<DecryptoHTXOR>();
    parameters.buildinQueryServices = std::make_shared<BuildinQueryServices>();
    parameters.remoteServices = std::make_shared<RemoteServices>(setting ? setting->GetCdnUrl() : std::string(),
                                                                 setting ? setting->GetCdnUrlFallback() : std::string(),
                                                                 generation, packageName);
    parameters.resumeThreshold = kResumeThreshold;
    return parameters;
  });
}

void ResKit::DestroyPackage(std::string_view packageName, bool isDeleteCacheFile) {
  // The sandbox has to be cleared first, since it is found through the registered package; once
  // that is destroyed, the lookup by name would find nothing to clear.
  if (isDeleteCacheFile) ClearPackageSandbox(packageName);
  Assets::DestroyPackage(packageName);
}

void ResKit::ClearPackageSandbox(std::string_view packageName) {
  if (auto package = TryGetPackage(packageName)) ClearPackageSandbox(package);
}

void ResKit::ClearPackageSandbox(const Package& package) {
  if (!package) return;
  if (!package->ClearSandbox()) LogKit::E("cannot delete the sandbox of the package " + package->PackageName());
}

std::string ResKit::GetDefaultSandboxRoot() { return Assets::DefaultSandboxRoot().string(); }

bool ResKit::ClearAllCache(std::string_view packagePrefix) {
  if (packagePrefix.empty()) {
    LogKit::E("ClearAllCache refuses an empty package prefix: it would delete every package's cache");
    return false;
  }
  const fs::path root = GetDefaultSandboxRoot();
  LogKit::I("vantryAssetCacheRoot: " + root.string());
  std::error_code ec;
  // exists() returns false both for a missing folder and for a failed query, and only ec tells
  // them apart. A missing root means there is nothing to delete and counts as success; an
  // unreadable one returns false.
  if (!fs::exists(root, ec)) {
    if (ec) LogKit::E("ClearAllCache cannot read " + root.string() + ": " + ec.message());
    return !ec;
  }
  for (const auto& entry : Engine::Files::Enumerate(root, false, false)) {
    const std::string name = entry.filename().string();
    // A prefix match, not a whole name: "Main" takes the folders "Main" and "MainExtra" but leaves
    // "OldMain". Plain files in the root are skipped.
    if (!name.starts_with(packagePrefix) || !fs::is_directory(entry, ec)) continue;
    LogKit::I("Delete: " + name);
    if (!Engine::Files::DeleteRecursive(entry)) {
      LogKit::E("ClearAllCache cannot delete " + entry.string());
      // Stops at the first failure: folders deleted before it stay deleted, and later ones are not
      // tried.
      return false;
    }
  }
  return true;
}

void ResKit::UnloadUnusedAssets(const Package& package) {
  if (auto target = PreCheck(package)) target->UnloadUnusedAssets();
}

// ---- loading ---------------------------------------------------------------------------------

ResKit::Package ResKit::PreCheck(Package package) const {
  // An explicit package wins over the default one. Callers must handle null, which is returned
  // only after the error has been logged.
  if (package) return package;
  if (_defaultPackage) return _defaultPackage;
  LogKit::E(kNoPackage);
  return nullptr;
}

bool ResKit::IsAssetLoaded(std::string_view path, std::type_index type, Package package) const {
  // Picks the package without PreCheck, so asking when there is no package quietly answers false
  // instead of logging an error.
  const Package target = package ? package : _defaultPackage;
  return target && target->IsLoaded(path, type);
}

ResKit::Package ResKit::ByName(std::string_view packageName) const {
  return packageName.empty() ? nullptr : TryGetPackage(packageName);
}

std::shared_ptr<Assets::AssetHandle> ResKit::LoadAssetHandle(std::string_view path, std::type_index type,
                                                             std::string_view tag, Package package, bool async) {
  auto target = PreCheck(std::move(package));
  std::shared_ptr<Assets::AssetHandle> handle;
  if (target) handle = async ? target->LoadAssetAsync(path, type) : target->LoadAssetSync(path, type);
  // Called even when the handle is null: AddCache then logs the second error and stores nothing.
  AddCache(tag, handle);
  return handle;
}

std::shared_ptr<Assets::RawFileHandle> ResKit::LoadRawHandle(std::string_view path, std::string_view tag,
                                                             Package package, bool async) {
  auto target = PreCheck(std::move(package));
  std::shared_ptr<Assets::RawFileHandle> handle;
  if (target) handle = async ? target->LoadRawFileAsync(path) : target->LoadRawFileSync(path);
  AddCache(tag, handle);
  return handle;
}

void ResKit::AddCache(std::string_view tag, const std::shared_ptr<Assets::AssetHandle>& handle) {
  if (!handle) {
    LogKit::E("handle is null");
    return;
  }
  // Keyed by handle id, so a handle that arrives twice under one tag is kept once and later
  // released once. The same id under another tag gets an entry of its own there.
  _assetCache[std::string(tag)].try_emplace(handle->Id(), handle);
}

// Raw files have their own map, so an asset handle and a raw handle with the same id can sit under
// one tag without displacing each other.
void ResKit::AddCache(std::string_view tag, const std::shared_ptr<Assets::RawFileHandle>& handle) {
  if (!handle) {
    LogKit::E("handle is null");
    return;
  }
  _rawFileCache[std::string(tag)].try_emplace(handle->Id(), handle);
}

Engine::SchedulerAwaiter ResKit::WaitFor(std::shared_ptr<Assets::HandleBase> handle, Engine::CancellationToken token) {
  // A released handle (its tag released meanwhile) never becomes done: stop waiting then too.
  return Engine::WaitUntil([handle = std::move(handle)] { return handle->IsDone() || !handle->IsValid(); },
                           std::move(token));
}

std::optional<std::string> ResKit::LoadRawData(std::string_view path, std::string_view tag, Package package) {
  auto handle = LoadRawHandle(path, tag, std::move(package), false);
  return handle ? handle->GetRawFileData() : std::nullopt;
}

// Path and tag are taken by value so that the coroutine owns them and the caller's strings may go
// away while it is suspended.
Engine::Task<std::optional<std::string>> ResKit::LoadRawDataAsync(std::string path, std::string tag, Package package) {
  auto handle = LoadRawHandle(path, tag, std::move(package), true);
  if (!handle) throw std::runtime_error("no package to load " + path + " from");
  // The empty token means this wait cannot be cancelled from outside; it ends when the handle is
  // done or is released through its tag.
  auto done = WaitFor(handle, {});
  co_await done;
  co_return handle->GetRawFileData();
}

Engine::Task<Engine::Scene*> ResKit::LoadSceneAsync(std::string path, Assets::LoadSceneMode mode, bool suspendLoad,
                                                    std::uint32_t priority, Package package) {
  auto target = PreCheck(std::move(package));
  if (!target) throw std::runtime_error("no package to load the scene " + path + " from");
  auto handle = target->LoadSceneAsync(path, mode, suspendLoad, priority);
  // The scene handle is put in neither cache, so ReleaseAsset cannot end this wait; the lambda and
  // the coroutine keep the handle alive until it is done.
  auto done = Engine::WaitUntil([handle] { return handle->IsDone(); });
  co_await done;
  co_return handle->GetScene();
}

void ResKit::ReleaseAsset(std::string_view tag, std::string_view packageName) {
  if (auto it = _assetCache.find(tag); it != _assetCache.end()) {
    // The handles are moved out and the tag erased before any Release, so whatever a release sets
    // off finds the tag already gone and cannot disturb the loop.
    auto handles = std::move(it->second);
    _assetCache.erase(it);
    for (auto& [id, handle] : handles) handle->Release();
  }
  if (auto it = _rawFileCache.find(tag); it != _rawFileCache.end()) {
    auto handles = std::move(it->second);
    _rawFileCache.erase(it);
    for (auto& [id, handle] : handles) handle->Release();
  }
  // The name only selects which package unloads; the tag's handles have been released above
  // whatever package they came from. With no name and no default package, PreCheck logs its error
  // and nothing is unloaded.
  if (packageName.empty()) {
    UnloadUnusedAssets(nullptr);
  } else if (auto package = TryGetPackage(packageName)) {
    package->UnloadUnusedAssets();
  }
}

// Sums both maps: two assets and one raw file under a tag give 3. It looks up with find, so asking
// about an unknown tag returns 0 without creating an entry.
std::size_t ResKit::CachedHandleCount(std::string_view tag) const {
  std::size_t count = 0;
  if (auto it = _assetCache.find(tag); it != _assetCache.end()) count += it->second.size();
  if (auto it = _rawFileCache.find(tag); it != _rawFileCache.end()) count += it->second.size();
  return count;
}

}  // namespace Loom
