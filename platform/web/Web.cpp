/*
 * Turns the public request functions into jobs for the worker thread. The helpers fill in a
 * Request and go through Send, which wraps it in a Transfer, keeps the shared handle and gives the
 * Transfer to the worker. The caller and the worker then share that handle: Abort sets a flag
 * there for the worker to find, and Progress reads the byte counters.
 */
#include "platform/web/Web.h"

#include <strings.h>

#include <cctype>

#include "platform/web/Transfer.h"
#include "platform/web/Url.h"
#include "platform/web/Worker.h"

namespace Engine::Web {
namespace {

// Sizes are compared first because a string_view need not end in a null and strncasecmp would
// otherwise accept a mere prefix.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// A header present with an empty value gives the same result as an absent one.
std::string Response::HeaderValue(std::string_view name) const {
  for (const auto& header : headers)
    if (SameName(header.name, name)) return header.value;
  return {};
}

void RequestHandle::Abort() {
  if (_done) return;
  // The flag must be set before the wake-up, so that the pass it triggers already sees the request
  // as aborted. The completion comes later, from the worker's sweep.
  _abortRequested = true;
  Detail::Worker::Instance().Wake();
}

float RequestHandle::Progress() const {
  const auto total = _total.load();
  // With no known size there is no fraction to give, so the value jumps from 0 to 1 on success. An
  // empty body that succeeded also ends at 1.
  if (total == 0) return _done && _result.ok ? 1.0f : 0.0f;
  return static_cast<float>(static_cast<double>(_downloaded.load()) / static_cast<double>(total));
}

std::shared_ptr<RequestHandle> Send(Request request, DoneCallback onDone, ProgressCallback onProgress) {
  auto transfer = std::make_unique<Detail::Transfer>(std::move(request), std::move(onDone), std::move(onProgress));
  // The handle is copied out first, since Add takes the transfer over and may already have ended
  // it by the time it returns.
  auto handle = transfer->Handle();
  Detail::Worker::Instance().Add(std::move(transfer));
  return handle;
}

std::shared_ptr<RequestHandle> Get(std::string url, DoneCallback onDone, std::vector<Header> headers,
                                   double timeoutSeconds) {
  Request request;
  request.url = std::move(url);
  request.headers = std::move(headers);
  request.timeoutSeconds = timeoutSeconds;
  return Send(std::move(request), std::move(onDone));
}

std::shared_ptr<RequestHandle> GetText(std::string url, std::function<void(std::optional<std::string>)> onDone,
                                       double timeoutSeconds) {
  return Get(
      std::move(url),
      [onDone = std::move(onDone)](const Response& response) {
        if (!onDone) return;
        // An empty body with a good status arrives as an empty string, not as nullopt, so callers
        // can tell it from a failure.
        if (response.ok)
          onDone(response.body);
        else
          onDone(std::nullopt);
      },
      {}, timeoutSeconds);
}

std::shared_ptr<RequestHandle> GetBytes(std::string url,
                                        std::function<void(std::optional<std::vector<std::uint8_t>>)> onDone,
                                        double timeoutSeconds) {
  return Get(
      std::move(url),
      [onDone = std::move(onDone)](const Response& response) {
        if (!onDone) return;
        if (response.ok)
          onDone(std::vector<std::uint8_t>(response.body.begin(), response.body.end()));
        else
          onDone(std::nullopt);
      },
      {}, timeoutSeconds);
}

std::shared_ptr<RequestHandle> PostJson(std::string url, const nlohmann::json& body, std::vector<Header> headers,
                                        double timeoutSeconds, DoneCallback onDone) {
  Request request;
  request.method = "POST";
  request.url = std::move(url);
  // dump() throws on strings that are not valid UTF-8; that happens here in the caller, before
  // anything is sent, so onDone does not run in that case.
  request.body = body.dump();
  bool typed = false;
  // Names are checked before the loop below moves the headers away. A caller's "content-type"
  // counts too, which keeps the request from carrying two types.
  for (const auto& header : headers) typed = typed || SameName(header.name, "Content-Type");
  if (!typed) request.headers.push_back({"Content-Type", "application/json"});
  for (auto& header : headers) request.headers.push_back(std::move(header));
  request.timeoutSeconds = timeoutSeconds;
  return Send(std::move(request), std::move(onDone));
}

std::shared_ptr<RequestHandle> Download(std::string url, std::filesystem::path path, double idleTimeoutSeconds,
                                        DoneCallback onDone, ProgressCallback onProgress,
                                        std::uint64_t resumeThreshold) {
  Request request;
  request.url = std::move(url);
  request.savePath = std::move(path);
  // The default limit of 30 seconds on the whole exchange would cut off long downloads, so only
  // silence is limited.
  request.timeoutSeconds = 0;
  request.idleTimeoutSeconds = idleTimeoutSeconds;
  request.resumeThreshold = resumeThreshold;
  return Send(std::move(request), std::move(onDone), std::move(onProgress));
}

std::filesystem::path PartialPath(const std::filesystem::path& path) {
  auto partial = path;
  // += appends to the file name without a separator: "a/b.zip" becomes "a/b.zip.download". Staying
  // in the same directory lets the finished file be put in place by a rename.
  partial += ".download";
  return partial;
}

void RunOnWorker(std::unique_ptr<CurlJob> job) { Detail::Worker::Instance().Add(std::move(job)); }

// Blocks the caller until the worker thread has ended.
void Shutdown() { Detail::Worker::Instance().Stop(true); }

bool IsAbsoluteUrl(std::string_view url, bool allowPlainHttp) {
  std::string_view rest;
  if (url.substr(0, 8) == "https://")
    rest = url.substr(8);
  else if (allowPlainHttp && url.substr(0, 7) == "http://")
    rest = url.substr(7);
  else
    return false;
  // For "host:8443/x" hostEnd is 4 and the tail ":8443/x"; portEnd is then 5, the port "8443", and
  // "/x" is left for the last check.
  auto hostEnd = rest.find_first_of(":/?#");
  auto host = rest.substr(0, hostEnd);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  auto tail = hostEnd == std::string_view::npos ? std::string_view{} : rest.substr(hostEnd);
  if (!tail.empty() && tail.front() == ':') {
    auto portEnd = tail.find_first_of("/?#", 1);
    auto port = tail.substr(1, portEnd == std::string_view::npos ? std::string_view::npos : portEnd - 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    tail = portEnd == std::string_view::npos ? std::string_view{} : tail.substr(portEnd);
  }
  for (char c : tail)
    if (c <= 0x20 || c >= 0x7f || c == '\\') return false;
  return true;
}

}  // namespace Engine::Web
