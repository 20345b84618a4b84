#pragma once
// The one worker thread that drives every transfer (and every other curl job) through a curl
// multi handle.
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "platform/web/CurlJob.h"

namespace Engine::Web::Detail {

class Worker {
 public:
  static Worker& Instance();
  ~Worker();

  // Hands a job to the worker thread, starting the thread when it is not running.
  void Add(std::unique_ptr<CurlJob> job);
  // Makes the worker look at abort requests now.
  void Wake();
  // Aborts everything and joins the thread; postCompletions false drops the callbacks (at exit).
  void Stop(bool postCompletions);

 private:
  Worker() = default;
  void Run();
  void Start(std::unique_ptr<CurlJob> job);
  void CollectFinished();
  void SweepAborted();
  void End(CURL* easy, CURLcode code);
  void AbortAll(bool postCompletions);

  std::mutex _mutex;
  std::thread _thread;
  CURLM* _multi = nullptr;
  std::vector<std::unique_ptr<CurlJob>> _incoming;
  bool _stopping = false;
  bool _postOnStop = true;

  // Worker thread only.
  std::unordered_map<CURL*, std::unique_ptr<CurlJob>> _active;
  std::set<std::filesystem::path> _savePaths;  // files being written now
};

}  // namespace Engine::Web::Detail
