#pragma once
// An asynchronous IPv4 TCP client that speaks NetCoder frames. Its completions (connect, receive,
// send) run on the client's own I/O thread; they only log and call the callbacks given to
// ConnectAsync, which must be safe to call from that thread (NetKit's queue bus events).
//
// - The host is a literal IPv4 address; anything else fails the connect.
// - Frames are written whole and in the order of the Send calls.
// - A frame that announces a body longer than NetCoder::MAX_BODY_LEN, a reset, an orderly close
//   or any other receive failure drops the connection: status DisConnect and the connect callback
//   (false, DisConnect).
// - Unread bytes of an earlier connection never reach a new one.
//
// The operations are called on the main thread.
#include <asio.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/net/NetBuffer.h"
#include "framework/net/NetCoder.h"

namespace Loom {

enum class SocketStatus { None = 0, Connecting = 1, Connected = 2, Reconnecting = 3, DisConnect = 4 };
// "None", "Connecting", ...
const char* ToString(SocketStatus status);

class SocketClient {
 public:
  using ConnectCallback = std::function<void(bool success, SocketStatus status)>;
  using ReceiveCallback = std::function<void(std::int32_t cmd, const Bytes& body)>;
  static constexpr std::size_t kChunkSize = 4096;

  SocketClient();
  ~SocketClient();
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;

  // Starts a connect; the status becomes Reconnecting with isReconnect, else Connecting. The
  // connect callback gets the success flag and the status just before the completion.
  void ConnectAsync(std::string host, int port, ConnectCallback onConnect, ReceiveCallback onReceive, bool isReconnect);
  // Frames and sends one message; nothing is sent without a connection.
  void Send(std::int32_t cmd, const Bytes& datas);
  // Disconnects, then connects again to the stored host and port (status Connecting).
  void Reconnect();
  // Closes the connection; the status becomes DisConnect. Nothing happens without one.
  void DisConnect();

  bool IsConnect() const { return GetStatus() == SocketStatus::Connected; }
  bool IsConnecting() const;
  SocketStatus GetStatus() const { return _currStatus.load(); }

 private:
  struct Connection;
  // A reusable send buffer.
  struct SendContext {
    Bytes frame;
  };

  void StartConnect(const std::shared_ptr<Connection>& connection);
  void OnConnected(const std::shared_ptr<Connection>& connection, const asio::error_code& error);
  void StartReceive(const std::shared_ptr<Connection>& connection);
  void OnReceived(const std::shared_ptr<Connection>& connection, const asio::error_code& error, std::size_t length);
  void WriteNext(const std::shared_ptr<Connection>& connection);
  // The connection broke on the peer's side: disconnect and tell the connect callback.
  void Lost(const std::shared_ptr<Connection>& connection);
  // Under _mutex: forgets the connection (when it is the current one) and closes it on the I/O thread.
  bool Forget(std::shared_ptr<Connection> connection);
  bool IsCurrent(const std::shared_ptr<Connection>& connection) const;
  std::shared_ptr<SendContext> TakeSendContext();
  void RecycleSendContext(std::shared_ptr<SendContext> context);

  asio::io_context _io;
  asio::executor_work_guard<asio::io_context::executor_type> _work;

  mutable std::mutex _mutex;  // guards the fields down to _onReceive
  std::string _host;
  int _port = 0;
  std::shared_ptr<Connection> _connection;
  ConnectCallback _onConnectCallback;
  ReceiveCallback _onReceive;

  NetBuffer _netBuffer;  // I/O thread only
  std::mutex _syncSendSAEAQueueLockObj;
  std::deque<std::shared_ptr<SendContext>> _sendSAEAQueue;
  std::atomic<SocketStatus> _currStatus{SocketStatus::None};

  std::thread _thread;  // last: started when everything else exists
};

}  // namespace Loom
