#pragma once
// A package downloader the test finishes by hand, and callers that count what they heard.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/res/DownLoadTaskQueueMgr.h"
#include "platform/core/Task.h"

namespace DownloadsTest {

class FakeDownloader : public Loom::IPackageDownloader {
 public:
  struct Download {
    std::string package;
    std::string generation;
    std::optional<std::string> version;
    std::function<void()> onSuccess;
    std::function<void()> onFail;
    std::function<void(float)> onProgress;
    Engine::CompletionSource<void> done;
    bool finished = false;
    bool aborted = false;
  };

  // An abort reports its failure inside AbortDownload (true) or when DeliverAborts() runs, the way
  // an operation finished by the scheduler in a later frame does.
  bool abortFailsAtOnce = true;
  // (package, generation) pairs on the device.
  std::set<std::pair<std::string, std::string>> cached;
  std::vector<std::shared_ptr<Download>> downloads;  // every download asked for, in order
  std::vector<std::string> aborted;

  bool IsCachedPackage(const std::string& packageName, const std::string& generation,
                       const std::optional<std::string>&) override {
    return cached.count({packageName, generation}) > 0;
  }

  Engine::Task<void> DownLoadPackage(std::string packageName, std::string generation,
                                     std::optional<std::string> version, std::function<void()> onSuccess,
                                     std::function<void()> onFail, std::function<void(float)> onProgress) override {
    auto download = std::make_shared<Download>();
    *download = Download{packageName, generation, version, onSuccess, onFail, onProgress, {}, false, false};
    downloads.push_back(download);
    return Wait(download);
  }

  void AbortDownload(const std::string& packageName) override {
    aborted.push_back(packageName);
    auto download = Running(packageName);
    if (!download) return;
    download->aborted = true;
    if (abortFailsAtOnce) Finish(*download, false);
  }

  void DeliverAborts() {
    for (auto& download : std::vector(downloads))
      if (download->aborted && !download->finished) Finish(*download, false);
  }

  // The newest unfinished, not aborted download of the package.
  std::shared_ptr<Download> Running(const std::string& packageName) const {
    for (auto it = downloads.rbegin(); it != downloads.rend(); ++it)
      if ((*it)->package == packageName && !(*it)->finished && !(*it)->aborted) return *it;
    return nullptr;
  }

  bool Succeed(const std::string& packageName) {
    auto download = Running(packageName);
    if (!download) return false;
    cached.insert({packageName, download->generation});
    Finish(*download, true);
    return true;
  }
  bool Fail(const std::string& packageName) {
    auto download = Running(packageName);
    if (!download) return false;
    Finish(*download, false);
    return true;
  }
  bool Progress(const std::string& packageName, float progress) {
    auto download = Running(packageName);
    if (!download) return false;
    download->onProgress(progress);
    return true;
  }

  // Packages of the downloads asked for, in order.
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (const auto& download : downloads) names.push_back(download->package);
    return names;
  }
  // Packages downloading now, in the order they started.
  std::vector<std::string> Downloading() const {
    std::vector<std::string> names;
    for (const auto& download : downloads)
      if (!download->finished && !download->aborted) names.push_back(download->package);
    return names;
  }
  int CountOf(const std::string& packageName) const {
    return static_cast<int>(std::count_if(downloads.begin(), downloads.end(),
                                          [&](const auto& download) { return download->package == packageName; }));
  }

 private:
  static Engine::Task<void> Wait(std::shared_ptr<Download> download) {
    auto done = download->done.GetTask();
    co_await std::move(done);
  }
  static void Finish(Download& download, bool ok) {
    download.finished = true;
    if (ok) {
      download.onSuccess();
      download.done.TrySetResult();
    } else {
      download.onFail();
      download.done.TrySetException(std::make_exception_ptr(std::runtime_error("Fail")));
    }
  }
};

// One caller of the queue: what it heard.
struct Caller {
  int success = 0;
  int fail = 0;
  std::vector<float> progress;
  std::function<void()> then;  // runs after each success

  Loom::PackageCallback OnSuccess() {
    return [this](const std::string&) {
      ++success;
      if (then) then();
    };
  }
  Loom::PackageCallback OnFail() {
    return [this](const std::string&) { ++fail; };
  }
  Loom::PackageProgressCallback OnProgress() {
    return [this](const std::string&, float p) { progress.push_back(p); };
  }
  bool Heard() const { return success + fail > 0; }
};

}  // namespace DownloadsTest
