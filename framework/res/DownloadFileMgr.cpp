/*
 * Runs single-file downloads as operations that retry, and keeps them in a map so that equal
 * requests can share one. DownloadFile either adds the caller's callbacks to an unfinished
 * operation or creates, starts and records a new one. An operation moves from Waiting to
 * Downloading and, when an attempt fails, back to Waiting until its attempts are used up. Success
 * and failure callbacks therefore hear of the final outcome, while progress callbacks run during
 * each attempt.
 */
#include "framework/res/DownloadFileMgr.h"

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityOperation.h"
#include "platform/web/Web.h"

namespace Loom {

using Engine::Assets::EOperationStatus;

DownloadFileOperation::DownloadFileOperation(std::string url, std::filesystem::path fileSavePath, int retryTimes,
                                             int timeout)
    : _url(std::move(url)), _fileSavePath(std::move(fileSavePath)), _timeout(timeout), _retryTimes(retryTimes) {}

DownloadFileOperation::~DownloadFileOperation() = default;

void DownloadFileOperation::AddProgressCallback(std::function<void(float)> callback) {
  if (callback) _progressCallback.push_back(std::move(callback));
}

void DownloadFileOperation::OnStart() {
  _steps = ESteps::Waiting;
  _currentRetryTimes = 1;
}

void DownloadFileOperation::OnUpdate() {
  if (_steps == ESteps::Waiting && !_downloader) {
    // The response callback is empty because the outcome is polled through IsDone() and Result()
    // below.
    _downloader = Engine::Web::Download(_url, _fileSavePath, _timeout, [](const Engine::Web::Response&) {});
    _steps = ESteps::Downloading;
  }
  if (_steps == ESteps::Downloading) {
    const float progress = _downloader->Progress();
    // Loops over a copy: a callback may call AddProgressCallback, and growing the vector during
    // the loop would invalidate its iterators.
    const auto callbacks = _progressCallback;
    for (const auto& callback : callbacks) callback(progress);
  }
  if (!_downloader || !_downloader->IsDone()) return;

  _steps = ESteps::Done;
  const auto result = _downloader->Result();
  // Waiting starts a request only while _downloader is empty, so without this reset a retry would
  // never begin.
  _downloader.reset();
  // The count starts at 1. With retryTimes 3, failures at 1 and 2 go back to Waiting and a failure
  // at 3 reaches Fail; 0 or 1 still makes one request.
  if (!result.ok && _currentRetryTimes < _retryTimes) {
    ++_currentRetryTimes;
    LogKit::E(Format("重试 {0}", {LogKit::ToText(_currentRetryTimes)}));
    _steps = ESteps::Waiting;
    return;
  }
  if (result.ok)
    Succeed();
  else
    Fail(result.error);
}

std::shared_ptr<DownloadFileOperation> DownloadFileMgr::DownloadFile(const std::string& url,
                                                                     const std::filesystem::path& savePath,
                                                                     Callback onSuccess, Callback onFail,
                                                                     std::function<void(float)> onProgress,
                                                                     int retryTimes, int timeout) {
  const auto key = std::make_pair(url, savePath.string());
  if (auto it = _downloadOperations.find(key); it != _downloadOperations.end()) {
    // A joining caller's retryTimes and timeout are ignored, as the running operation keeps its
    // own. A finished operation stays in the map until the same key is asked for again, and is
    // then replaced by a new download.
    if (!it->second->IsDone()) {
      AddCallback(it->second, std::move(onSuccess), std::move(onFail), std::move(onProgress));
      return it->second;
    }
    _downloadOperations.erase(it);
  }
  auto operation = std::make_shared<DownloadFileOperation>(url, savePath, retryTimes, timeout);
  AddCallback(operation, std::move(onSuccess), std::move(onFail), std::move(onProgress));
  Utility::Operation::StartOperation(operation);
  _downloadOperations[key] = operation;
  return operation;
}

void DownloadFileMgr::AddCallback(const std::shared_ptr<DownloadFileOperation>& operation, Callback onSuccess,
                                  Callback onFail, std::function<void(float)> onProgress) {
  if (!operation) return;
  if (onSuccess || onFail) {
    // A status other than Succeed counts as failure here.
    operation->AddCompleted([onSuccess, onFail](Engine::Assets::AsyncOperationBase& finished) {
      if (finished.Status() == EOperationStatus::Succeed) {
        if (onSuccess) onSuccess();
      } else if (onFail) {
        onFail();
      }
    });
  }
  operation->AddProgressCallback(std::move(onProgress));
}

}  // namespace Loom
