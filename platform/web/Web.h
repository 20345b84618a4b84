#pragma once
// HTTP requests over libcurl. Transfers run on one worker thread (started by the first request,
// joined by Shutdown() and at exit); every completion and progress callback is posted to the main
// thread's queue, so callers only ever see them from the frame loop.
//
// Rules every request follows:
// - TLS peer and host names are verified; only http and https, also across redirects (at most 5).
// - A status outside 200..299 is an error: ok is false, status and body are kept.
// - A request with a save path writes the body to "<path>.download" and renames it over the path
//   only once the whole body arrived; a failure never leaves a partial file at the path.
// - Each callback runs exactly once; an aborted request completes with the error "aborted".
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::Web {

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  std::string method = "GET";
  std::string url;
  // Sent in this order. A name or value holding a line break refuses the request.
  std::vector<Header> headers;
  std::string body;
  // Limit on the whole exchange; 0 means none.
  double timeoutSeconds = 30;
  // Limit on silence: the request fails when no byte arrived for this long; 0 means none.
  double idleTimeoutSeconds = 0;
  // When set, the body goes to this file instead of Response::body (error bodies stay in memory).
  std::filesystem::path savePath;
  // A file download whose size reaches this many bytes keeps its partial file after a failure and
  // resumes it with a Range request on the next attempt for the same path; 0 never resumes.
  std::uint64_t resumeThreshold = 0;
};

struct Response {
  bool ok = false;
  long status = 0;  // 0 when no response arrived
  std::string body;
  std::string error;            // empty when ok
  std::vector<Header> headers;  // of the last response (after redirects), in arrival order

  // First value of a header, matched without regard to case; empty when absent.
  std::string HeaderValue(std::string_view name) const;
};

using DoneCallback = std::function<void(const Response&)>;
using ProgressCallback = std::function<void(std::uint64_t done, std::uint64_t total)>;

namespace Detail {
class Transfer;
class Worker;
}  // namespace Detail

// The caller's view of a running request. Byte counts are readable from any thread; IsDone and
// Result are for the main thread (they change when the completion runs there).
class RequestHandle {
 public:
  bool IsDone() const { return _done.load(); }
  // Ends the request early; it completes with the error "aborted". Nothing happens once done.
  void Abort();
  std::uint64_t DownloadedBytes() const { return _downloaded.load(); }
  // 0 while the size is unknown.
  std::uint64_t TotalBytes() const { return _total.load(); }
  float Progress() const;
  // The response, once IsDone().
  const Response& Result() const { return _result; }

 private:
  friend class Detail::Transfer;
  friend class Detail::Worker;

  std::atomic<bool> _done{false};
  std::atomic<bool> _abortRequested{false};
  std::atomic<bool> _progressPending{false};
  std::atomic<std::uint64_t> _downloaded{0};
  std::atomic<std::uint64_t> _total{0};
  Response _result;
};

// Sends a request; onDone (and onProgress while bytes arrive) run later on the main thread.
std::shared_ptr<RequestHandle> Send(Request request, DoneCallback onDone, ProgressCallback onProgress = {});

std::shared_ptr<RequestHandle> Get(std::string url, DoneCallback onDone, std::vector<Header> headers = {},
                                   double timeoutSeconds = 30);
// The body as text or as bytes; nullopt when the request failed.
std::shared_ptr<RequestHandle> GetText(std::string url, std::function<void(std::optional<std::string>)> onDone,
                                       double timeoutSeconds = 30);
std::shared_ptr<RequestHandle> GetBytes(std::string url,
                                        std::function<void(std::optional<std::vector<std::uint8_t>>)> onDone,
                                        double timeoutSeconds = 30);
// POSTs the JSON text of `body`, with "Content-Type: application/json" unless the headers name one.
std::shared_ptr<RequestHandle> PostJson(std::string url, const nlohmann::json& body, std::vector<Header> headers,
                                        double timeoutSeconds, DoneCallback onDone);
// Downloads to `path`; `idleTimeoutSeconds` is the longest silence tolerated (0: none).
std::shared_ptr<RequestHandle> Download(std::string url, std::filesystem::path path, double idleTimeoutSeconds,
                                        DoneCallback onDone, ProgressCallback onProgress = {},
                                        std::uint64_t resumeThreshold = 0);

// The temporary file a download to `path` writes first.
std::filesystem::path PartialPath(const std::filesystem::path& path);

// Aborts every request (their completions are posted) and joins the worker thread. A later request
// starts it again.
void Shutdown();

}  // namespace Engine::Web
