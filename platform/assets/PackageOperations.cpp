/*
 * Carries out a package's asynchronous work in small steps, each operation polling its requests
 * from OnUpdate instead of blocking. In host play mode the usual path is to initialise, fetch a
 * version text, bring in the manifest of that version, download bundles, then clear files that the
 * active manifest no longer names. The operations share state through the package, chiefly its
 * status and active manifest, and through the sandbox and staging folders on disk. Files are
 * checked and saved before the package is switched to them, so a failed step leaves the previous
 * manifest active. The load operations at the end settle assets and scenes in the same polled way.
 */
#include "platform/assets/PackageOperations.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/assets/Folders.h"
#include "platform/assets/Logger.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/web/Web.h"

namespace fs = std::filesystem;

namespace Engine::Assets {
namespace {

// The request's own error text wins; without one the status code is reported, such as "HTTP status
// 404". The result is therefore never empty, which TextFetch relies on to tell a failed request
// from having no address.
std::string ResponseError(const Web::Response& response) {
  if (!response.error.empty()) return response.error;
  return "HTTP status " + std::to_string(response.status);
}

// Makes the address differ from one millisecond to the next, so a cache keyed by the full address
// does not answer with an old copy. "a.txt" becomes "a.txt?t=1000", while "a.txt?x=1" becomes
// "a.txt?x=1&t=1000".
std::string WithTimeTicks(const std::string& url) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "t=" + std::to_string(ms);
}

// Why a package cannot run a content-host operation, or "".
std::string HostProblem(const ResourcePackage& package) {
  if (package.IsDestroyed()) return "the package " + package.PackageName() + " was destroyed";
  if (package.InitializeStatus() != EOperationStatus::Succeed)
    return "the package " + package.PackageName() + " is not initialised";
  if (package.PlayMode() != EPlayMode::HostPlayMode)
    return "the package " + package.PackageName() + " is not in host play mode";
  // Callers dereference RemoteServices() once this function returns "", so this check has to stay.
  if (!package.RemoteServices()) return "the package " + package.PackageName() + " has no remote services";
  return {};
}

}  // namespace

// ---- TextFetch -------------------------------------------------------------------------------

namespace Detail {

// Empty and repeated addresses are dropped while the order is kept, so a fallback equal to the
// main address does not cost a second identical try.
TextFetch::TextFetch(std::vector<std::string> urls, double timeoutSeconds) : _timeout(timeoutSeconds) {
  for (auto& url : urls)
    if (!url.empty() && std::find(_urls.begin(), _urls.end(), url) == _urls.end()) _urls.push_back(std::move(url));
}

// Each call does at most one transition. With two addresses, the first call sends to the first;
// when that fails, the same call that notices it sends to the second and still returns false. Once
// finished, further calls return true and send nothing.
bool TextFetch::Update() {
  if (_finished) return true;
  if (_request) {
    if (!_request->IsDone()) return false;
    // Held by value, so it stays usable after the handle is released on the next line.
    const auto response = _request->Result();
    _request.reset();
    if (response.ok) {
      _ok = true;
      _body = response.body;
      _finished = true;
      return true;
    }
    _error = ResponseError(response);
    if (_next < _urls.size()) LogWarning("a request failed (" + _error + "); trying the fallback address");
  }
  if (_next >= _urls.size()) {
    // _error still holds the last failure if any address was tried; it is empty here only when the
    // list had none.
    if (_error.empty()) _error = "there is no address to ask";
    _finished = true;
    return true;
  }
  Web::Request request;
  request.url = _urls[_next++];
  request.timeoutSeconds = _timeout;
  // The callback is empty because completion is noticed by polling IsDone() in later updates.
  _request = Web::Send(std::move(request), [](const Web::Response&) {});
  return false;
}

// Marking the fetch finished matters as much as stopping the request: otherwise a later Update
// would go on to the next address.
void TextFetch::Abort() {
  if (_request) _request->Abort();
  _request.reset();
  _finished = true;
  _error = "aborted";
}

}  // namespace Detail

// ---- initialisation --------------------------------------------------------------------------

InitializationOperation::InitializationOperation(std::shared_ptr<ResourcePackage> package,
                                                 InitializeParameters parameters)
    : _package(std::move(package)), _parameters(std::move(parameters)) {}

// The whole initialisation runs inside a single update. The package must already be in the
// Processing state when it starts, so a second operation that runs after the first has settled is
// turned away here.
void InitializationOperation::OnUpdate() {
  auto& package = *_package;
  if (package._destroyed) {
    Fail("the package " + package._name + " was destroyed");
    return;
  }
  if (package._initializeStatus != EOperationStatus::Processing) {
    Fail("the package " + package._name + " was initialised already");
    return;
  }
  std::string error;
  // The variant's type picks the play mode at compile time. The last branch takes whatever is
  // neither simulate nor offline, so a new parameter type would go to InitializeHost unless it
  // gets a branch of its own.
  bool ok = std::visit(
      [&](const auto& parameters) {
        using P = std::decay_t<decltype(parameters)>;
        if constexpr (std::is_same_v<P, EditorSimulateModeParameters>)
          return package.InitializeSimulate(parameters, error);
        else if constexpr (std::is_same_v<P, OfflinePlayModeParameters>)
          return package.InitializeOffline(parameters, error);
        else
          return package.InitializeHost(parameters, error);
      },
      _parameters);
  // A failed initialisation may have set a manifest before it stopped, so the manifest is dropped
  // along with marking the status.
  if (!ok) {
    package._initializeStatus = EOperationStatus::Failed;
    package._manifest.reset();
    Detail::LogError("failed to initialise the package " + package._name + ": " + error);
    Fail(error);
    return;
  }
  package._initializeStatus = EOperationStatus::Succeed;
  _version = package.GetPackageVersion();
  Succeed();
}

// ---- version ---------------------------------------------------------------------------------

RequestPackageVersionOperation::RequestPackageVersionOperation(std::shared_ptr<ResourcePackage> package,
                                                               bool appendTimeTicks, int timeoutSeconds)
    : _package(std::move(package)), _appendTimeTicks(appendTimeTicks), _timeout(timeoutSeconds) {}

// Prepares the addresses only; the first request goes out from OnUpdate. The main address comes
// first, so the fallback is asked only after it fails.
void RequestPackageVersionOperation::OnStart() {
  if (auto problem = HostProblem(*_package); !problem.empty()) {
    Fail(problem);
    return;
  }
  const auto file = VersionFileName(_package->PackageName());
  auto& remote = *_package->RemoteServices();
  std::vector<std::string> urls = {remote.GetRemoteMainURL(file), remote.GetRemoteFallbackURL(file)};
  if (_appendTimeTicks)
    for (auto& url : urls)
      if (!url.empty()) url = WithTimeTicks(url);
  _fetch = Detail::TextFetch(std::move(urls), _timeout);
}

void RequestPackageVersionOperation::OnUpdate() {
  if (!_fetch.Update()) return;
  if (!_fetch.Ok()) {
    Fail("failed to fetch the version of " + _package->PackageName() + ": " + _fetch.Error());
    return;
  }
  // The text becomes part of the manifest's file name later, so it must parse as a safe name
  // before it is accepted. Printable is applied to the refused text before it goes into the log.
  auto version = ParseVersionText(_fetch.Body());
  if (!version) {
    std::string error = "the content host's version of " + _package->PackageName() + " is not a safe name: \"" +
                        Printable(_fetch.Body()) + "\"";
    Detail::LogError(error);
    Fail(error);
    return;
  }
  // The version is only reported. The package keeps its active manifest until an
  // UpdatePackageManifestOperation is run.
  _version = *version;
  Succeed();
}

// ---- manifest --------------------------------------------------------------------------------

UpdatePackageManifestOperation::UpdatePackageManifestOperation(std::shared_ptr<ResourcePackage> package,
                                                               std::string version, bool autoSaveVersion,
                                                               int timeoutSeconds)
    : _package(std::move(package)),
      _version(std::move(version)),
      _autoSaveVersion(autoSaveVersion),
      _timeout(timeoutSeconds) {}

void UpdatePackageManifestOperation::OnStart() {
  if (auto problem = HostProblem(*_package); !problem.empty()) {
    Fail(problem);
    return;
  }
  // Checked before the version is used in any path or address, since it comes from the caller.
  if (!Files::IsSafeName(_version)) {
    std::string error = "refused the unsafe version \"" + Printable(_version) + "\" of " + _package->PackageName();
    Detail::LogError(error);
    Fail(error);
    return;
  }
  // The network is the last resort; a true result means the operation is already settled.
  if (TryLocal()) return;
  const auto file = ManifestFileName(_package->PackageName(), _version);
  auto& remote = *_package->RemoteServices();
  _fetch = Detail::TextFetch({remote.GetRemoteMainURL(file), remote.GetRemoteFallbackURL(file)}, _timeout);
  _fetching = true;
}

// Looks for the wanted version in the active manifest, then the sandbox, then the built-in folder.
// True means settled, not necessarily succeeded: a failed save also returns true, which keeps
// OnStart from beginning a fetch.
bool UpdatePackageManifestOperation::TryLocal() {
  const auto& name = _package->PackageName();
  if (_package->GetPackageVersion() == _version) {
    // Activate moves from its argument, so it is given a copy of the active manifest. Going
    // through it even for the current version still records the version when saving is on.
    Activate(PackageManifest(*_package->ActiveManifest()));
    return true;
  }
  // The reasons for a miss are not reported, because a miss just leads to the next source.
  std::string why;
  if (auto manifest = Detail::SandboxFolder(name).ReadManifest(name, _version, why)) {
    Activate(std::move(*manifest));
    return true;
  }
  if (auto manifest = Detail::BuiltinFolder(name).ReadManifest(name, _version, why)) {
    // Kept in the sandbox too, so that the sandbox's recorded version always has its manifest.
    auto path = Detail::SandboxFolder(name).ManifestPath(name, _version);
    if (!path || !Files::WriteAtomic(*path, manifest->ToJson())) {
      Fail("cannot save the manifest of " + name + " in the sandbox");
      return true;
    }
    Activate(std::move(*manifest));
    return true;
  }
  return false;
}

void UpdatePackageManifestOperation::OnUpdate() {
  // Without the _fetching test, an update without a prepared fetch would find an empty address
  // list and report a failed download.
  if (!_fetching || !_fetch.Update()) return;
  const auto& name = _package->PackageName();
  if (!_fetch.Ok()) {
    Fail("failed to fetch the manifest of " + name + " " + _version + ": " + _fetch.Error());
    return;
  }
  std::string error;
  // The wanted name and version are passed in along with the text, and a refusal leaves both the
  // disk and the package unchanged.
  auto manifest = Detail::ParseManifestOf(_fetch.Body(), name, _version, error);
  if (!manifest) {
    error = "refused the manifest of " + name + " " + _version + ": " + error;
    Detail::LogError(error);
    Fail(error);
    return;
  }
  // The manifest file goes to disk before Activate can record its version, so the recorded version
  // does not point at a missing manifest. The received text is stored as it came, not rebuilt from
  // the parsed form.
  auto path = Detail::SandboxFolder(name).ManifestPath(name, _version);
  if (!path || !Files::WriteAtomic(*path, _fetch.Body())) {
    Fail("cannot save the manifest of " + name + " in the sandbox");
    return;
  }
  Activate(std::move(*manifest));
}

// Writes the version file first and switches the package last, so a failed write leaves the old
// manifest in use. With _autoSaveVersion off, the switch holds in memory but the sandbox's
// recorded version stays as it was.
void UpdatePackageManifestOperation::Activate(PackageManifest manifest) {
  const auto& name = _package->PackageName();
  if (_autoSaveVersion) {
    auto path = Detail::SandboxFolder(name).VersionPath(name);
    if (!path || !Files::WriteAtomic(*path, _version)) {
      Fail("cannot save the version of " + name + " in the sandbox");
      return;
    }
  }
  // A new object replaces the pointer instead of the old manifest being edited, so shared pointers
  // to the old one stay valid and unchanged.
  _package->_manifest = std::make_shared<PackageManifest>(std::move(manifest));
  Succeed();
}

// ---- downloader ------------------------------------------------------------------------------

ResourceDownloaderOperation::ResourceDownloaderOperation(std::shared_ptr<ResourcePackage> package,
                                                         std::vector<BundleInfo> bundles, int downloadingMaxNumber,
                                                         int failedTryAgain, int timeoutSeconds)
    : _package(std::move(package)),
      _bundles(std::move(bundles)),
      _maxNumber(std::max(1, downloadingMaxNumber)),
      _failedTryAgain(std::max(0, failedTryAgain)),
      _timeout(timeoutSeconds) {
  // The total is fixed here from the manifest's sizes. The limits above are clamped: at least one
  // download runs at a time, and a negative retry count means no retries.
  for (const auto& bundle : _bundles) _totalBytes += static_cast<std::int64_t>(bundle.fileSize);
}

// Running requests are stopped because nothing would be left to check their files and move them.
ResourceDownloaderOperation::~ResourceDownloaderOperation() {
  for (auto& job : _jobs)
    if (job.request) job.request->Abort();
}

// Adds the running requests to the finished bundles, capping each at its manifest size so the sum
// cannot pass the total. With 100 bytes done and a 50-byte bundle reporting 80, the result is 150.
// The value may fall when a try fails and its bytes no longer count.
std::int64_t ResourceDownloaderOperation::CurrentDownloadBytes() const {
  std::int64_t bytes = _doneBytes;
  for (const auto& job : _jobs) {
    if (!job.request) continue;
    const auto size = static_cast<std::int64_t>(_bundles[job.index].fileSize);
    bytes += std::min(size, static_cast<std::int64_t>(job.request->DownloadedBytes()));
  }
  return bytes;
}

// shared_from_this needs the downloader to be owned by a shared_ptr already.
void ResourceDownloaderOperation::BeginDownload() { StartOperation(shared_from_this()); }

void ResourceDownloaderOperation::OnStart() {
  // Tested before the host check, so an empty downloader succeeds even for a package that could
  // not download.
  if (_bundles.empty()) {
    Succeed();
    return;
  }
  if (auto problem = HostProblem(*_package); !problem.empty()) Fail(problem);
}

void ResourceDownloaderOperation::StartTry(Job& job) {
  const auto& bundle = _bundles[job.index];
  auto& remote = *_package->RemoteServices();
  std::string url = remote.GetRemoteMainURL(bundle.fileName);
  // Tries alternate between the addresses: 0 earlier tries uses main, 1 uses the fallback, 2 uses
  // main again. An empty fallback leaves the main address in place.
  if (job.tries % 2 == 1) {
    if (auto fallback = remote.GetRemoteFallbackURL(bundle.fileName); !fallback.empty()) url = std::move(fallback);
  }
  ++job.tries;
  const auto staging = Detail::StagingFolder(_package->PackageName());
  Files::CreateDirectories(staging);
  Web::Request request;
  request.url = std::move(url);
  request.savePath = staging / bundle.fileName;  // the name passed the manifest's safe-name check
  request.timeoutSeconds = 0;
  // The operation's timeout limits idle time rather than the whole transfer, so a large bundle
  // that keeps arriving is not cut off by it.
  request.idleTimeoutSeconds = _timeout;
  request.resumeThreshold = _package->_resumeThreshold;
  job.request = Web::Send(std::move(request), [](const Web::Response&) {});
}

// The file is checked in the staging folder and only then moved, so a bundle that fails its check
// does not reach the sandbox. Failures to make the folder or move the file count as failed tries
// too.
bool ResourceDownloaderOperation::FinishTry(const Job& job, std::string& error) {
  const auto& bundle = _bundles[job.index];
  const auto& response = job.request->Result();
  if (!response.ok) {
    error = ResponseError(response);
    return false;
  }
  const fs::path staging = Detail::StagingFolder(_package->PackageName()) / bundle.fileName;
  std::error_code ec;
  const auto size = fs::file_size(staging, ec);
  const auto crc = FileCrc32(staging);
  // The CRC is compared as text, so the manifest's fileCRC has to be in the form FormatCrc gives.
  // A missing or unreadable file fails here as well.
  if (ec || size != bundle.fileSize || !crc || FormatCrc(*crc) != bundle.fileCRC) {
    fs::remove(staging, ec);
    // The partial file goes too, so the next try cannot resume from bad data.
    fs::remove(Web::PartialPath(staging), ec);
    error = "the downloaded file fails its size or CRC32 check";
    return false;
  }
  const auto target = Detail::SandboxFolder(_package->PackageName()).BundlePath(bundle.fileName);
  if (!target || !Files::CreateDirectories(target->parent_path())) {
    error = "cannot make the sandbox folder";
    return false;
  }
  fs::rename(staging, *target, ec);
  if (ec) {
    error = "cannot move the file into the sandbox: " + ec.message();
    return false;
  }
  return true;
}

// Settles finished jobs first and then fills the freed slots, so a slot can be reused in the same
// update.
void ResourceDownloaderOperation::OnUpdate() {
  if (_package->IsDestroyed()) {
    Fail("the package " + _package->PackageName() + " was destroyed");
    return;
  }
  for (auto it = _jobs.begin(); it != _jobs.end();) {
    if (!it->request->IsDone()) {
      ++it;
      continue;
    }
    const auto& bundle = _bundles[it->index];
    std::string error;
    if (FinishTry(*it, error)) {
      ++_doneCount;
      _doneBytes += static_cast<std::int64_t>(bundle.fileSize);
      it = _jobs.erase(it);
      continue;
    }
    it->request.reset();
    // tries already counts the one that just failed. With _failedTryAgain at 2, the first and
    // second failures are retried and the third ends the operation, giving three tries in all.
    if (it->tries > _failedTryAgain) {
      error = "failed to download " + bundle.fileName + " of " + _package->PackageName() + ": " + error;
      Detail::LogError(error);
      Fail(error);
      // One bundle out of tries ends the whole download, so the other requests are stopped.
      // Bundles already moved into the sandbox stay there.
      OnAbort();
      return;
    }
    Detail::LogWarning("try " + std::to_string(it->tries) + " of " + bundle.fileName + " failed (" + error +
                       "); trying again");
    StartTry(*it);
    ++it;
  }
  while (static_cast<int>(_jobs.size()) < _maxNumber && _nextBundle < _bundles.size()) {
    Job job;
    job.index = _nextBundle++;
    _jobs.push_back(std::move(job));
    // Started only after it is in the vector, so the request handle lands in the stored job.
    StartTry(_jobs.back());
  }
  // Reported before success, so the callback gets the final numbers first.
  ReportProgress();
  if (_jobs.empty() && _nextBundle >= _bundles.size()) Succeed();
}

void ResourceDownloaderOperation::OnAbort() {
  for (auto& job : _jobs)
    if (job.request) job.request->Abort();
  _jobs.clear();
}

void ResourceDownloaderOperation::ReportProgress() {
  const auto bytes = CurrentDownloadBytes();
  // When all sizes add up to zero there is nothing to divide by, and progress counts as full.
  SetProgress(_totalBytes > 0 ? static_cast<float>(static_cast<double>(bytes) / static_cast<double>(_totalBytes)) : 1);
  // Both reported values start at -1, so the first call gets through even at 0 bytes. The count is
  // compared too, because finishing a zero-size bundle changes no bytes.
  if (bytes == _reportedBytes && _doneCount == _reportedCount) return;
  _reportedBytes = bytes;
  _reportedCount = _doneCount;
  if (OnDownloadProgress) OnDownloadProgress(TotalDownloadCount(), _doneCount, _totalBytes, bytes);
}

// ---- cache clearing --------------------------------------------------------------------------

void ClearUnusedCacheFilesOperation::OnUpdate() {
  // The active manifest decides what is still used, so without one nothing may be deleted.
  const auto manifest = _package->ActiveManifest();
  if (_package->IsDestroyed() || _package->PlayMode() != EPlayMode::HostPlayMode || !manifest) {
    Fail("the package " + _package->PackageName() + " has no sandbox cache in use");
    return;
  }
  const auto& name = _package->PackageName();
  const auto sandbox = Detail::SandboxFolder(name);
  const std::set<std::string> keepMeta = {VersionFileName(name), ManifestFileName(name, manifest->PackageVersion())};
  int deleted = 0;
  bool ok = true;
  auto drop = [&](const fs::path& file) {
    // The deletion stands before "&& ok" so that it still runs after an earlier failure; the other
    // order would skip it.
    ok = Files::DeleteRecursive(file) && ok;
    ++deleted;
  };
  // Bundles are matched by file name alone; their contents are not checked here.
  for (const auto& file : Files::Enumerate(sandbox.bundleDir, false))
    if (!manifest->FindBundle(file.filename().string())) drop(file);
  for (const auto& file : Files::Enumerate(sandbox.metaDir, false))
    if (!keepMeta.count(file.filename().string())) drop(file);
  // Partial downloads ("<bundle>" or "<bundle>.download") of bundles no longer used.
  for (const auto& file : Files::Enumerate(Detail::StagingFolder(name), false)) {
    auto base = file.filename().string();
    // ".download" has 9 characters, so "a.bundle.download" is looked up as "a.bundle". A file
    // named just ".download" is left as it is, which avoids an empty name.
    if (base.size() > 9 && base.ends_with(".download")) base.resize(base.size() - 9);
    if (!manifest->FindBundle(base)) drop(file);
  }
  Detail::LogInfo("cleared " + std::to_string(deleted) + " unused cache files of " + name);
  // A failed deletion does not stop the sweep; it only turns the final result into a failure.
  if (ok)
    Succeed();
  else
    Fail("some unused cache files of " + name + " could not be deleted");
}

// ---- loads -----------------------------------------------------------------------------------

void LoadAssetOperation::OnUpdate() {
  // The weak pointer keeps a pending load from holding the package alive; lock() then holds it for
  // the length of RunProvider.
  if (auto package = _package.lock())
    package->RunProvider(*_provider);
  else
    _provider->Finish(EOperationStatus::Failed, "the package is gone");
  // The operation copies the provider's outcome, and any status other than Succeed counts as
  // failure, so the provider must be settled by now.
  if (_provider->status == EOperationStatus::Succeed)
    Succeed();
  else
    Fail(_provider->error);
}

void LoadSceneOperation::OnUpdate() {
  if (!_template->IsDone()) return;
  auto node = _template->GetAsset<Engine::Node>();
  if (!node) {
    Fail(_template->LastError().empty() ? "the scene template is gone" : _template->LastError());
    return;
  }
  // Comes after the template check, so a broken template fails even while suspended. A good one
  // waits here, already loaded, until UnSuspend lets a later update continue.
  if (_suspended) return;
  auto* runtime = Engine::Runtime::Current();
  if (runtime == nullptr) {
    Fail("no runtime is running to load the scene into");
    return;
  }
  // Only a plain pointer to the scene is kept, so Scene() must not be used once that scene is
  // destroyed.
  _scene = &runtime->LoadScene(*node, _mode == LoadSceneMode::Additive);
  Succeed();
}

}  // namespace Engine::Assets
