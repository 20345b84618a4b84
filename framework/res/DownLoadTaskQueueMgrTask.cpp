// Tasks, groups and the group queue of the download queue.
#include <algorithm>
#include <exception>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/DownLoadTaskQueueMgr.h"

namespace Loom {
namespace {

// Callers' code must not break the download machinery.
template <class Callbacks, class... Args>
void Invoke(const Callbacks& callbacks, const Args&... args) {
  // Iterates over a copy because a callback may attach to, or hand over, the very list being run,
  // which would invalidate the iteration. Callbacks added meanwhile are not run in this round.
  const auto snapshot = callbacks;
  for (const auto& callback : snapshot) {
    try {
      callback(args...);
    } catch (const std::exception& e) {
      LogKit::Exception(e);
    }
  }
}

template <class Callback>
void Append(std::vector<Callback>& list, Callback callback) {
  // Null callbacks are dropped here, so Invoke can call each entry without a check; calling an
  // empty std::function would throw.
  if (callback) list.push_back(std::move(callback));
}

// Finished is wider than IsAnswered: a failed High task is finished, which lets its group's wait
// end, though its callers still await the second try.
bool IsFinished(EDownloadTaskStatus status) {
  return status == EDownloadTaskStatus::DownloadSuccess || status == EDownloadTaskStatus::DownloadFailed;
}

}  // namespace

// The views point at string literals and so stay valid after the call; a value outside the enum
// gives an empty view.
std::string_view ToString(EDownloadTaskPriority priority) {
  switch (priority) {
    case EDownloadTaskPriority::VeryLow: return "VeryLow";
    case EDownloadTaskPriority::Low: return "Low";
    case EDownloadTaskPriority::Normal: return "Normal";
    case EDownloadTaskPriority::High: return "High";
    case EDownloadTaskPriority::VeryHigh: return "VeryHigh";
  }
  return "";
}

std::string_view ToString(EDownloadTaskStatus status) {
  switch (status) {
    case EDownloadTaskStatus::DownloadWaitting: return "DownloadWaitting";
    case EDownloadTaskStatus::Downloading: return "Downloading";
    case EDownloadTaskStatus::DownloadCancel: return "DownloadCancel";
    case EDownloadTaskStatus::DownloadSuccess: return "DownloadSuccess";
    case EDownloadTaskStatus::DownloadFailed: return "DownloadFailed";
  }
  return "";
}

// ---- DownloadTask ------------------------------------------------------------------------------

DownloadTask::DownloadTask(IPackageDownloader& downloader, std::string packageName, std::string generation,
                           std::optional<std::string> version, EDownloadTaskPriority priority,
                           PackageCallback onSuccess, PackageCallback onFail, PackageProgressCallback onProgress)
    : _downloader(downloader),
      _packageName(std::move(packageName)),
      _generation(std::move(generation)),
      _version(std::move(version)),
      _priority(priority) {
  AttachCallback(std::move(onSuccess), std::move(onFail), std::move(onProgress));
}

void DownloadTask::AttachCallback(PackageCallback onSuccess, PackageCallback onFail,
                                  PackageProgressCallback onProgress) {
  Append(_onSuccess, std::move(onSuccess));
  Append(_onFail, std::move(onFail));
  Append(_onProgress, std::move(onProgress));
}

void DownloadTask::TakeCallbacksOf(DownloadTask& other) {
  // Without this check the loops would append to the vector they are walking, and the clears would
  // then drop the task's own callbacks.
  if (&other == this) return;
  for (auto& callback : other._onSuccess) _onSuccess.push_back(std::move(callback));
  for (auto& callback : other._onFail) _onFail.push_back(std::move(callback));
  for (auto& callback : other._onProgress) _onProgress.push_back(std::move(callback));
  // Emptied so that the dropped task has nobody left to tell; each caller is now held by one task.
  other._onSuccess.clear();
  other._onFail.clear();
  other._onProgress.clear();
}

Engine::Task<void> DownloadTask::Start() {
  // Callers forget the returned task, and the group may let go of this object during the download;
  // self keeps it alive across the wait.
  auto self = shared_from_this();
  if (!IsValid()) {
    LogKit::E("DownloadTask can not start, it is invalid!");
    co_return;
  }
  // A cancelled task may start again, while a running or finished one is refused. A failed task
  // must first pass through ReActive.
  if (_status != EDownloadTaskStatus::DownloadWaitting && _status != EDownloadTaskStatus::DownloadCancel) {
    LogKit::E(Format("DownloadTask can not start, it in not correct status: {0}", {ToString(_status)}));
    co_return;
  }
  _status = EDownloadTaskStatus::Downloading;
  // Numbers the downloads of this task. After a cancel and a restart the current number is 2, so a
  // late hook carrying 1 is dropped by IsCurrent even though the status is Downloading again.
  const int attempt = ++_attempt;
  try {
    auto download = _downloader.DownLoadPackage(
        _packageName, _generation, _version, [self, attempt] { self->OnDownloadSuccess(attempt); },
        [self, attempt] { self->OnDownloadFail(attempt); },
        [self, attempt](float progress) { self->OnDownloadProgress(attempt, progress); });
    co_await std::move(download);
  } catch (const std::exception&) {
    // The failure has reached the callers through the failure hook.
  }
}

void DownloadTask::OnDownloadSuccess(int attempt) {
  if (!IsCurrent(attempt)) return;
  // Set before anyone is told: the group's check counts this task as finished, a repeated hook is
  // ignored, and a callback asking for the package again finds this task answered.
  _status = EDownloadTaskStatus::DownloadSuccess;
  const auto priority = _priority;
  auto self = shared_from_this();
  // The group hears first. If this was its last unfinished task, its wait completes here, and the
  // loop may already have moved on when the callbacks run.
  if (auto group = TaskGroup()) group->OnTaskDownloadFinish(*this);
  Invoke(_onSuccess, _packageName);
  LogKit::I(Format("下载完成 {0}  {1}", {_packageName, ToString(priority)}));
}

void DownloadTask::OnDownloadFail(int attempt) {
  if (!IsCurrent(attempt)) return;
  _status = EDownloadTaskStatus::DownloadFailed;
  // A High or VeryHigh package gets a second try at Normal before its callers are told. Decided
  // now: telling the group may re-activate the task at once.
  const bool tell = !DownLoadTaskQueueMgr::CheckCanReDowndload(_priority);
  auto self = shared_from_this();
  if (auto group = TaskGroup()) group->OnTaskDownloadFinish(*this);
  // A failure at High (3) leaves tell false and the callers uninformed; the task comes back at
  // Normal (2), and a failure there sets tell and reaches them.
  if (tell) Invoke(_onFail, _packageName);
}

void DownloadTask::OnDownloadProgress(int attempt, float progress) {
  if (!IsCurrent(attempt)) return;
  Invoke(_onProgress, _packageName, progress);
}

// Leaves the status alone and does not inform the group; it serves groups that were taken from the
// queue and never started.
void DownloadTask::NotifySuccess() { Invoke(_onSuccess, _packageName); }

void DownloadTask::Cancel() {
  // Waiting and finished tasks keep their status, so cancelling a group does not turn a failed
  // task into one that can restart directly.
  if (_status != EDownloadTaskStatus::Downloading) return;
  // Marked first, so that a failure reported by the abort itself is taken for what it is.
  _status = EDownloadTaskStatus::DownloadCancel;
  _downloader.AbortDownload(_packageName);
}

bool DownloadTask::ReActive(EDownloadTaskPriority priority) {
  if (_status != EDownloadTaskStatus::DownloadFailed) return false;
  // The lower priority also makes the next failure final, since IsAnswered and OnDownloadFail both
  // judge by it. The callbacks stay in place for the second try.
  _priority = priority;
  _status = EDownloadTaskStatus::DownloadWaitting;
  return true;
}

bool DownloadTask::IsCached() const { return _downloader.IsCachedPackage(_packageName, _generation, _version); }

bool DownloadTask::IsAnswered() const {
  return _status == EDownloadTaskStatus::DownloadSuccess ||
         (_status == EDownloadTaskStatus::DownloadFailed && !DownLoadTaskQueueMgr::CheckCanReDowndload(_priority));
}

// ---- DownloadTaskGroup -------------------------------------------------------------------------

int DownloadTaskGroup::CompareTo(const DownloadTaskGroup* other) const {
  if (!other) return 1;
  // VeryHigh (4) against Normal (2) gives -1, so the VeryHigh group goes first; the opposite
  // comparison gives 1.
  if (_groupPriority != other->_groupPriority) return _groupPriority > other->_groupPriority ? -1 : 1;
  if (_isReActiveTaskGroup != other->_isReActiveTaskGroup) return _isReActiveTaskGroup ? 1 : -1;
  return 0;
}

bool DownloadTaskGroup::AddTask(const std::shared_ptr<DownloadTask>& task) {
  if (!task || !task->IsValid() || task->Priority() != _groupPriority) return false;
  if (auto existing = TryGetTask(task->PackageName())) {
    if (!existing->IsAnswered()) {
      existing->TakeCallbacksOf(*task);
      return true;
    }
    // Its callers have been told already; the new request gets a download of its own.
    TryRemoveTask(task->PackageName());
  }
  _groupTasks.push_back(task);
  // Linked before a possible start, because a download that ends at once looks up its group to
  // report. The link is weak, so group and task do not keep each other alive.
  task->SetTaskGroup(shared_from_this());
  if (IsStartDownload()) task->Start().Forget();
  return true;
}

std::shared_ptr<DownloadTask> DownloadTaskGroup::TryGetTask(std::string_view packageName) const {
  if (packageName.empty()) return nullptr;
  for (const auto& task : _groupTasks)
    if (task->PackageName() == packageName) return task;
  return nullptr;
}

void DownloadTaskGroup::TryRemoveTask(std::string_view packageName) {
  // This copy keeps the task alive through the erase. Removal neither stops a running download nor
  // completes the group's wait.
  auto task = TryGetTask(packageName);
  if (!task) return;
  task->SetTaskGroup(nullptr);
  std::erase(_groupTasks, task);
}

Engine::Task<void> DownloadTaskGroup::StartDownload() {
  if (IsStartDownload()) {
    LogKit::W("DownloadTaskGroup had start download allready!");
    co_return;
  }
  auto self = shared_from_this();
  _taskCompletionSource.emplace();
  // The member is reset when the group completes or is cancelled, which can happen before the wait
  // below is reached; the local copy still yields a task to wait on.
  Engine::CompletionSource<void> source = *_taskCompletionSource;
  // A callback may change the group's list during the loop. Tasks added meanwhile are started by
  // AddTask, so they need not appear in this snapshot.
  const auto tasks = _groupTasks;
  for (const auto& task : tasks) {
    if (!IsStartDownload()) break;  // cancelled by a callback meanwhile
    // A failed High task kept through a cancel is refused by Start and remains failed, so it still
    // gets its second try once this run has ended.
    task->Start().Forget();
  }
  // Also a group none of whose tasks could start ends here, instead of waiting for ever.
  CompleteIfFinished();
  auto wait = source.GetTask();
  co_await std::move(wait);
}

void DownloadTaskGroup::CancelDownload() {
  if (!IsStartDownload()) return;
  // Tasks whose callers have heard the end leave; a failed High or VeryHigh one stays for its
  // second try.
  std::erase_if(_groupTasks, [](const std::shared_ptr<DownloadTask>& task) {
    const bool leaves = task->IsAnswered();
    if (leaves) task->SetTaskGroup(nullptr);
    return leaves;
  });
  // Hooks fired by the aborts find the status DownloadCancel and are ignored, so they cannot
  // complete the group halfway through.
  for (const auto& task : _groupTasks) task->Cancel();
  // Cleared before the waiting loop resumes, so that it finds the group stopped.
  auto source = std::move(*_taskCompletionSource);
  _taskCompletionSource.reset();
  source.TrySetCanceled();
}

void DownloadTaskGroup::OnTaskDownloadFinish(const DownloadTask& task) {
  // Compares the object, not just the name: a task that was removed or replaced must not complete
  // the wait of a group it has left.
  if (TryGetTask(task.PackageName()).get() != &task) return;
  CompleteIfFinished();
}

bool DownloadTaskGroup::AllTasksFinished() const {
  // True for an empty list as well, so a group without tasks completes at once.
  return std::all_of(_groupTasks.begin(), _groupTasks.end(),
                     [](const std::shared_ptr<DownloadTask>& task) { return IsFinished(task->Status()); });
}

void DownloadTaskGroup::CompleteIfFinished() {
  if (!IsStartDownload() || !AllTasksFinished()) return;
  auto source = std::move(*_taskCompletionSource);
  // Reset before the result is set, because the loop may resume at once and call
  // ReActiveTaskGroup, which refuses a group still marked as started.
  _taskCompletionSource.reset();
  source.TrySetResult();
}

bool DownloadTaskGroup::HaveDownloadFailedTask() const {
  return std::any_of(_groupTasks.begin(), _groupTasks.end(), [](const std::shared_ptr<DownloadTask>& task) {
    return task->Status() == EDownloadTaskStatus::DownloadFailed;
  });
}

bool DownloadTaskGroup::ReActiveTaskGroup(EDownloadTaskPriority priority) {
  if (IsStartDownload() || _groupTasks.empty()) return false;
  // Succeeded packages leave, so the second try covers just the failures: of three packages with
  // one failed, one remains.
  std::erase_if(_groupTasks, [](const std::shared_ptr<DownloadTask>& task) {
    const bool leaves = task->Status() != EDownloadTaskStatus::DownloadFailed;
    if (leaves) task->SetTaskGroup(nullptr);
    return leaves;
  });
  if (_groupTasks.empty()) return false;
  for (const auto& task : _groupTasks) task->ReActive(priority);
  // Must match the priority given to the tasks, since AddTask rejects a task whose priority
  // differs from the group's.
  _groupPriority = priority;
  _isReActiveTaskGroup = true;
  return true;
}

bool DownloadTaskGroup::NeedToDownload() const {
  // One uncached package is enough to download the group; an empty group gives false.
  return std::any_of(_groupTasks.begin(), _groupTasks.end(),
                     [](const std::shared_ptr<DownloadTask>& task) { return !task->IsCached(); });
}

void DownloadTaskGroup::FinishAllTaskDirectly() {
  // A callback may request more packages, so the list is copied before callers' code runs.
  const auto tasks = _groupTasks;
  for (const auto& task : tasks) task->NotifySuccess();
}

// ---- DownloadTaskGroupPriorityQueue ------------------------------------------------------------

void DownloadTaskGroupPriorityQueue::Enqueue(std::shared_ptr<DownloadTaskGroup> group) {
  if (!group) return;
  // Behind every group that ranks before it or alike.
  auto at = std::find_if(_taskGroupQueue.begin(), _taskGroupQueue.end(),
                         [&](const auto& queued) { return group->CompareTo(queued.get()) < 0; });
  // With High, fresh Normal and re-activated Normal waiting, another fresh Normal group lands
  // between the last two. The order is fixed at insertion, so a group's priority must be final
  // before it is queued.
  _taskGroupQueue.insert(at, std::move(group));
}

std::shared_ptr<DownloadTaskGroup> DownloadTaskGroupPriorityQueue::Dequeue() {
  if (_taskGroupQueue.empty()) return nullptr;
  auto head = _taskGroupQueue.front();
  _taskGroupQueue.erase(_taskGroupQueue.begin());
  return head;
}

std::shared_ptr<DownloadTaskGroup> DownloadTaskGroupPriorityQueue::Peek() const {
  return _taskGroupQueue.empty() ? nullptr : _taskGroupQueue.front();
}

std::shared_ptr<DownloadTaskGroup> DownloadTaskGroupPriorityQueue::GetTaskGroupByPriority(
    EDownloadTaskPriority priority) const {
  // A fresh and a re-activated group of one priority can both wait; the fresh one stands first and
  // is the one returned.
  for (const auto& group : _taskGroupQueue)
    if (group->GetGroupPriority() == priority) return group;
  return nullptr;
}

std::shared_ptr<DownloadTask> DownloadTaskGroupPriorityQueue::GetTask(std::string_view packageName) const {
  if (packageName.empty()) return nullptr;
  for (const auto& group : _taskGroupQueue)
    if (auto task = group->TryGetTask(packageName)) return task;
  return nullptr;
}

}  // namespace Loom
