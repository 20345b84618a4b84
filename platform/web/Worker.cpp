/*
 * Runs every curl job on one thread around one multi handle. Add queues a job under the mutex and
 * wakes the thread; Run takes the queue, starts the jobs, lets curl move bytes and ends each job
 * through Finish or Fail. The mutex guards the queue and the stop flags, while the active jobs and
 * reserved save paths belong to the worker thread alone and need no lock.
 */
#include "platform/web/Worker.h"

#include <utility>

namespace Engine::Web::Detail {
namespace {

constexpr int kIdlePollMs = 1000;
const char* const kAborted = "aborted";

// Makes different spellings of one file equal, such as "a/./b" and "a/b". A relative path depends
// on the current directory, and End must arrive at the same key as Start to release it.
std::filesystem::path Key(const std::filesystem::path& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

}  // namespace

Worker& Worker::Instance() {
  static Worker worker;
  return worker;
}

Worker::~Worker() { Stop(false); }

void Worker::Add(std::unique_ptr<CurlJob> job) {
  std::unique_lock lock(_mutex);
  if (!_thread.joinable()) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    if (!_multi) {
      // Fail is called without the mutex, so the job's ending does not run under the worker's
      // lock.
      lock.unlock();
      job->Fail("cannot start the web worker");
      return;
    }
    // Clears the flag left by an earlier Stop; otherwise the new thread would quit on its first
    // pass.
    _stopping = false;
    _thread = std::thread([this] { Run(); });
  }
  _incoming.push_back(std::move(job));
  curl_multi_wakeup(_multi);
}

void Worker::Wake() {
  std::lock_guard lock(_mutex);
  if (_multi) curl_multi_wakeup(_multi);
}

void Worker::Stop(bool postCompletions) {
  std::vector<std::unique_ptr<CurlJob>> leftovers;
  {
    std::lock_guard lock(_mutex);
    if (!_thread.joinable()) return;
    _stopping = true;
    _postOnStop = postCompletions;
    curl_multi_wakeup(_multi);
  }
  // Joined without the mutex, because Run needs it to read the stop flag.
  _thread.join();
  {
    std::lock_guard lock(_mutex);
    _thread = {};
    curl_multi_cleanup(std::exchange(_multi, nullptr));
    leftovers.swap(_incoming);  // added while the thread was ending
  }
  for (auto& job : leftovers) job->Fail(kAborted, postCompletions);
}

void Worker::Run() {
  for (;;) {
    std::vector<std::unique_ptr<CurlJob>> incoming;
    bool stopping = false, postOnStop = true;
    {
      std::lock_guard lock(_mutex);
      incoming.swap(_incoming);
      stopping = _stopping;
      postOnStop = _postOnStop;
    }
    // Jobs queued before a stop are still started, so that AbortAll ends them along with the rest.
    for (auto& job : incoming) Start(std::move(job));
    if (stopping) {
      AbortAll(postOnStop);
      return;
    }
    SweepAborted();
    int running = 0;
    curl_multi_perform(_multi, &running);
    CollectFinished();
    for (auto& [easy, job] : _active) job->ReportProgress();
    // Returns early on socket activity or a wake-up. curl remembers a wake-up sent before the poll
    // begins, so a job added during this pass does not wait out the full second.
    curl_multi_poll(_multi, nullptr, 0, kIdlePollMs, nullptr);
  }
}

void Worker::Start(std::unique_ptr<CurlJob> job) {
  if (job->AbortRequested()) return job->Fail(kAborted);
  const bool writesFile = !job->SavePath().empty();
  const auto key = writesFile ? Key(job->SavePath()) : std::filesystem::path();
  // Two transfers into one file would interleave their bytes.
  if (writesFile && _savePaths.count(key)) return job->Fail("already downloading to " + key.string());
  if (auto error = job->Prepare(); !error.empty()) return job->Fail(std::move(error));
  if (curl_multi_add_handle(_multi, job->Easy()) != CURLM_OK) return job->Fail("cannot start the transfer");
  // Reserved only after every step that can fail, so a refused job leaves no path blocked.
  if (writesFile) _savePaths.insert(key);
  CURL* easy = job->Easy();
  _active.emplace(easy, std::move(job));
}

void Worker::CollectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(_multi, &left))
    if (message->msg == CURLMSG_DONE) End(message->easy_handle, message->data.result);
}

void Worker::SweepAborted() {
  // Collected first, since End erases from the map being walked.
  std::vector<CURL*> aborted;
  for (auto& [easy, job] : _active)
    if (job->AbortRequested()) aborted.push_back(easy);
  for (CURL* easy : aborted) End(easy, CURLE_ABORTED_BY_CALLBACK);
}

void Worker::End(CURL* easy, CURLcode code) {
  auto found = _active.find(easy);
  if (found == _active.end()) return;
  auto job = std::move(found->second);
  _active.erase(found);
  // The handle leaves curl before the job is ended and destroyed at the end of this function.
  curl_multi_remove_handle(_multi, easy);
  if (!job->SavePath().empty()) _savePaths.erase(Key(job->SavePath()));
  if (code == CURLE_ABORTED_BY_CALLBACK)
    job->Fail(kAborted);
  else
    job->Finish(code);
}

void Worker::AbortAll(bool postCompletions) {
  for (auto& [easy, job] : _active) {
    curl_multi_remove_handle(_multi, easy);
    job->Fail(kAborted, postCompletions);
  }
  _active.clear();
  _savePaths.clear();
}

}  // namespace Engine::Web::Detail
