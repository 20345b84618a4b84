/*
 * Sorts package requests and runs the loop that downloads waiting groups one at a time. A request
 * is answered from the cache, attached to a live task, added to the running group of its priority,
 * or queued. The loop takes group after group, puts a cancelled one back and gives failed High and
 * VeryHigh packages their second try. Both sides share _downloadingTaskGroup, _loopRunning and the
 * queue. Ending a wait may resume the loop at once, so the state it reads is set beforehand.
 */
#include "framework/res/DownLoadTaskQueueMgr.h"

#include <exception>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"

namespace Loom {

IPackageDownloader& DownLoadTaskQueueMgr::Downloader() {
  if (_downloader) return *_downloader;
  return PackageDownloadMgr::Instance();
}

void DownLoadTaskQueueMgr::StartDownload(const std::string& packageName, const std::string& generation,
                                         std::optional<std::string> version, EDownloadTaskPriority priority,
                                         PackageCallback onSuccess, PackageCallback onFail,
                                         PackageProgressCallback onProgress, bool immediately) {
  if (packageName.empty() || generation.empty()) {
    LogKit::E("DownLoadTaskMgr StartDownload: Invalid Task packageName or generation!!");
    if (onFail) onFail(packageName);
    return;
  }
  if (Downloader().IsCachedPackage(packageName, generation, version)) {
    LogKit::I("DownLoadTaskMgr StartDownload: package(" + packageName + ", " + generation + ") is allready cached!!!");
    if (onSuccess) onSuccess(packageName);
    return;
  }
  const std::string_view runningPriority =
      _downloadingTaskGroup ? ToString(_downloadingTaskGroup->GetGroupPriority()) : std::string_view();
  LogKit::I(Format("DownLoadTaskMgr StartDownload: {0}, {1}, {2}, {3} ",
                   {packageName, generation, ToString(priority), runningPriority}));

  // A package being fetched for another generation: this request gets its own download once that
  // one has ended, instead of being told about content it did not ask for.
  if (auto live = FindLiveTask(packageName); live && live->Generation() != generation) {
    // Captures copies, since the live task can end long after this call returns. Whichever way it
    // ends, the request goes through StartDownload afresh: with "3" loading and "4" asked for, "4"
    // is looked up and queued once "3" has been answered. By then the old task counts as answered,
    // so the request does not attach to it again.
    auto again = [this, packageName, generation, version, priority, onSuccess, onFail, onProgress,
                  immediately](const std::string&) {
      StartDownload(packageName, generation, version, priority, onSuccess, onFail, onProgress, immediately);
    };
    live->AttachCallback(again, again, {});
    return;
  }

  auto task = std::make_shared<DownloadTask>(Downloader(), packageName, generation, std::move(version), priority,
                                             std::move(onSuccess), std::move(onFail), std::move(onProgress));
  auto running = _downloadingTaskGroup;
  if (!running) {
    AddTaskToQueue(task);
    // A loop that is between two groups picks the task up by itself.
    if (!_loopRunning) StartDownloadInternal().Forget();
    return;
  }
  if (running->GetGroupPriority() == priority) {
    running->AddTask(task);
    return;
  }
  if (auto current = running->TryGetTask(packageName)) {
    if (!current->IsAnswered()) {
      // Rides on the running task, whatever its priority.
      current->TakeCallbacksOf(*task);
      return;
    }
    // The answered task leaves the running group, so that the package is held just by the new task
    // about to be queued.
    running->TryRemoveTask(packageName);
  }
  if (priority > running->GetGroupPriority() && immediately) {
    LogKit::I(Format("DownLoadTaskMgr StartDownload 终止当前任务 开始新的高优先级任务: {0}, {1}, {2}",
                     {packageName, ToString(priority), ToString(running->GetGroupPriority())}));
    // Queued before the cancel: the loop may resume inside CancelDownload and take the next group
    // at once. With Normal running and VeryHigh requested, it must find the VeryHigh group already
    // waiting, or it would restart the Normal one.
    AddTaskToQueue(task);
    running->CancelDownload();
    return;
  }
  AddTaskToQueue(task);
}

std::shared_ptr<DownloadTask> DownLoadTaskQueueMgr::FindLiveTask(std::string_view packageName) const {
  if (_downloadingTaskGroup) {
    if (auto task = _downloadingTaskGroup->TryGetTask(packageName); task && !task->IsAnswered()) return task;
  }
  return _priorityQueue.GetTask(packageName);
}

void DownLoadTaskQueueMgr::AddTaskToQueue(const std::shared_ptr<DownloadTask>& task) {
  if (!task) return;
  auto existing = _priorityQueue.GetTask(task->PackageName());
  // A waiting High task (3) absorbs a Normal request (2); the reverse falls through and builds a
  // task in the High group.
  if (existing && existing->Priority() >= task->Priority()) {
    existing->TakeCallbacksOf(*task);
    return;
  }
  auto group = _priorityQueue.GetTaskGroupByPriority(task->Priority());
  if (!group) {
    group = std::make_shared<DownloadTaskGroup>(task->Priority());
    _priorityQueue.Enqueue(group);
  }
  if (existing) {
    // Moves up to the higher group, with the earlier callers.
    if (auto lower = existing->TaskGroup()) lower->TryRemoveTask(existing->PackageName());
    task->TakeCallbacksOf(*existing);
  }
  group->AddTask(task);
}

Engine::Task<void> DownLoadTaskQueueMgr::StartDownloadInternal() {
  if (_downloadingTaskGroup || _loopRunning) {
    LogKit::W("StartDownloadInternal: 当前有任务组正在下载中，请不要重复启动.");
    co_return;
  }
  // Stays set between two groups, when _downloadingTaskGroup is null, so that a callback asking
  // for a package there queues it without starting a second loop.
  _loopRunning = true;
  try {
    while (!_priorityQueue.IsEmpty()) {
      auto running = GetTaskGroupInternal();
      if (!running) break;
      _downloadingTaskGroup = running;
      if (_isPause) {
        LogKit::I("暂停下载");
        if (!_pauseTaskSource) _pauseTaskSource.emplace();
        auto resumed = _pauseTaskSource->GetTask();
        co_await std::move(resumed);
        LogKit::I("恢复下载");
      }
      bool cancelled = false;
      try {
        auto download = running->StartDownload();
        co_await std::move(download);
      } catch (const Engine::OperationCanceled&) {
        cancelled = true;
      }
      if (cancelled) {
        _priorityQueue.Enqueue(running);
      } else if (running->HaveDownloadFailedTask() && CheckCanReDowndload(running->GetGroupPriority())) {
        // Re-activated before queueing, because the place in the queue depends on the new
        // priority. A VeryHigh group returns as Normal; if it fails again, CheckCanReDowndload is
        // false for Normal and the group is dropped.
        if (running->ReActiveTaskGroup(EDownloadTaskPriority::Normal)) _priorityQueue.Enqueue(running);
      }
      _downloadingTaskGroup = nullptr;
    }
  } catch (...) {
    // Both marks are reset so that the next queued request can start a new loop; groups still
    // waiting stay in the queue for it.
    _downloadingTaskGroup = nullptr;
    _loopRunning = false;
    throw;
  }
  _loopRunning = false;
}

std::shared_ptr<DownloadTaskGroup> DownLoadTaskQueueMgr::GetTaskGroupInternal() {
  while (auto group = _priorityQueue.Dequeue()) {
    // A queued package may have reached the device meanwhile. A group emptied by a task moving to
    // a higher one also has nothing to download and is passed over here.
    if (group->NeedToDownload()) return group;
    group->FinishAllTaskDirectly();
  }
  return nullptr;
}

void DownLoadTaskQueueMgr::PauseDownload() {
  if (_isPause) return;
  // Set, together with the source, before the cancel: the loop requeues the cancelled group, takes
  // the next one and must then find the pause in force.
  _isPause = true;
  _pauseTaskSource.emplace();
  if (_downloadingTaskGroup) _downloadingTaskGroup->CancelDownload();
}

void DownLoadTaskQueueMgr::ResumeDownload() {
  if (!_isPause) return;
  _isPause = false;
  // The source is taken out before it is completed, so that a pause requested by resumed code can
  // install its own source without losing it here.
  auto source = std::move(_pauseTaskSource);
  _pauseTaskSource.reset();
  if (source) source->TrySetResult();
}

}  // namespace Loom
