#pragma once
// An exchange of another protocol over libcurl (mail submission) that the web worker thread
// drives beside the HTTP transfers, so that every network exchange runs on that one thread.
//
//   Engine::Web::RunOnWorker(std::make_unique<MyJob>(...));
//
// The job makes and owns its easy handle; the worker adds it to its multi handle, and tells the
// job on the worker thread how the exchange ended (exactly one of Finish or Fail), then drops it.
#include <filesystem>
#include <memory>
#include <string>

#include <curl/curl.h>

namespace Engine::Web {

class CurlJob {
 public:
  virtual ~CurlJob() = default;
  // Builds the easy handle; returns the reason when the exchange cannot start.
  virtual std::string Prepare() = 0;
  virtual CURL* Easy() const = 0;
  // The exchange ended with curl's result.
  virtual void Finish(CURLcode code) = 0;
  // The exchange ended with an error of our own (refused, aborted); postCompletion false drops
  // the completion (at exit).
  virtual void Fail(std::string error, bool postCompletion = true) = 0;
  // True once the job should end early; the worker looks between rounds.
  virtual bool AbortRequested() const { return false; }
  // The file the exchange writes, if any: the worker never runs two jobs into one file.
  virtual std::filesystem::path SavePath() const { return {}; }
  // Every round of the worker, while the exchange runs.
  virtual void ReportProgress() {}
};

// Hands the job to the web worker thread, starting the thread when it is not running.
void RunOnWorker(std::unique_ptr<CurlJob> job);

}  // namespace Engine::Web
