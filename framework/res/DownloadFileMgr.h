#pragma once
// Downloads of single files that are not asset packages, with a number of attempts and a timeout.
// Callers that ask for the same URL into the same file while it downloads share the download.
//
//   DownloadFileMgr::Instance().DownloadFile(url, path, onSuccess, onFail, onProgress, 3, 30);
//
// A download writes a temporary file and renames it over the path once the whole body arrived; a
// status outside 200..299 is a failed attempt. Main thread only; the operations run on the package
// system's operation scheduler.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Singleton.h"
#include "platform/assets/Operation.h"

namespace Engine::Web {
class RequestHandle;
}

namespace Loom {

class DownloadFileOperation : public Engine::Assets::AsyncOperationBase {
 public:
  enum class ESteps { None = 0, Waiting = 1, Downloading = 2, Done = 3 };

  // retryTimes counts attempts in all (3: at most three requests); timeout is the longest silence
  // of a request, in seconds.
  DownloadFileOperation(std::string url, std::filesystem::path fileSavePath, int retryTimes, int timeout);
  ~DownloadFileOperation() override;

  const std::string& Url() const { return _url; }
  const std::filesystem::path& FileSavePath() const { return _fileSavePath; }
  // Progress of the current attempt, 0..1; every callback added runs.
  void AddProgressCallback(std::function<void(float)> callback);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  // A running request is left to end by itself.
  void OnAbort() override {}

 private:
  std::string _url;
  std::filesystem::path _fileSavePath;
  int _timeout;
  int _retryTimes;
  ESteps _steps = ESteps::None;
  int _currentRetryTimes = 0;
  std::shared_ptr<Engine::Web::RequestHandle> _downloader;
  std::vector<std::function<void(float)>> _progressCallback;
};

class DownloadFileMgr : public Singleton<DownloadFileMgr> {
 public:
  using Callback = std::function<void()>;

  DownloadFileMgr() = default;

  // Joins the running download of the URL into the same path, else starts one. Any callback may
  // be null.
  std::shared_ptr<DownloadFileOperation> DownloadFile(const std::string& url, const std::filesystem::path& savePath,
                                                      Callback onSuccess, Callback onFail,
                                                      std::function<void(float)> onProgress, int retryTimes,
                                                      int timeout);
  static void AddCallback(const std::shared_ptr<DownloadFileOperation>& operation, Callback onSuccess, Callback onFail,
                          std::function<void(float)> onProgress);

 private:
  // By URL and save path: a caller that wants the file elsewhere gets a download of its own.
  std::map<std::pair<std::string, std::string>, std::shared_ptr<DownloadFileOperation>> _downloadOperations;
};

}  // namespace Loom
