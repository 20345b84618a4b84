#pragma once
// A real HTTP server on 127.0.0.1 for tests: content hosts, gateways, any peer a test talks to.
//
//   TestSupport::LoopbackServer server;                 // listening on a free port when this returns
//   server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content("hi", "text/plain");
//   });
//   server.ServeFolder("/Bundles", dir);                // static files, Range requests answered with 206
//   server.FailNext("/Bundles/a.bin", 503, 2);          // two 503s, then the real answer
//   server.CutNext("/Bundles/a.bin");                   // next answer: full Content-Length, half the body, closed
//   ... client calls server.Url("/hello") ...
//   EXPECT_EQ(server.CountOf("/hello"), 1u);
//
// Routes, knobs and the request log may be changed at any time, also while requests run; handlers
// run on the server's threads. Patterns are regular expressions over the whole path, as in
// httplib (req.matches holds the groups); the first route added that matches wins, and routes win
// over folders. Knobs match the exact path (query excluded). Stop() (or the destructor) ends any
// delay early, shuts down open connections (idle keep-alive ones too) and joins every server thread.
// The Debian httplib keeps its code in libcpp-httplib.so: a program using this server links it.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <httplib.h>

namespace TestSupport {

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string path;    // without the query
  std::string target;  // as sent, query included
  httplib::Headers headers;
  std::string body;

  // First value of a header (names match without regard to case); empty when absent.
  std::string Header(const std::string& name) const;
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return _port; }
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  // BaseUrl() + path ("/a/b?x=1").
  std::string Url(std::string_view path) const;

  // Routes. Get also answers HEAD.
  void Get(const std::string& pattern, Handler handler);
  void Post(const std::string& pattern, Handler handler);
  void Put(const std::string& pattern, Handler handler);
  void Delete(const std::string& pattern, Handler handler);

  // Serves the files under `dir` at `mount` ("/Bundles/Android" → dir/…) for GET and HEAD, with
  // Range support. Paths that climb out of `dir` get 404. False when `dir` is not a folder.
  bool ServeFolder(const std::string& mount, const std::filesystem::path& dir);

  // The next `times` requests for `path` answer `status` (body "injected failure") instead.
  void FailNext(const std::string& path, int status, int times = 1);
  // The next `times` answers for `path` announce their full Content-Length but send only `fraction`
  // of the body, then close the connection.
  void CutNext(const std::string& path, int times = 1, double fraction = 0.5);
  // Every request for `path` waits this long before it is answered (0 removes the delay).
  void Delay(const std::string& path, double seconds);
  // Answers for `path` ignore Range headers, as a server without range support does: the handler's
  // own status and headers go out unchanged.
  void IgnoreRanges(const std::string& path);

  // The request log, oldest first.
  std::vector<RecordedRequest> Requests() const;
  std::size_t CountOf(std::string_view path) const;
  void ClearRequests();

  // Stops listening and joins the server threads. Idempotent.
  void Stop();

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
  };
  struct Folder {
    std::string mount;
    std::filesystem::path dir;
  };
  struct Cut {
    int times = 0;
    double fraction = 0.5;
  };
  struct Failure {
    int times = 0;
    int status = 500;
  };

  void AddRoute(const std::string& method, const std::string& pattern, Handler handler);
  void Dispatch(const httplib::Request& req, httplib::Response& res);
  void Record(const httplib::Request& req);
  void WaitIfDelayed(const std::string& path);
  bool IgnoresRanges(const std::string& path) const;
  bool TakeFailure(const std::string& path, int& status);
  bool TakeCut(const std::string& path, double& fraction);
  bool RunRoute(const httplib::Request& req, httplib::Response& res);
  bool ServeFile(const httplib::Request& req, httplib::Response& res);

  httplib::Server _server;
  int _port = 0;
  std::thread _thread;

  mutable std::mutex _mutex;
  std::condition_variable _stopped;
  bool _stopping = false;
  std::vector<Route> _routes;
  std::vector<Folder> _folders;
  std::map<std::string, Failure> _failures;
  std::map<std::string, Cut> _cuts;
  std::map<std::string, double> _delays;
  std::set<std::string> _rangeless;
  std::vector<RecordedRequest> _requests;
};

}  // namespace TestSupport
