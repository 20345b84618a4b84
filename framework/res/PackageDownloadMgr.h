#pragma once
// Brings one asset package of a content generation up to date on the device: makes sure the
// package exists and is initialised (host mode, or editor-simulate when the settings asset marks
// it so), points its addresses at the generation, and unless every bundle is on the device already
// runs a PackageDownloadOperation: the remote version, the manifest, the missing files, then the
// cleaning of cached files the new manifest no longer uses. A completed download records the
// package's version under "GenToVantry" + generation, which a later request passing "" expects.
//
// Expected version: nullopt accepts any version, "" the recorded one (or the built-in copy's, see
// ExpectedPackageVersion), any other text exactly that.
// A package that already exists in offline mode (the default package) ships whole with the
// application: a request for it succeeds unless it asks for another exact version.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"
#include "platform/assets/Operation.h"
#include "platform/core/Task.h"

namespace Engine::Assets {
class ResourcePackage;
class InitializationOperation;
class RequestPackageVersionOperation;
class UpdatePackageManifestOperation;
class ResourceDownloaderOperation;
class ClearUnusedCacheFilesOperation;
}  // namespace Engine::Assets

namespace Loom {

// What the download queue needs of a package downloader.
class IPackageDownloader {
 public:
  virtual ~IPackageDownloader() = default;
  virtual bool IsCachedPackage(const std::string& packageName, const std::string& generation,
                               const std::optional<std::string>& version) = 0;
  // onProgress receives the downloaded share of bytes, 0..1. The task ends in failure ("Fail")
  // after onFail.
  virtual Engine::Task<void> DownLoadPackage(std::string packageName, std::string generation,
                                             std::optional<std::string> version, std::function<void()> onSuccess,
                                             std::function<void()> onFail, std::function<void(float)> onProgress) = 0;
  virtual void AbortDownload(const std::string& packageName) = 0;
};

// Version key of a generation in local storage: "GenToVantry" + generation.
std::string GenerationVersionKey(const std::string& generation);
// The version recorded for the generation, "" when none.
std::string RecordedPackageVersion(const std::string& generation);
// The version a request with version "" expects: the one recorded for the generation; before any
// is recorded, the version of the package's built-in copy when the settings asset lists one of that
// generation; else "", which no package version equals.
std::string ExpectedPackageVersion(const std::string& packageName, const std::string& generation);

class PackageDownloadOperation : public Engine::Assets::AsyncOperationBase {
 public:
  enum class ESteps {
    None = 0,
    TryInitPackage = 1,
    PackageInitializing = 2,
    UpdateVersion = 3,
    UpdateManifest = 4,
    CreateLoader = 5,
    BeginDownload = 6,
    Downloading = 7,
    ClearCache = 8,
    Done = 9
  };
  using ProgressCallback =
      std::function<void(int totalCount, int currentCount, std::int64_t totalBytes, std::int64_t currentBytes)>;

  PackageDownloadOperation(std::string packageName, std::string generation, ProgressCallback onProgress);
  ~PackageDownloadOperation() override;

  // The generation the operation downloads.
  const std::string& GetVersion() const { return _downloadGeneration; }
  const std::string& PackageName() const { return _packageName; }
  ESteps Step() const { return _step; }
  // The package version found on the content host.
  const std::string& RemotePackageVersion() const { return _remotePackageVersion; }
  void AddProgress(ProgressCallback onProgress);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnAbort() override;

 private:
  bool TryInitPackage();
  bool PackageInitializing();
  bool UpdateVersion();
  bool UpdateManifest();
  bool CreateLoader();
  bool BeginDownload();
  bool Downloading();
  bool ClearCache();
  void Finish(bool succeeded, std::string error = {});
  void ReportProgress(int totalCount, int currentCount, std::int64_t totalBytes, std::int64_t currentBytes);

  std::string _packageName;
  std::string _downloadGeneration;
  std::shared_ptr<Engine::Assets::ResourcePackage> _resourcePackage;
  ESteps _step = ESteps::None;
  std::string _remotePackageVersion;
  std::shared_ptr<Engine::Assets::InitializationOperation> _initializationOperation;
  std::shared_ptr<Engine::Assets::RequestPackageVersionOperation> _updatePackageVersionOperation;
  std::shared_ptr<Engine::Assets::UpdatePackageManifestOperation> _updatePackageManifestOperation;
  std::shared_ptr<Engine::Assets::ResourceDownloaderOperation> _downloaderOperation;
  std::shared_ptr<Engine::Assets::ClearUnusedCacheFilesOperation> _clearUnusedCacheFilesOperation;
  std::vector<ProgressCallback> _onProgress;
};

namespace ResourcePackageExtension {
// Whether every bundle of the package's active manifest is in the sandbox cache, or every one is
// built in, for a host package in the expected version (nullopt: any version).
bool IsAllCache(const Engine::Assets::ResourcePackage& package, const std::optional<std::string>& version);
}  // namespace ResourcePackageExtension

class PackageDownloadMgr : public Singleton<PackageDownloadMgr>, public IPackageDownloader {
 public:
  using CompletedCallback = std::function<void(PackageDownloadOperation&)>;

  // Public for tests, which may want a manager of their own; the game uses Instance().
  PackageDownloadMgr() = default;

  Engine::Task<void> DownLoadPackage(std::string packageName, std::string generation,
                                     std::optional<std::string> version, std::function<void()> onSuccess,
                                     std::function<void()> onFail, std::function<void(float)> onProgress) override;
  // Starts the package's operation, or joins the running one of the same generation. A request
  // of another generation waits for the running operation to end and then has its own.
  void DownLoadPackage(const std::string& packageName, const std::string& generation, CompletedCallback onCompleted,
                       PackageDownloadOperation::ProgressCallback onProgress);
  bool IsCachedPackage(const std::string& packageName, const std::string& generation,
                       const std::optional<std::string>& version) override;
  // Aborts the package's operation (its completion reports failure) and forgets it at once.
  void AbortDownload(const std::string& packageName) override;
  void AbortAllDownload();

  // The running operation of the package, or null.
  std::shared_ptr<PackageDownloadOperation> RunningOperation(const std::string& packageName) const;

 private:
  // Creates and initialises the package unless it exists; false when that failed.
  Engine::Task<bool> EnsurePackage(std::string packageName, std::string generation, bool simulate);

  std::map<std::string, std::shared_ptr<PackageDownloadOperation>> _downloadOperations;
  std::map<std::string, std::shared_ptr<Engine::Assets::InitializationOperation>> _downloadInitializationOperation;
};

}  // namespace Loom
