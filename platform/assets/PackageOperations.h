#pragma once
// The operations a package hands out (see Package.h). Each runs on the operation scheduler and
// fails when its package is destroyed meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Manifest.h"
#include "platform/assets/Operation.h"
#include "platform/assets/Package.h"

namespace Engine::Web {
class RequestHandle;
}

namespace Engine::Assets {

namespace Detail {
// GETs a small text from the first address, then from the next ones when a try fails.
class TextFetch {
 public:
  TextFetch() = default;
  TextFetch(std::vector<std::string> urls, double timeoutSeconds);
  // Advances; true once it has an answer or ran out of addresses.
  bool Update();
  bool Ok() const { return _ok; }
  const std::string& Body() const { return _body; }
  const std::string& Error() const { return _error; }
  void Abort();

 private:
  std::vector<std::string> _urls;
  double _timeout = 60;
  std::size_t _next = 0;
  std::shared_ptr<Web::RequestHandle> _request;
  bool _ok = false;
  bool _finished = false;
  std::string _body;
  std::string _error;
};
}  // namespace Detail

class InitializationOperation : public AsyncOperationBase {
 public:
  InitializationOperation(std::shared_ptr<ResourcePackage> package, InitializeParameters parameters);
  const std::string& PackageVersion() const { return _version; }

 protected:
  void OnStart() override {}
  void OnUpdate() override;

 private:
  std::shared_ptr<ResourcePackage> _package;
  InitializeParameters _parameters;
  std::string _version;
};

class RequestPackageVersionOperation : public AsyncOperationBase {
 public:
  RequestPackageVersionOperation(std::shared_ptr<ResourcePackage> package, bool appendTimeTicks, int timeoutSeconds);
  // The version found on the content host, once succeeded.
  const std::string& PackageVersion() const { return _version; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnAbort() override { _fetch.Abort(); }

 private:
  std::shared_ptr<ResourcePackage> _package;
  bool _appendTimeTicks;
  int _timeout;
  Detail::TextFetch _fetch;
  std::string _version;
};

class UpdatePackageManifestOperation : public AsyncOperationBase {
 public:
  UpdatePackageManifestOperation(std::shared_ptr<ResourcePackage> package, std::string version, bool autoSaveVersion,
                                 int timeoutSeconds);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnAbort() override { _fetch.Abort(); }

 private:
  bool TryLocal();
  void Activate(PackageManifest manifest);

  std::shared_ptr<ResourcePackage> _package;
  std::string _version;
  bool _autoSaveVersion;
  int _timeout;
  bool _fetching = false;
  Detail::TextFetch _fetch;
};

class ResourceDownloaderOperation : public AsyncOperationBase {
 public:
  using ProgressCallback =
      std::function<void(int totalCount, int currentCount, std::int64_t totalBytes, std::int64_t currentBytes)>;

  ResourceDownloaderOperation(std::shared_ptr<ResourcePackage> package, std::vector<BundleInfo> bundles,
                              int downloadingMaxNumber, int failedTryAgain, int timeoutSeconds);
  ~ResourceDownloaderOperation() override;

  int TotalDownloadCount() const { return static_cast<int>(_bundles.size()); }
  std::int64_t TotalDownloadBytes() const { return _totalBytes; }
  int CurrentDownloadCount() const { return _doneCount; }
  std::int64_t CurrentDownloadBytes() const;

  // Called on every frame in which the numbers changed.
  ProgressCallback OnDownloadProgress;

  // Starts the downloads (once); with nothing to fetch the downloader succeeds at once.
  void BeginDownload();
  void CancelDownload() { Abort(); }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnAbort() override;

 private:
  struct Job {
    std::size_t index = 0;  // into _bundles
    int tries = 0;
    std::shared_ptr<Web::RequestHandle> request;
  };

  void StartTry(Job& job);
  // True when the job's file is verified and in the sandbox; false for a failed try (with `error`).
  bool FinishTry(const Job& job, std::string& error);
  void ReportProgress();

  std::shared_ptr<ResourcePackage> _package;
  std::vector<BundleInfo> _bundles;
  int _maxNumber;
  int _failedTryAgain;
  int _timeout;
  std::int64_t _totalBytes = 0;
  std::int64_t _doneBytes = 0;
  int _doneCount = 0;
  std::size_t _nextBundle = 0;
  std::vector<Job> _jobs;
  std::int64_t _reportedBytes = -1;
  int _reportedCount = -1;
};

class ClearUnusedCacheFilesOperation : public AsyncOperationBase {
 public:
  explicit ClearUnusedCacheFilesOperation(std::shared_ptr<ResourcePackage> package) : _package(std::move(package)) {}

 protected:
  void OnStart() override {}
  void OnUpdate() override;

 private:
  std::shared_ptr<ResourcePackage> _package;
};

// Finishes an asynchronous asset load in a later frame.
class LoadAssetOperation : public AsyncOperationBase {
 public:
  LoadAssetOperation(std::weak_ptr<ResourcePackage> package, std::shared_ptr<Detail::Provider> provider)
      : _package(std::move(package)), _provider(std::move(provider)) {}

 protected:
  void OnStart() override {}
  void OnUpdate() override;

 private:
  std::weak_ptr<ResourcePackage> _package;
  std::shared_ptr<Detail::Provider> _provider;
};

class LoadSceneOperation : public AsyncOperationBase {
 public:
  LoadSceneOperation(std::shared_ptr<AssetHandle> templateHandle, LoadSceneMode mode, bool suspended)
      : _template(std::move(templateHandle)), _mode(mode), _suspended(suspended) {}
  void UnSuspend() { _suspended = false; }
  Engine::Scene* Scene() const { return _scene; }

 protected:
  void OnStart() override {}
  void OnUpdate() override;

 private:
  std::shared_ptr<AssetHandle> _template;
  LoadSceneMode _mode;
  bool _suspended;
  Engine::Scene* _scene = nullptr;
};

}  // namespace Engine::Assets
