#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace TestSupport {
namespace {

std::string ContentType(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> types = {
      {".json", "application/json"}, {".txt", "text/plain"}, {".html", "text/html"},
      {".png", "image/png"},         {".jpg", "image/jpeg"}, {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},         {".mp3", "audio/mpeg"}, {".version", "text/plain"}};
  // The lookup is case-sensitive: ".png" gives image/png, while ".PNG" falls back to
  // application/octet-stream.
  const auto found = types.find(file.extension().string());
  return found == types.end() ? "application/octet-stream" : found->second;
}

// The part of `path` below `mount`, or nullopt when `path` is not under it.
std::optional<std::string> Below(const std::string& mount, const std::string& path) {
  if (mount.empty()) return path;
  if (path.compare(0, mount.size(), mount) != 0) return std::nullopt;
  // A mount matches whole path segments only: with "/files", the path "/files/a" gives "/a" and
  // "/files" gives an empty string, but "/files2/a" is not below it.
  if (path.size() > mount.size() && path[mount.size()] != '/') return std::nullopt;
  return path.substr(mount.size());
}

// Shuts down (without closing: the server does that) every connection accepted on `port`, so
// that server threads idling in keep-alive waits return at once.
void ShutDownConnections(int port) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const auto name = entry.path().filename().string();
    int fd = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
    // getsockname reports the local end, so a client socket in this same process, which has the
    // server's port as its remote one, is left alone.
    if (address.sin_family != AF_INET || ntohs(address.sin_port) != port) continue;
    int listening = 0;
    socklen_t optionLength = sizeof(listening);
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &optionLength) == 0 && listening) continue;
    ::shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace

// A missing header and one sent with an empty value both give an empty string.
std::string RecordedRequest::Header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

LoopbackServer::LoopbackServer() {
  // Binding before the thread starts fixes the port, so the URLs are known once the constructor
  // returns.
  _port = _server.bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("LoopbackServer: cannot bind a port on 127.0.0.1");
  // Every request goes through Dispatch, whose tables may change while the server runs.
  auto dispatch = [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); };
  // httplib passes HEAD requests to the GET handlers, so they reach Dispatch too.
  _server.Get(".*", dispatch);
  _server.Post(".*", dispatch);
  _server.Put(".*", dispatch);
  _server.Patch(".*", dispatch);
  _server.Delete(".*", dispatch);
  _server.Options(".*", dispatch);

  // Set when listening ends, so that the wait below also finishes if the server stops before it is
  // seen running. The thread and the constructor share ownership of the flag.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  _thread = std::thread([this, ended] {
    _server.listen_after_bind();
    *ended = true;
  });
  while (!_server.is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() { Stop(); }

std::string LoopbackServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::string LoopbackServer::Url(std::string_view path) const { return BaseUrl() + std::string(path); }

void LoopbackServer::Get(const std::string& pattern, Handler handler) { AddRoute("GET", pattern, std::move(handler)); }
void LoopbackServer::Post(const std::string& pattern, Handler handler) {
  AddRoute("POST", pattern, std::move(handler));
}
void LoopbackServer::Put(const std::string& pattern, Handler handler) { AddRoute("PUT", pattern, std::move(handler)); }
void LoopbackServer::Delete(const std::string& pattern, Handler handler) {
  AddRoute("DELETE", pattern, std::move(handler));
}

void LoopbackServer::AddRoute(const std::string& method, const std::string& pattern, Handler handler) {
  std::lock_guard lock(_mutex);
  _routes.push_back({method, std::regex(pattern), std::move(handler)});
}

bool LoopbackServer::ServeFolder(const std::string& mount, const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return false;
  // "/files/" becomes "/files", and "/" becomes the empty mount, which matches every path.
  auto trimmed = mount;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  std::lock_guard lock(_mutex);
  _folders.push_back({trimmed, std::filesystem::canonical(dir, ec)});
  return true;
}

// A second call for the same path replaces the remaining count instead of adding to it.
void LoopbackServer::FailNext(const std::string& path, int status, int times) {
  std::lock_guard lock(_mutex);
  _failures[path] = {times, status};
}

// The fraction is the share of the body to send, from 0 to 1; it is used unclamped.
void LoopbackServer::CutNext(const std::string& path, int times, double fraction) {
  std::lock_guard lock(_mutex);
  _cuts[path] = {times, fraction};
}

void LoopbackServer::Delay(const std::string& path, double seconds) {
  std::lock_guard lock(_mutex);
  if (seconds > 0)
    _delays[path] = seconds;
  else
    _delays.erase(path);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

std::size_t LoopbackServer::CountOf(std::string_view path) const {
  std::lock_guard lock(_mutex);
  std::size_t count = 0;
  // The path excludes the query, so a request for "/a?x=1" counts towards "/a".
  for (const auto& request : _requests) count += request.path == path;
  return count;
}

void LoopbackServer::ClearRequests() {
  std::lock_guard lock(_mutex);
  _requests.clear();
}

// The order matters for the join: delayed requests are woken first, then the listener is stopped,
// then open connections are shut down so that no thread sits in a read. The joinable check lets
// the destructor call this again after an explicit Stop.
void LoopbackServer::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _stopped.notify_all();
  _server.stop();
  ShutDownConnections(_port);
  if (_thread.joinable()) _thread.join();
}

void LoopbackServer::IgnoreRanges(const std::string& path) {
  std::lock_guard lock(_mutex);
  _rangeless.insert(path);
}

void LoopbackServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
  // Recording comes before the delay, so a test can see a request that is still being held.
  Record(req);
  WaitIfDelayed(req.path);
  if (IgnoresRanges(req.path)) const_cast<httplib::Request&>(req).ranges.clear();  // the server's own object
  int status = 0;
  // An injected failure wins over routes and folders, and the route's handler does not run.
  if (TakeFailure(req.path, status)) {
    res.status = status;
    res.set_content("injected failure", "text/plain");
    return;
  }
  if (!RunRoute(req, res) && !ServeFile(req, res)) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  double fraction = 0;
  // An empty body is tested first, so such a response does not use up a pending cut.
  if (res.body.empty() || !TakeCut(req.path, fraction)) return;
  // Announce the whole body, send a part of it, then fail the provider: the server closes the connection.
  auto body = std::make_shared<std::string>(std::move(res.body));
  res.body.clear();
  const auto type = res.get_header_value("Content-Type");
  // Headers are a multimap and set_content_provider adds its own Content-Type, so the old entry
  // has to go.
  res.headers.erase("Content-Type");
  res.set_content_provider(body->size(), type,
                           [body, fraction](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             // With a length of 1000 and a fraction of 0.25, 250 bytes are sent
                             // although 1000 were announced. The provider runs after Dispatch has
                             // returned, which is why it shares ownership of the body.
                             const auto part = static_cast<std::size_t>(static_cast<double>(length) * fraction);
                             if (part > 0) sink.write(body->data() + offset, part);
                             return false;
                           });
}

void LoopbackServer::Record(const httplib::Request& req) {
  std::lock_guard lock(_mutex);
  _requests.push_back({req.method, req.path, req.target, req.headers, req.body});
}

void LoopbackServer::WaitIfDelayed(const std::string& path) {
  std::unique_lock lock(_mutex);
  const auto found = _delays.find(path);
  if (found == _delays.end()) return;
  // The delay is copied because the wait releases the mutex, and Delay may erase the entry
  // meanwhile.
  const auto delay = std::chrono::duration<double>(found->second);
  _stopped.wait_for(lock, delay, [this] { return _stopping; });
}

bool LoopbackServer::IgnoresRanges(const std::string& path) const {
  std::lock_guard lock(_mutex);
  return _rangeless.count(path) > 0;
}

bool LoopbackServer::TakeFailure(const std::string& path, int& status) {
  std::lock_guard lock(_mutex);
  const auto found = _failures.find(path);
  if (found == _failures.end() || found->second.times <= 0) return false;
  status = found->second.status;
  // With times at 2, the first request leaves 1 and the second removes the entry, so the third is
  // served normally.
  if (--found->second.times == 0) _failures.erase(found);
  return true;
}

bool LoopbackServer::TakeCut(const std::string& path, double& fraction) {
  std::lock_guard lock(_mutex);
  const auto found = _cuts.find(path);
  if (found == _cuts.end() || found->second.times <= 0) return false;
  fraction = found->second.fraction;
  if (--found->second.times == 0) _cuts.erase(found);
  return true;
}

bool LoopbackServer::RunRoute(const httplib::Request& req, httplib::Response& res) {
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  // The handler is copied out and called without the lock, so it may itself use the server's
  // locking methods.
  Handler handler;
  std::smatch matches;
  {
    std::lock_guard lock(_mutex);
    for (const auto& route : _routes) {
      // The pattern must match the whole path, and the earliest registered route wins. The matches
      // hold iterators into req.path, so matching against a temporary copy would leave them
      // dangling.
      if (route.method == method && std::regex_match(req.path, matches, route.pattern)) {
        handler = route.handler;
        break;
      }
    }
  }
  if (!handler) return false;
  // httplib's own routing fills matches the same way; the request object is the server's, not const.
  const_cast<httplib::Request&>(req).matches = std::move(matches);
  handler(req, res);
  return true;
}

bool LoopbackServer::ServeFile(const httplib::Request& req, httplib::Response& res) {
  if (req.method != "GET" && req.method != "HEAD") return false;
  std::vector<Folder> folders;
  {
    std::lock_guard lock(_mutex);
    folders = _folders;
  }
  for (const auto& folder : folders) {
    const auto below = Below(folder.mount, req.path);
    if (!below) continue;
    // The leading slash is dropped and dot segments are resolved: "/a/../b.txt" becomes "b.txt",
    // while "/../x" stays "../x" and is skipped below. A skipped or missing file moves on to the
    // next folder.
    const auto relative = std::filesystem::path(below->empty() ? "" : below->substr(1)).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") continue;
    const auto file = folder.dir / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) continue;
    std::ifstream in(file, std::ios::binary);
    std::string content(size, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // Keeps only the bytes really read, in case the file shrank after its size was taken.
    content.resize(static_cast<std::size_t>(in.gcount()));
    res.set_content(content, ContentType(file));
    return true;
  }
  return false;
}

}  // namespace TestSupport
