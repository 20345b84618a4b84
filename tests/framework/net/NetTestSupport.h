#pragma once
// What the network tests stand on: a logger that socket I/O threads may call, a real TCP peer on
// 127.0.0.1, and a bounded wait that steps frames while real sockets and HTTP transfers work.
#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/LogKit.h"
#include "tests/support/TestRuntime.h"

namespace NetTest {

using Bytes = std::vector<std::uint8_t>;

// Keeps every LogKit line, from any thread, while it lives.
class SharedLog {
 public:
  SharedLog() : _logger(std::make_shared<Logger>()) { Loom::LogKit::SetLogger(_logger); }
  ~SharedLog() { Loom::LogKit::SetLogger(nullptr); }
  std::shared_ptr<Loom::ILogger> Get() const { return _logger; }

  // Lines of a level ('I', 'W', 'E') holding the text.
  int Count(char level, std::string_view text) const {
    std::lock_guard lock(_logger->mutex);
    return static_cast<int>(std::count_if(_logger->lines.begin(), _logger->lines.end(), [&](const auto& line) {
      return line.first == level && line.second.find(text) != std::string::npos;
    }));
  }
  // The first line of any level holding the text, or "".
  std::string FirstWith(std::string_view text) const {
    std::lock_guard lock(_logger->mutex);
    for (const auto& line : _logger->lines)
      if (line.second.find(text) != std::string::npos) return line.second;
    return "";
  }
  bool Mentions(std::string_view text) const { return !FirstWith(text).empty(); }
  void Clear() {
    std::lock_guard lock(_logger->mutex);
    _logger->lines.clear();
  }

 private:
  struct Logger : Loom::ILogger {
    std::mutex mutex;
    std::vector<std::pair<char, std::string>> lines;
    void Add(char level, std::string_view m) {
      std::lock_guard lock(mutex);
      lines.emplace_back(level, std::string(m));
    }
    void Log(std::string_view m) override { Add('I', m); }
    void Warning(std::string_view m) override { Add('W', m); }
    void Error(std::string_view m) override { Add('E', m); }
    void Exception(const std::exception& e) override { Add('X', e.what()); }
  };
  std::shared_ptr<Logger> _logger;
};

// TestRuntime::StepUntil under the name the network tests (and the game's socket tests) use.
inline bool RunUntil(TestSupport::TestRuntime& runtime, const std::function<bool()>& done, int maxFrames = 5000) {
  return runtime.StepUntil(done, maxFrames);
}

// A TCP server on 127.0.0.1 playing the game server: accepts every connection and lets the test
// write to, read from, close or reset each one. Socket calls happen on the test's thread only.
class TcpPeer {
 public:
  TcpPeer() : _acceptor(_io, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)) {
    _acceptor.non_blocking(true);
    _port = _acceptor.local_endpoint().port();
  }
  ~TcpPeer() {
    asio::error_code ignored;
    for (auto& c : _connections) c->socket.close(ignored);
    _acceptor.close(ignored);
  }

  int Port() const { return _port; }
  // Takes the connections that arrived since the last call; true when there are `count` in all.
  bool Accepted(std::size_t count) {
    for (;;) {
      asio::error_code error;
      asio::ip::tcp::socket socket(_io);
      _acceptor.accept(socket, error);
      if (error) break;
      socket.non_blocking(true);
      _connections.push_back(std::make_unique<Connection>(std::move(socket)));
    }
    return _connections.size() >= count;
  }
  std::size_t Count() const { return _connections.size(); }

  void Write(std::size_t index, const Bytes& bytes) {
    auto& socket = _connections.at(index)->socket;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      asio::error_code error;
      sent += socket.write_some(asio::buffer(bytes.data() + sent, bytes.size() - sent), error);
      if (error && error != asio::error::would_block) return;
    }
  }
  // Everything received on the connection so far.
  const Bytes& Received(std::size_t index) {
    auto& c = *_connections.at(index);
    std::uint8_t chunk[4096];
    for (;;) {
      asio::error_code error;
      const std::size_t n = c.socket.read_some(asio::buffer(chunk), error);
      if (error || n == 0) break;
      c.received.insert(c.received.end(), chunk, chunk + n);
    }
    return c.received;
  }
  // An orderly close (FIN).
  void Close(std::size_t index) {
    asio::error_code ignored;
    _connections.at(index)->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    _connections.at(index)->socket.close(ignored);
  }
  // A reset (RST): linger with a zero time-out, then close.
  void Reset(std::size_t index) {
    asio::error_code ignored;
    auto& socket = _connections.at(index)->socket;
    socket.non_blocking(false);
    socket.set_option(asio::socket_base::linger(true, 0), ignored);
    socket.close(ignored);
  }

 private:
  struct Connection {
    explicit Connection(asio::ip::tcp::socket s) : socket(std::move(s)) {}
    asio::ip::tcp::socket socket;
    Bytes received;
  };
  asio::io_context _io;
  asio::ip::tcp::acceptor _acceptor;
  int _port = 0;
  std::vector<std::unique_ptr<Connection>> _connections;
};

// The frames in a byte stream: (id, body) pairs, as many as are complete.
inline std::vector<std::pair<std::uint32_t, Bytes>> Frames(const Bytes& stream) {
  std::vector<std::pair<std::uint32_t, Bytes>> frames;
  std::size_t at = 0;
  auto u32 = [&](std::size_t i) {
    return static_cast<std::uint32_t>(stream[i]) | static_cast<std::uint32_t>(stream[i + 1]) << 8 |
           static_cast<std::uint32_t>(stream[i + 2]) << 16 | static_cast<std::uint32_t>(stream[i + 3]) << 24;
  };
  while (stream.size() - at >= 8) {
    const std::uint32_t cmd = u32(at);
    const std::uint32_t length = u32(at + 4);
    if (stream.size() - at - 8 < length) break;
    frames.emplace_back(cmd, Bytes(stream.begin() + at + 8, stream.begin() + at + 8 + length));
    at += 8 + length;
  }
  return frames;
}

}  // namespace NetTest
