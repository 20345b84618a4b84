#pragma once
// One request on the worker thread: its curl easy handle, where its body goes, and how it ends.
// Only the worker thread touches a Transfer; the handle's counters are what other threads see.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "platform/web/CurlJob.h"
#include "platform/web/Web.h"

namespace Engine::Web::Detail {

class Transfer : public CurlJob {
 public:
  Transfer(Request request, DoneCallback onDone, ProgressCallback onProgress);
  ~Transfer() override;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  const std::shared_ptr<RequestHandle>& Handle() const { return _handle; }
  std::filesystem::path SavePath() const override { return _request.savePath; }
  bool AbortRequested() const override { return _handle->_abortRequested; }
  CURL* Easy() const override { return _easy; }

  // Builds the easy handle; returns the reason when the request cannot be sent.
  std::string Prepare() override;
  // Posts a progress report when bytes moved since the last one and the main thread has taken it.
  void ReportProgress() override;
  // Ends the transfer with curl's result, settles the file and posts the completion.
  void Finish(CURLcode code) override;
  // Ends the transfer with an error of our own (refused, aborted); postCompletion false drops it.
  void Fail(std::string error, bool postCompletion = true) override;

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  bool WritesFile() const { return !_request.savePath.empty(); }
  long Status() const;
  bool OpenFile();
  bool CheckContentRange();
  void NoteTotal();
  std::string Settle(CURLcode code);
  void CloseFile();
  void DropOrKeepPartial();
  void Complete(bool postCompletion);

  Request _request;
  DoneCallback _onDone;
  std::shared_ptr<const ProgressCallback> _onProgress;
  std::shared_ptr<RequestHandle> _handle;
  Response _response;

  CURL* _easy = nullptr;
  curl_slist* _headerList = nullptr;
  char _curlError[CURL_ERROR_SIZE] = {};

  std::filesystem::path _partialPath;
  std::FILE* _file = nullptr;
  bool _bodyStarted = false;
  bool _writingFile = false;  // this answer's body goes to the partial file
  bool _completed = false;
  std::uint64_t _resumeFrom = 0;  // size of the partial file when the request was sent
  std::uint64_t _offset = 0;      // bytes of the partial file this response continues
  std::uint64_t _received = 0;    // body bytes of this response
  std::uint64_t _expected = 0;    // Content-Length of this response, when _lengthKnown
  bool _lengthKnown = false;
  bool _partialValid = true;  // what the partial file holds is a true prefix of the body
  std::string _sinkError;

  std::uint64_t _reportedDone = 0;
  std::uint64_t _reportedTotal = 0;
};

}  // namespace Engine::Web::Detail
