/*
 * Carries out one HTTP request over libcurl and delivers the outcome to the main thread. Prepare
 * checks the request and sets up the easy handle; the curl callbacks then gather headers and put
 * the body in memory or, for a successful download, in a partial file. Finish or Fail settles the
 * result and what becomes of that file, and Complete posts the response. The shared _handle
 * carries the counters and the result, so posted closures work without the transfer.
 */
#include "platform/web/Transfer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/core/MainThread.h"

namespace Engine::Web::Detail {
namespace {

constexpr long kMaxRedirects = 5;
constexpr long kBufferBytes = 128 * 1024;

bool Is2xx(long status) { return status >= 200 && status < 300; }

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Upper case only: "get" is refused, as Prepare compares the method with "GET" and the others
// exactly.
bool ValidMethod(const std::string& method) {
  if (method.empty()) return false;
  for (char c : method)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

// A name or value that could end the header line early would let outside text add headers.
bool ValidHeader(const Header& header) {
  if (header.name.empty()) return false;
  for (char c : header.name)
    if (c <= ' ' || c == ':' || c == 127) return false;
  for (char c : header.value)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

// Ignores case, as HTTP does for header names; the sizes are compared first so that a mere prefix
// does not match.
bool HasHeader(const std::vector<Header>& headers, std::string_view name) {
  for (const auto& header : headers)
    if (header.name.size() == name.size() && curl_strnequal(header.name.c_str(), name.data(), name.size())) return true;
  return false;
}

// At least 1, because libcurl takes 0 as no timeout set: 0.0002 s rounds to 0 and becomes 1.
long Milliseconds(double seconds) { return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0))); }

}  // namespace

Transfer::Transfer(Request request, DoneCallback onDone, ProgressCallback onProgress)
    : _request(std::move(request)),
      _onDone(std::move(onDone)),
      _onProgress(onProgress ? std::make_shared<const ProgressCallback>(std::move(onProgress)) : nullptr),
      _handle(std::make_shared<RequestHandle>()) {}

Transfer::~Transfer() {
  CloseFile();
  curl_slist_free_all(_headerList);
  if (_easy) curl_easy_cleanup(_easy);
}

// Returns an empty string when ready, or the reason it cannot start. libcurl keeps pointers to
// this object and its members from here on, so the transfer must stay at its address while the
// easy handle is in use.
std::string Transfer::Prepare() {
  if (_request.url.empty()) return "empty url";
  if (!ValidMethod(_request.method)) return "invalid method: " + _request.method;
  for (const auto& header : _request.headers)
    if (!ValidHeader(header)) return "invalid header: " + header.name;

  auto headers = _request.headers;
  if (WritesFile()) {
    std::error_code ec;
    const auto folder = _request.savePath.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();
    _partialPath = PartialPath(_request.savePath);
    const auto size = std::filesystem::file_size(_partialPath, ec);
    // A partial file of 1000 bytes asks for "bytes=1000-", the first byte it lacks, as offsets
    // count from 0. A missing file sets ec and so leads to a fresh start.
    if (_request.resumeThreshold > 0 && !ec && size > 0) {
      _resumeFrom = size;
      headers.push_back({"Range", "bytes=" + std::to_string(size) + "-"});
    } else {
      std::filesystem::remove(_partialPath, ec);
    }
  }
  const bool sendsBody = _request.method != "GET" && _request.method != "HEAD" && !_request.body.empty();
  // An Expect header of our own, though empty, keeps libcurl from adding "Expect: 100-continue"
  // and holding the body back for an answer; one given by the caller stands.
  if (sendsBody && !HasHeader(headers, "Expect")) headers.push_back({"Expect", ""});

  _easy = curl_easy_init();
  if (!_easy) return "cannot create a transfer";
  for (const auto& header : headers) {
    // libcurl sends "Name;" as a header without a value, whereas "Name:" would mean leaving that
    // header out.
    const auto line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
    // On failure the old list is still valid and stays in _headerList for the destructor to free.
    auto* grown = curl_slist_append(_headerList, line.c_str());
    if (!grown) return "out of memory";
    _headerList = grown;
  }

  curl_easy_setopt(_easy, CURLOPT_URL, _request.url.c_str());
  curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(_easy, CURLOPT_ERRORBUFFER, _curlError);
  curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(_easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(_easy, CURLOPT_BUFFERSIZE, kBufferBytes);
  curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, _headerList);
  curl_easy_setopt(_easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(_easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(_easy, CURLOPT_WRITEDATA, this);

  if (_request.method == "HEAD") {
    curl_easy_setopt(_easy, CURLOPT_NOBODY, 1L);
  } else if (_request.method == "POST") {
    curl_easy_setopt(_easy, CURLOPT_POST, 1L);
  } else if (_request.method != "GET") {
    curl_easy_setopt(_easy, CURLOPT_CUSTOMREQUEST, _request.method.c_str());
  }
  // A POST without a body comes here too: its size of 0 must be stated, or libcurl would ask a
  // read callback for the data. The bytes are not copied, so _request.body must not change during
  // the transfer.
  if (sendsBody || _request.method == "POST") {
    curl_easy_setopt(_easy, CURLOPT_POSTFIELDS, _request.body.data());
    curl_easy_setopt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
  }

  if (_request.timeoutSeconds > 0) {
    curl_easy_setopt(_easy, CURLOPT_TIMEOUT_MS, Milliseconds(_request.timeoutSeconds));
    curl_easy_setopt(_easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(_request.timeoutSeconds));
  }
  if (_request.idleTimeoutSeconds > 0) {
    // Fewer than one byte a second over the whole window counts as silence.
    curl_easy_setopt(_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(_easy, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(std::ceil(_request.idleTimeoutSeconds))));
    // With no overall limit set, the idle limit also bounds the time to connect.
    if (_request.timeoutSeconds <= 0)
      curl_easy_setopt(_easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(_request.idleTimeoutSeconds));
  }
  return {};
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  const auto line = Trim(std::string_view(data, bytes));
  if (line.rfind("HTTP/", 0) == 0) {
    transfer._response.headers.clear();  // a new response begins (redirect or interim status)
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer._response.headers.push_back(
        {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
  }
  return bytes;
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  // The status is known by the first body bytes. An error page goes to memory even for a download,
  // so it does not end up in the partial file.
  if (!transfer._bodyStarted) {
    transfer._bodyStarted = true;
    if (transfer.WritesFile() && Is2xx(transfer.Status()) && !transfer.OpenFile()) return 0;
    transfer.NoteTotal();
  }
  if (transfer._file) {
    // Returning fewer bytes than were given makes libcurl end the transfer; the reason waits in
    // _sinkError for Settle.
    if (std::fwrite(data, 1, bytes, transfer._file) != bytes) {
      transfer._sinkError = "cannot write " + transfer._partialPath.string();
      transfer._partialValid = false;
      return 0;
    }
  } else {
    transfer._response.body.append(data, bytes);
  }
  transfer._received += bytes;
  transfer._handle->_downloaded = transfer._offset + transfer._received;
  return bytes;
}

long Transfer::Status() const {
  long status = 0;
  if (_easy) curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// Decides, at the first byte of a successful answer, whether it continues the partial file.
bool Transfer::OpenFile() {
  const bool partial = Status() == 206;
  if (partial && !CheckContentRange()) {
    _sinkError = "the partial answer does not continue " + _partialPath.string();
    _partialValid = false;
    return false;
  }
  _offset = partial ? _resumeFrom : 0;  // a full answer starts the file over
  _file = std::fopen(_partialPath.c_str(), partial ? "ab" : "wb");
  if (!_file) {
    _sinkError = "cannot open " + _partialPath.string();
    _partialValid = false;
    return false;
  }
  // Stays true after the file is closed, when DropOrKeepPartial still needs to know whether this
  // answer was being written to it.
  _writingFile = true;
  return true;
}

// Resuming at 1000, "bytes 1000-4999/5000" passes and "bytes 0-4999/5000" does not, since
// appending it would repeat the start. A 206 to a request without a range fails at once.
bool Transfer::CheckContentRange() {
  if (_resumeFrom == 0) return false;
  const auto range = _response.HeaderValue("Content-Range");  // "bytes <first>-<last>/<size>"
  constexpr std::string_view unit = "bytes ";
  if (range.rfind(unit, 0) != 0) return false;
  std::uint64_t first = 0;
  const auto* begin = range.data() + unit.size();
  const auto [end, ec] = std::from_chars(begin, range.data() + range.size(), first);
  return ec == std::errc() && end != begin && *end == '-' && first == _resumeFrom;
}

// The length is that of this answer, without what was on disk: 4000 after an offset of 1000 makes
// a total of 5000. For a download, OpenFile must have set _offset first.
void Transfer::NoteTotal() {
  curl_off_t length = -1;
  curl_easy_getinfo(_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length < 0) return;
  _lengthKnown = true;
  _expected = static_cast<std::uint64_t>(length);
  _handle->_total = _offset + _expected;
}

void Transfer::ReportProgress() {
  if (!_onProgress) return;
  const std::uint64_t done = _handle->_downloaded, total = _handle->_total;
  if (done == _reportedDone && total == _reportedTotal) return;
  // One report waits at a time. A skipped one leaves _reportedDone as it was, so a later call can
  // send the newer numbers.
  if (_handle->_progressPending.exchange(true)) return;  // the main thread has not taken the last one yet
  _reportedDone = done;
  _reportedTotal = total;
  MainThread::Post([handle = _handle, onProgress = _onProgress, done, total] {
    handle->_progressPending = false;
    if (!handle->_abortRequested && !handle->_done) (*onProgress)(done, total);
  });
}

void Transfer::Finish(CURLcode code) {
  _response.error = Settle(code);
  _response.ok = _response.error.empty();
  Complete(true);
}

// Ends the exchange for a reason other than curl's result. _partialPath is still empty if Prepare
// stopped before choosing it, and then no file is touched.
void Transfer::Fail(std::string error, bool postCompletion) {
  _response.status = Status();
  _response.ok = false;
  _response.error = std::move(error);
  _response.body.clear();
  if (!_partialPath.empty()) {
    CloseFile();
    DropOrKeepPartial();
  }
  Complete(postCompletion);
}

std::string Transfer::Settle(CURLcode code) {
  const long status = _response.status = Status();
  if (code == CURLE_OK && WritesFile() && Is2xx(status) && !_bodyStarted) {
    _bodyStarted = true;  // an empty body still makes an (empty) file
    if (OpenFile()) NoteTotal();
  }
  if (status == 416 && _resumeFrom > 0) _partialValid = false;  // the partial file cannot be continued
  std::string error;
  // The most telling cause wins: a failed write reaches curl only as a general write error, so
  // _sinkError comes before curl's text, and a bad status before a short body.
  if (!_sinkError.empty())
    error = _sinkError;
  else if (code != CURLE_OK)
    error = _curlError[0] ? std::string(_curlError) : std::string(curl_easy_strerror(code));
  else if (!Is2xx(status))
    error = "HTTP status " + std::to_string(status);
  else if (_lengthKnown && _received != _expected)
    error = "incomplete body: " + std::to_string(_received) + " of " + std::to_string(_expected) + " bytes";

  if (WritesFile()) {
    const bool wasOpen = _file != nullptr;
    // Closing flushes the last bytes and can fail, so it counts as a write and comes before the
    // rename.
    if (wasOpen && std::fclose(std::exchange(_file, nullptr)) != 0 && error.empty()) {
      error = "cannot write " + _partialPath.string();
      _partialValid = false;
    }
    if (error.empty()) {
      std::error_code ec;
      std::filesystem::rename(_partialPath, _request.savePath, ec);
      if (ec) error = "cannot move the download to " + _request.savePath.string() + ": " + ec.message();
    }
    if (!error.empty()) DropOrKeepPartial();
  }
  // When no length was announced, the total catches up with the bytes received, so that progress
  // ends with both equal.
  if (error.empty() && _handle->_total < _handle->_downloaded) _handle->_total = _handle->_downloaded.load();
  return error;
}

void Transfer::CloseFile() {
  if (_file) std::fclose(std::exchange(_file, nullptr));
}

// A partial file is kept only when it is a true prefix of a body big enough to be worth resuming.
void Transfer::DropOrKeepPartial() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(_partialPath, ec);
  if (ec) return;
  const std::uint64_t threshold = _request.resumeThreshold;
  const std::uint64_t fullSize = _writingFile && _lengthKnown ? _offset + _expected : 0;
  // With a threshold of 1000000, 300000 bytes of a known 5000000 are kept; 300000 of unknown
  // length are dropped, unless the request was resuming an earlier partial file.
  const bool worthIt = fullSize > 0 ? fullSize >= threshold : (_resumeFrom > 0 || size >= threshold);
  if (threshold > 0 && _partialValid && size > 0 && worthIt) return;
  std::filesystem::remove(_partialPath, ec);
}

void Transfer::Complete(bool postCompletion) {
  if (std::exchange(_completed, true)) return;
  // The last report may have been skipped while another waited; this one is posted before the
  // completion, so the final numbers are not lost.
  if (_response.ok && _onProgress) {
    const std::uint64_t done = _handle->_downloaded, total = _handle->_total;
    if (done != _reportedDone || total != _reportedTotal)
      MainThread::Post([handle = _handle, onProgress = _onProgress, done, total] { (*onProgress)(done, total); });
  }
  if (!postCompletion) return;
  MainThread::Post([handle = _handle, onDone = std::exchange(_onDone, {}), response = std::move(_response)]() mutable {
    // The result is stored before _done is set, so code that sees _done finds it in place.
    handle->_result = std::move(response);
    handle->_done = true;
    if (onDone) onDone(handle->_result);
  });
}

}  // namespace Engine::Web::Detail
