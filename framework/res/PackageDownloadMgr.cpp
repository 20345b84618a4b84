/*
 * Decides whether a package needs downloading for a generation and, if so, runs the download as a
 * step machine. A request to the coroutine DownLoadPackage first has EnsurePackage create or await
 * the package, then waits out a download of another generation, repoints the remote addresses and
 * asks IsAllCache whether the files are there already. If they are not, the callback overload
 * starts a PackageDownloadOperation or joins the running one, and its completion records the
 * version that later requests with "" expect. Two maps keyed by package name tie concurrent
 * requests together: running downloads and host initialisations.
 */
#include "framework/res/PackageDownloadMgr.h"

#include <exception>
#include <stdexcept>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityOperation.h"
#include "framework/res/GameSetting.h"
#include "framework/res/ResKit.h"
#include "framework/res/RemoteServices.h"
#include "platform/assets/Package.h"
#include "platform/assets/PackageOperations.h"

namespace Loom {

using Engine::Assets::EOperationStatus;
using Engine::Assets::EPlayMode;
using Engine::Assets::ResourcePackage;

std::string GenerationVersionKey(const std::string& generation) {
  return std::string(Define::LocalStorage::GENERATION_TO_VANTRY) + generation;
}

// Missing storage and a generation without a record both give "", so callers treat them alike.
std::string RecordedPackageVersion(const std::string& generation) {
  auto* storage = App::LocalStorage();
  return storage ? storage->GetData(GenerationVersionKey(generation), "") : std::string();
}

// A recorded version wins over the built-in copy's. Say the settings row has generation "g1" and
// version "3": with "5" recorded for "g1" the answer is "5", with nothing recorded it is "3", and
// for an unrecorded "g2" it is "". The package name matters only for the fallback, since the
// record's key holds the generation alone.
std::string ExpectedPackageVersion(const std::string& packageName, const std::string& generation) {
  std::string recorded = RecordedPackageVersion(generation);
  if (!recorded.empty()) return recorded;
  // Nothing downloaded for this generation yet: a built-in copy of it serves without the host.
  auto* setting = GameSettingData::Setting();
  const auto* row = setting ? setting->GetDefaultPackageElement(packageName) : nullptr;
  // && binds tighter than ?:, so a null row takes the "" branch without its fields being read.
  return row && row->generation == generation ? row->vantryVersion : std::string();
}

namespace {

// Missing storage is logged and does not undo the download; requests with "" then fall back on the
// built-in copy's version.
void RecordPackageVersion(const std::string& generation, const std::string& version) {
  if (auto* storage = App::LocalStorage())
    storage->SetData(GenerationVersionKey(generation), version);
  else
    LogKit::E("no local storage to keep the version of generation " + generation);
}

// The packages are made and looked up through the resource kit.
ResKit* Res() {
  auto* res = App::Res();
  if (!res) LogKit::E("PackageDownloadMgr: the resource kit is not running");
  return res;
}

std::shared_ptr<ResourcePackage> FindPackage(const std::string& packageName) {
  auto* res = Res();
  return res ? res->TryGetPackage(packageName) : nullptr;
}

std::shared_ptr<Engine::Assets::InitializationOperation> InitHostPackage(const std::string& packageName,
                                                                         const std::string& generation) {
  auto* res = Res();
  return res ? res->InitHostPackage(packageName, generation) : nullptr;
}

std::shared_ptr<Engine::Assets::InitializationOperation> InitSimulatePackage(const std::string& packageName) {
  auto* res = Res();
  return res ? res->InitSimulatePackage(packageName) : nullptr;
}

// A package whose initialisation failed is not left behind: the next request tries again.
void DestroyUninitialisedPackage(const std::string& packageName) {
  auto package = FindPackage(packageName);
  // Res() needs no test here, because FindPackage yields a package only when the kit exists. A
  // package that did initialise is kept.
  if (package && package->InitializeStatus() != EOperationStatus::Succeed) Res()->DestroyPackage(packageName, false);
}

const BuiltinPackageElement* SettingRow(const std::string& packageName) {
  auto* setting = GameSettingData::Setting();
  return setting ? setting->GetDefaultPackageElement(packageName) : nullptr;
}

}  // namespace

// ---- ResourcePackageExtension ------------------------------------------------------------------

bool ResourcePackageExtension::IsAllCache(const ResourcePackage& package, const std::optional<std::string>& version) {
  const auto manifest = package.ActiveManifest();
  if (!manifest) {
    LogKit::E("不存在资源包 " + package.PackageName());
    return false;
  }
  // nullopt skips this test, while "" is compared like any other text and so matches no manifest
  // that carries a version.
  if (version && *version != manifest->PackageVersion()) {
    LogKit::E("版本号不同");
    return false;
  }
  if (package.PlayMode() != EPlayMode::HostPlayMode) {
    LogKit::E("IsAllCache只能在Host模式使用");
    return false;
  }
  // The two places are judged separately and not added up: with bundle A only cached and bundle B
  // only built in, both flags fall and the answer is false. Each flag falls once, so its message
  // is logged at most once per call. A manifest without bundles counts as complete.
  bool allCached = true;
  bool allBuiltin = true;
  for (const auto& bundle : manifest->Bundles()) {
    if (allCached && !package.IsBundleCached(bundle)) {
      allCached = false;
      LogKit::I("持久化目录未全部缓存");
    }
    if (allBuiltin && !package.IsBundleBuiltin(bundle)) {
      allBuiltin = false;
      LogKit::I("streaming未全部缓存");
    }
  }
  return allCached || allBuiltin;
}

// ---- PackageDownloadOperation ------------------------------------------------------------------

PackageDownloadOperation::PackageDownloadOperation(std::string packageName, std::string generation,
                                                   ProgressCallback onProgress)
    : _packageName(std::move(packageName)), _downloadGeneration(std::move(generation)) {
  AddProgress(std::move(onProgress));
}

PackageDownloadOperation::~PackageDownloadOperation() = default;

// Empty callbacks are dropped here, so ReportProgress can call its entries without testing them.
void PackageDownloadOperation::AddProgress(ProgressCallback onProgress) {
  if (onProgress) _onProgress.push_back(std::move(onProgress));
}

void PackageDownloadOperation::OnStart() {
  _remotePackageVersion.clear();
  _downloaderOperation.reset();
  _step = ESteps::TryInitPackage;
}

// Each step answers whether the next one may run in the same update.
void PackageDownloadOperation::OnUpdate() {
  // A step that returns true has set _step to its successor, which runs at once; false means
  // waiting or finished. With an existing package, the first update passes TryInitPackage, issues
  // the version request in UpdateVersion and stops there until that request is done. IsDone() ends
  // the loop as soon as a step has finished the operation.
  for (bool next = true; next && !IsDone();) {
    switch (_step) {
      case ESteps::TryInitPackage: next = TryInitPackage(); break;
      case ESteps::PackageInitializing: next = PackageInitializing(); break;
      case ESteps::UpdateVersion: next = UpdateVersion(); break;
      case ESteps::UpdateManifest: next = UpdateManifest(); break;
      case ESteps::CreateLoader: next = CreateLoader(); break;
      case ESteps::BeginDownload: next = BeginDownload(); break;
      case ESteps::Downloading: next = Downloading(); break;
      case ESteps::ClearCache: next = ClearCache(); break;
      case ESteps::None:
      case ESteps::Done: next = false; break;
    }
  }
}

void PackageDownloadOperation::OnAbort() {
  if (_step == ESteps::Done) return;
  // Only the file download is cancelled here; an abort in an earlier step finds no downloader and
  // has nothing to cancel.
  if (_downloaderOperation && !_downloaderOperation->IsDone()) _downloaderOperation->CancelDownload();
}

void PackageDownloadOperation::Finish(bool succeeded, std::string error) {
  // Set before the result is reported, so that code reacting to the completion sees Done and a
  // late OnAbort does nothing.
  _step = ESteps::Done;
  if (succeeded)
    Succeed();
  else
    Fail(std::move(error));
}

bool PackageDownloadOperation::TryInitPackage() {
  // An existing package skips initialisation, whichever request created it.
  _resourcePackage = FindPackage(_packageName);
  if (_resourcePackage) {
    _step = ESteps::UpdateVersion;
    return true;
  }
  _initializationOperation = InitHostPackage(_packageName, _downloadGeneration);
  // InitHostPackage returns just the initialisation, so the package itself has to be looked up
  // again.
  _resourcePackage = FindPackage(_packageName);
  if (!_initializationOperation || !_resourcePackage) {
    Finish(false, "the package " + _packageName + " could not be created");
    return false;
  }
  _step = ESteps::PackageInitializing;
  return true;
}

bool PackageDownloadOperation::PackageInitializing() {
  if (!_initializationOperation->IsDone()) return false;
  if (_initializationOperation->Status() != EOperationStatus::Succeed) {
    // Destroyed before the failure is reported, so that a new request made in answer to it finds
    // no half-made package.
    DestroyUninitialisedPackage(_packageName);
    Finish(false, _initializationOperation->Error());
    return false;
  }
  _step = ESteps::UpdateVersion;
  return true;
}

bool PackageDownloadOperation::UpdateVersion() {
  // The stored handle marks the request as sent. This step runs again on each update while it
  // waits, and without the test it would send a new request every time. UpdateManifest and
  // ClearCache work the same way.
  if (!_updatePackageVersionOperation) {
    LogKit::I("更新Package Version...");
    _updatePackageVersionOperation = _resourcePackage->RequestPackageVersionAsync(false, 60);
  }
  if (!_updatePackageVersionOperation->IsDone()) return false;
  if (_updatePackageVersionOperation->Status() != EOperationStatus::Succeed) {
    LogKit::E(_updatePackageVersionOperation->Error());
    Finish(false, _updatePackageVersionOperation->Error());
    return false;
  }
  _remotePackageVersion = _updatePackageVersionOperation->PackageVersion();
  _step = ESteps::UpdateManifest;
  return true;
}

bool PackageDownloadOperation::UpdateManifest() {
  if (!_updatePackageManifestOperation) {
    LogKit::I("更新资源清单...");
    // The manifest follows the version just found on the host, not the version the caller
    // expected.
    _updatePackageManifestOperation = _resourcePackage->UpdatePackageManifestAsync(_remotePackageVersion, true, 60);
  }
  if (!_updatePackageManifestOperation->IsDone()) return false;
  if (_updatePackageManifestOperation->Status() != EOperationStatus::Succeed) {
    LogKit::E(_updatePackageManifestOperation->Error());
    Finish(false, _updatePackageManifestOperation->Error());
    return false;
  }
  _step = ESteps::CreateLoader;
  return true;
}

bool PackageDownloadOperation::CreateLoader() {
  LogKit::I("创建补丁下载器...");
  // Same argument order as in ProcedureHotUpdate, where the constants name them: simultaneous
  // downloads, tries after a failure, timeout in seconds.
  _downloaderOperation = _resourcePackage->CreateResourceDownloader(10, 3, 60);
  const int count = _downloaderOperation->TotalDownloadCount();
  // The device already holds every file the manifest needs, so the operation succeeds here without
  // passing through the download and cleaning steps.
  if (count == 0) {
    LogKit::I("没有下载文件");
    _step = ESteps::None;
    Succeed();
    return false;
  }
  LogKit::I(Format("需要下载的文件数量：{0}", {LogKit::ToText(count)}));
  _step = ESteps::BeginDownload;
  return true;
}

bool PackageDownloadOperation::BeginDownload() {
  LogKit::I("开始下载补丁文件...");
  // This operation owns the downloader, which owns the callback. A strong pointer in the callback
  // would close that circle and keep all of them alive, so it holds a weak one and drops reports
  // once the operation is gone.
  std::weak_ptr<AsyncOperationBase> weak = weak_from_this();
  _downloaderOperation->OnDownloadProgress = [weak](int totalCount, int currentCount, std::int64_t totalBytes,
                                                    std::int64_t currentBytes) {
    if (auto self = weak.lock())
      static_cast<PackageDownloadOperation&>(*self).ReportProgress(totalCount, currentCount, totalBytes, currentBytes);
  };
  // Started after the callback is in place, so that no early report is missed.
  _downloaderOperation->BeginDownload();
  _step = ESteps::Downloading;
  return true;
}

bool PackageDownloadOperation::Downloading() {
  if (!_downloaderOperation->IsDone()) return false;
  if (_downloaderOperation->Status() != EOperationStatus::Succeed) {
    LogKit::E(_downloaderOperation->Error());
    Finish(false, _downloaderOperation->Error());
    return false;
  }
  LogKit::I("下载完成");
  _step = ESteps::ClearCache;
  return true;
}

bool PackageDownloadOperation::ClearCache() {
  if (!_clearUnusedCacheFilesOperation)
    _clearUnusedCacheFilesOperation = _resourcePackage->ClearUnusedCacheFilesAsync();
  if (!_clearUnusedCacheFilesOperation->IsDone()) return false;
  // Old files left behind do not make the download fail.
  if (_clearUnusedCacheFilesOperation->Status() != EOperationStatus::Succeed)
    LogKit::E(_clearUnusedCacheFilesOperation->Error());
  Finish(true);
  return false;
}

void PackageDownloadOperation::ReportProgress(int totalCount, int currentCount, std::int64_t totalBytes,
                                              std::int64_t currentBytes) {
  // Works on a copy because a callback may call AddProgress, and growing the vector during the
  // loop would invalidate its iterators. A callback added this way gets its first report next
  // time.
  const auto callbacks = _onProgress;
  for (const auto& callback : callbacks) callback(totalCount, currentCount, totalBytes, currentBytes);
}

// ---- PackageDownloadMgr ------------------------------------------------------------------------

bool PackageDownloadMgr::IsCachedPackage(const std::string& packageName, const std::string& generation,
                                         const std::optional<std::string>& version) {
  // A pure query: it creates nothing, and a package that is absent or still initialising counts as
  // not cached.
  auto package = FindPackage(packageName);
  if (!package || package->InitializeStatus() != EOperationStatus::Succeed) return false;
  std::optional<std::string> expected = version;
  // Stays "" when nothing is recorded and no built-in copy fits, and IsAllCache then answers
  // false.
  if (expected && expected->empty()) expected = ExpectedPackageVersion(packageName, generation);
  return ResourcePackageExtension::IsAllCache(*package, expected);
}

Engine::Task<bool> PackageDownloadMgr::EnsurePackage(std::string packageName, std::string generation, bool simulate) {
  // The parameters are taken by value because the coroutine may suspend and outlive the caller's
  // strings.
  auto package = FindPackage(packageName);
  std::shared_ptr<Engine::Assets::InitializationOperation> init;
  if (!package) {
    init = simulate ? InitSimulatePackage(packageName) : InitHostPackage(packageName, generation);
    // Kept so that a second request can wait on the same initialisation. If A creates the package
    // and B asks before it is ready, B finds it not yet succeeded and takes A's handle from this
    // map. On success the entry stays until DownLoadPackage removes it.
    if (init && !simulate) _downloadInitializationOperation[packageName] = init;
  } else if (package->InitializeStatus() != EOperationStatus::Succeed) {
    // Another request is creating it.
    if (auto it = _downloadInitializationOperation.find(packageName); it != _downloadInitializationOperation.end())
      init = it->second;
  }
  // With no initialisation to wait for, the answer is simply whether the package exists.
  if (!init) co_return FindPackage(packageName) != nullptr;
  co_await *init;
  if (init->Status() == EOperationStatus::Succeed) co_return true;
  // A package left half made would fail every later request until the next start.
  _downloadInitializationOperation.erase(packageName);
  DestroyUninitialisedPackage(packageName);
  LogKit::E(init->Error());
  co_return false;
}

Engine::Task<void> PackageDownloadMgr::DownLoadPackage(std::string packageName, std::string generation,
                                                       std::optional<std::string> version,
                                                       std::function<void()> onSuccess, std::function<void()> onFail,
                                                       std::function<void(float)> onProgress) {
  // These helpers refer to the coroutine's own parameters, so they may be used only inside its
  // body and must not be stored in a callback that could outlive it.
  auto succeed = [&] {
    if (onSuccess) onSuccess();
  };
  auto fail = [&] {
    if (onFail) onFail();
  };
  const auto* row = SettingRow(packageName);
  // The row is read before the first co_await, so no pointer into the settings is held across a
  // wait.
  const bool simulate = row && row->playMode == 0;
  // Taken before "" is replaced below. A request with "" may turn into "5", yet it must not count
  // as asking for exactly "5" when an offline package is checked later.
  const bool exactVersion = version && !version->empty();
  if (!simulate) {
    // A simulated package gets by without a generation; for the others it selects the addresses
    // and the version record.
    if (generation.empty()) {
      LogKit::E("generation is null");
      fail();
      co_return;
    }
    if (version && version->empty()) version = ExpectedPackageVersion(packageName, generation);
    LogKit::I("获取本地版本号：" + version.value_or("") + ", " + generation + ", " + packageName);
  }

  bool ready = false;
  try {
    ready = co_await EnsurePackage(packageName, generation, simulate);
  } catch (const std::exception& e) {
    // An exception leaves EnsurePackage before its own clean-up, so the entry is removed here;
    // otherwise later requests could pick up the failed initialisation.
    _downloadInitializationOperation.erase(packageName);
    fail();
    LogKit::E(e.what());
    co_return;
  }
  if (!ready) {
    fail();
    co_return;
  }
  if (simulate) {
    // Nothing is fetched for a simulated package, so full progress is reported once, ahead of
    // success.
    if (onProgress) onProgress(1);
    succeed();
    co_return;
  }
  // A download of another generation must end before the package's addresses may change.
  while (auto running = RunningOperation(packageName)) {
    // The same generation needs no wait, since the call further down joins that operation. After a
    // wait the lookup is repeated, because another request may have started a new download
    // meanwhile.
    if (running->GetVersion() == generation) break;
    co_await *running;
  }
  // Looked up only now, because the package may have been destroyed during the waits above.
  auto package = FindPackage(packageName);
  if (!package) {
    fail();
    co_return;
  }
  if (package->PlayMode() != EPlayMode::HostPlayMode) {
    // A package that ships whole with the application (the default package) is there already,
    // unless another exact version is asked for.
    _downloadInitializationOperation.erase(packageName);
    if (package->PlayMode() == EPlayMode::OfflinePlayMode && exactVersion && *version != package->GetPackageVersion()) {
      LogKit::E("版本号不同");
      fail();
    } else {
      succeed();
    }
    co_return;
  }
  // An existing package may still point at an earlier generation, and the operation does not
  // repoint it. This therefore has to come before the version request. Remote services of another
  // type are left as they are.
  if (auto remote = std::dynamic_pointer_cast<RemoteServices>(package->RemoteServices()))
    remote->SetGeneration(generation);
  _downloadInitializationOperation.erase(packageName);
  // An expected version that differs from the active manifest's also answers false here and so
  // leads to a download.
  if (ResourcePackageExtension::IsAllCache(*package, version)) {
    succeed();
    co_return;
  }

  Engine::CompletionSource<void> done;
  // The callbacks are copied into the lambdas, unlike in succeed and fail, because the operation
  // holds them beyond this statement.
  DownLoadPackage(
      packageName, generation,
      [done, onSuccess, onFail](PackageDownloadOperation& operation) mutable {
        if (operation.Status() != EOperationStatus::Succeed) {
          if (onFail) onFail();
          done.TrySetException(std::make_exception_ptr(std::runtime_error("Fail")));
          return;
        }
        auto downloaded = FindPackage(operation.PackageName());
        const std::string downloadedVersion = downloaded ? downloaded->GetPackageVersion() : std::string();
        LogKit::I("设置版本号：" + downloadedVersion + ", " + operation.GetVersion());
        // Recorded before onSuccess, so a request made from that callback already expects the new
        // version. The generation is the operation's own.
        RecordPackageVersion(operation.GetVersion(), downloadedVersion);
        if (onSuccess) onSuccess();
        done.TrySetResult();
      },
      [onProgress](int, int, std::int64_t totalBytes, std::int64_t currentBytes) {
        // The share is computed in double and then narrowed: 262144 of 1048576 bytes gives 0.25.
        // An unknown or zero total reports 0 instead of dividing by zero.
        if (onProgress)
          onProgress(totalBytes > 0 ? static_cast<float>(static_cast<double>(currentBytes) / totalBytes) : 0.0f);
      });
  auto finished = done.GetTask();
  // After a failed operation this throws the "Fail" set above, by which time onFail has run.
  co_await std::move(finished);
}

void PackageDownloadMgr::DownLoadPackage(const std::string& packageName, const std::string& generation,
                                         CompletedCallback onCompleted,
                                         PackageDownloadOperation::ProgressCallback onProgress) {
  // The downcast holds because this wrapper is added to PackageDownloadOperation objects only.
  auto completed = [onCompleted](Engine::Assets::AsyncOperationBase& operation) {
    if (onCompleted) onCompleted(static_cast<PackageDownloadOperation&>(operation));
  };
  if (auto running = RunningOperation(packageName)) {
    LogKit::E("已经存在下载任务：packageName" + packageName + ", downloading version" + running->GetVersion() +
              ", new version" + generation);
    // Both callers get the one result, and the joining caller's progress starts with the next
    // report.
    if (running->GetVersion() == generation) {
      running->AddCompleted(completed);
      running->AddProgress(std::move(onProgress));
    } else {
      // Another generation has a download of its own once the running one has ended.
      running->AddCompleted([this, packageName, generation, onCompleted, onProgress](auto&) {
        // Goes through the whole method again, so of two waiting requests for "g2" the first
        // starts the download and the second joins it.
        DownLoadPackage(packageName, generation, onCompleted, onProgress);
      });
    }
    return;
  }
  auto operation = std::make_shared<PackageDownloadOperation>(packageName, generation, std::move(onProgress));
  // Registered before the caller's callback, so that the finished operation can leave the map
  // before a follow-up request looks there. The manager is held by plain pointer and must outlive
  // its operations.
  operation->AddCompleted([this](Engine::Assets::AsyncOperationBase& finished) {
    // Only this very operation: an aborted one may have been followed by a newer one.
    auto& self = static_cast<PackageDownloadOperation&>(finished);
    auto it = _downloadOperations.find(self.PackageName());
    if (it != _downloadOperations.end() && it->second.get() == &self) _downloadOperations.erase(it);
  });
  operation->AddCompleted(completed);
  // Entered before the start, so that an operation ending at once still finds its entry to remove.
  _downloadOperations[packageName] = operation;
  Utility::Operation::StartOperation(operation);
}

std::shared_ptr<PackageDownloadOperation> PackageDownloadMgr::RunningOperation(const std::string& packageName) const {
  auto it = _downloadOperations.find(packageName);
  return it == _downloadOperations.end() ? nullptr : it->second;
}

void PackageDownloadMgr::AbortDownload(const std::string& packageName) {
  auto it = _downloadOperations.find(packageName);
  if (it == _downloadOperations.end()) return;
  // This copy keeps the operation alive once the map lets go of it. Erasing before Abort means a
  // request made from the completion starts afresh instead of joining the aborted download.
  auto operation = it->second;
  _downloadOperations.erase(it);
  operation->Abort();
}

void PackageDownloadMgr::AbortAllDownload() {
  // Completions running during Abort may add or erase entries, so the loop walks a map of its own.
  // The clear is needed because a moved-from map has no guaranteed content.
  auto operations = std::move(_downloadOperations);
  _downloadOperations.clear();
  for (auto& [name, operation] : operations) operation->Abort();
}

}  // namespace Loom
