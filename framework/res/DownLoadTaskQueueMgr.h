#pragma once
// The single entry through which asset packages are brought onto the device.
//
//   DownLoadTaskQueueMgr::Instance().StartDownload("ArtPackage_17", "3", "", EDownloadTaskPriority::VeryHigh,
//       onSuccess, onFail, onProgress, /*immediately=*/true);
//
// Requests of one priority gather in a DownloadTaskGroup; groups wait in a priority queue and one
// group downloads at a time, all of its packages at once. A higher request with `immediately`
// interrupts the running group, which goes back into the queue. Repeated requests for a package
// share one task and every caller is told once. A package that fails in a High or VeryHigh request
// is tried once more at Normal before its callers hear of the failure.
//
// Expected version of a request: nullopt accepts any version, "" the version recorded on this
// device for the generation, any other text exactly that version.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Singleton.h"
#include "framework/res/PackageDownloadMgr.h"
#include "platform/core/Task.h"

namespace Loom {

enum class EDownloadTaskPriority { VeryLow = 0, Low = 1, Normal = 2, High = 3, VeryHigh = 4 };
enum class EDownloadTaskStatus {
  DownloadWaitting = 0,
  Downloading = 1,
  DownloadCancel = 2,
  DownloadSuccess = 3,
  DownloadFailed = 4
};

std::string_view ToString(EDownloadTaskPriority priority);
std::string_view ToString(EDownloadTaskStatus status);

using PackageCallback = std::function<void(const std::string& packageName)>;
using PackageProgressCallback = std::function<void(const std::string& packageName, float progress)>;

class DownloadTaskGroup;

// One requested package with the callbacks of everyone who asked for it.
class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
 public:
  DownloadTask(IPackageDownloader& downloader, std::string packageName, std::string generation,
               std::optional<std::string> version, EDownloadTaskPriority priority, PackageCallback onSuccess,
               PackageCallback onFail, PackageProgressCallback onProgress);

  bool IsValid() const { return !_packageName.empty() && !_generation.empty(); }
  // Adds each given callback after those already there; each runs once per event.
  void AttachCallback(PackageCallback onSuccess, PackageCallback onFail, PackageProgressCallback onProgress);
  // Takes over the callbacks of a task that is dropped.
  void TakeCallbacksOf(DownloadTask& other);
  // Downloads the package; its end reaches the callers through the callbacks.
  Engine::Task<void> Start();
  // Tells the callers of success without downloading (the package is on the device already).
  void NotifySuccess();
  // Stops a running download so that the task can start again later; its callers hear nothing.
  void Cancel();
  // A failed task waits again, at the given priority.
  bool ReActive(EDownloadTaskPriority priority);
  // The package is on the device in the expected version.
  bool IsCached() const;
  // Its callers have heard the end: it succeeded, or failed with no second try ahead.
  bool IsAnswered() const;

  const std::string& PackageName() const { return _packageName; }
  const std::string& Generation() const { return _generation; }
  const std::optional<std::string>& Version() const { return _version; }
  EDownloadTaskPriority Priority() const { return _priority; }
  void SetPriority(EDownloadTaskPriority priority) { _priority = priority; }
  EDownloadTaskStatus Status() const { return _status; }
  std::shared_ptr<DownloadTaskGroup> TaskGroup() const { return _taskGroup.lock(); }
  void SetTaskGroup(const std::shared_ptr<DownloadTaskGroup>& group) { _taskGroup = group; }

 private:
  // The hooks of download number `attempt`; those of an earlier, cancelled download are ignored.
  bool IsCurrent(int attempt) const { return attempt == _attempt && _status == EDownloadTaskStatus::Downloading; }
  void OnDownloadSuccess(int attempt);
  void OnDownloadFail(int attempt);
  void OnDownloadProgress(int attempt, float progress);

  IPackageDownloader& _downloader;
  std::string _packageName;
  std::string _generation;
  std::optional<std::string> _version;
  EDownloadTaskPriority _priority;
  EDownloadTaskStatus _status = EDownloadTaskStatus::DownloadWaitting;
  std::vector<PackageCallback> _onSuccess;
  std::vector<PackageCallback> _onFail;
  std::vector<PackageProgressCallback> _onProgress;
  std::weak_ptr<DownloadTaskGroup> _taskGroup;
  int _attempt = 0;
};

// The tasks of one priority, downloaded together.
class DownloadTaskGroup : public std::enable_shared_from_this<DownloadTaskGroup> {
 public:
  DownloadTaskGroup() = default;
  explicit DownloadTaskGroup(EDownloadTaskPriority priority) : _groupPriority(priority) {}
  virtual ~DownloadTaskGroup() = default;

  // Queue order: negative when this group downloads before `other` (a higher priority first; at
  // equal priority a fresh group before a re-activated one), 0 when neither comes first. A null
  // other group sorts first.
  virtual int CompareTo(const DownloadTaskGroup* other) const;

  // False for an invalid task or one of another priority. A task for a package the group holds
  // already gives its callbacks to that task; if that one has answered its callers already, the
  // new task takes its place. A task added to a started group starts at once.
  bool AddTask(const std::shared_ptr<DownloadTask>& task);
  std::shared_ptr<DownloadTask> TryGetTask(std::string_view packageName) const;
  void TryRemoveTask(std::string_view packageName);

  // Starts every task and waits until each has succeeded or failed; a cancel ends the wait by
  // throwing Engine::OperationCanceled.
  Engine::Task<void> StartDownload();
  // Stops the running tasks; finished ones leave the group, the others stay for a later start.
  void CancelDownload();
  void OnTaskDownloadFinish(const DownloadTask& task);
  bool HaveDownloadFailedTask() const;
  // Keeps only the failed tasks, waiting again at the new priority; false when there is none.
  bool ReActiveTaskGroup(EDownloadTaskPriority priority);
  bool NeedToDownload() const;
  // Tells every task's callers of success, for a group with nothing to download.
  void FinishAllTaskDirectly();

  bool IsStartDownload() const { return _taskCompletionSource.has_value(); }
  EDownloadTaskPriority GetGroupPriority() const { return _groupPriority; }
  bool IsReActiveTaskGroup() const { return _isReActiveTaskGroup; }
  const std::vector<std::shared_ptr<DownloadTask>>& Tasks() const { return _groupTasks; }

 private:
  bool AllTasksFinished() const;
  // Completes the running wait once every task has finished.
  void CompleteIfFinished();

  EDownloadTaskPriority _groupPriority = EDownloadTaskPriority::Normal;
  std::vector<std::shared_ptr<DownloadTask>> _groupTasks;               // in the order added, one per package
  std::optional<Engine::CompletionSource<void>> _taskCompletionSource;  // present while started
  bool _isReActiveTaskGroup = false;
};

// Waiting groups in queue order; groups that rank alike keep the order they came in.
class DownloadTaskGroupPriorityQueue {
 public:
  void Enqueue(std::shared_ptr<DownloadTaskGroup> group);
  std::shared_ptr<DownloadTaskGroup> Dequeue();
  std::shared_ptr<DownloadTaskGroup> Peek() const;
  bool IsEmpty() const { return _taskGroupQueue.empty(); }
  std::size_t Count() const { return _taskGroupQueue.size(); }
  std::shared_ptr<DownloadTaskGroup> GetTaskGroupByPriority(EDownloadTaskPriority priority) const;
  // The first task of that name in any queued group, in queue order.
  std::shared_ptr<DownloadTask> GetTask(std::string_view packageName) const;
  const std::vector<std::shared_ptr<DownloadTaskGroup>>& Groups() const { return _taskGroupQueue; }

 private:
  std::vector<std::shared_ptr<DownloadTaskGroup>> _taskGroupQueue;
};

class DownLoadTaskQueueMgr : public Singleton<DownLoadTaskQueueMgr> {
 public:
  // Downloads through PackageDownloadMgr::Instance().
  DownLoadTaskQueueMgr() = default;
  // Downloads through another package downloader (tests).
  explicit DownLoadTaskQueueMgr(std::shared_ptr<IPackageDownloader> downloader) : _downloader(std::move(downloader)) {}

  // Callbacks may be null. onSuccess runs before the call returns for a package that is cached
  // already, onFail for an empty package name or generation; otherwise they run later.
  void StartDownload(const std::string& packageName, const std::string& generation, std::optional<std::string> version,
                     EDownloadTaskPriority priority, PackageCallback onSuccess, PackageCallback onFail,
                     PackageProgressCallback onProgress, bool immediately);
  void PauseDownload();
  void ResumeDownload();
  static bool CheckCanReDowndload(EDownloadTaskPriority priority) {
    return priority == EDownloadTaskPriority::High || priority == EDownloadTaskPriority::VeryHigh;
  }

  bool IsPause() const { return _isPause; }
  const DownloadTaskGroupPriorityQueue& Queue() const { return _priorityQueue; }
  const std::shared_ptr<DownloadTaskGroup>& DownloadingTaskGroup() const { return _downloadingTaskGroup; }

 private:
  IPackageDownloader& Downloader();
  void AddTaskToQueue(const std::shared_ptr<DownloadTask>& task);
  // The queue loop: one group at a time until the queue is empty.
  Engine::Task<void> StartDownloadInternal();
  // The next group with something to download; groups with nothing to download end at once.
  std::shared_ptr<DownloadTaskGroup> GetTaskGroupInternal();
  // The task that will still answer its callers for this package, in the running group or the queue.
  std::shared_ptr<DownloadTask> FindLiveTask(std::string_view packageName) const;

  std::shared_ptr<IPackageDownloader> _downloader;
  DownloadTaskGroupPriorityQueue _priorityQueue;
  std::shared_ptr<DownloadTaskGroup> _downloadingTaskGroup;
  std::optional<Engine::CompletionSource<void>> _pauseTaskSource;
  bool _isPause = false;
  bool _loopRunning = false;
};

}  // namespace Loom
