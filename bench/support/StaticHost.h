#pragma once
// A static HTTP server over a folder, in a process of its own on 127.0.0.1 (webfsd, as scripts/play
// serves the content host), so that the benchmark's own process time and memory count only the
// client. The system picks the port; the server stops with this object.
//
//   BenchSupport::StaticHost host(folder);
//   if (!host.Started()) ...;
//   host.Url("/Bundles/a.bin")                        // "http://127.0.0.1:<port>/Bundles/a.bin"
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/Process.h"

namespace BenchSupport {

class StaticHost {
 public:
  explicit StaticHost(const std::filesystem::path& folder)
      : _server({"webfsd", "-F", "-4", "-j", "-c", "64", "-p", "0", "-i", "127.0.0.1", "-r", folder.string()}) {
    for (int i = 0; i < 500 && _port == 0 && _server.Running(); ++i) {
      _port = ListeningPort();
      if (_port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  bool Started() const { return _port != 0; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
  std::string Url(const std::string& path) const { return BaseUrl() + path; }

 private:
  // The port of the server's listening socket, found through its open sockets; 0 while it has none.
  int ListeningPort() const {
    std::set<std::string> sockets;
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(_server.Pid()) + "/fd", ec)) {
      const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
      if (target.rfind("socket:[", 0) == 0) sockets.insert(target.substr(8, target.size() - 9));
    }
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
      std::istringstream row(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      row >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      if (state == "0A" && sockets.count(inode)) return std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
    }
    return 0;
  }

  TestSupport::Process _server;
  int _port = 0;
};

}  // namespace BenchSupport
