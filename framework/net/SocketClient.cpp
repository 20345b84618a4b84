/*
 * Runs one TCP connection at a time for a caller on another thread. Public calls change the
 * current connection and status under _mutex and post the socket work to _io, whose single thread
 * runs the handlers one after another. Handlers carry the Connection they were started for and
 * compare it with _connection before they change the client's state, so a replaced connection ends
 * without disturbing its successor. Received chunks pass through _netBuffer to the receive
 * callback; outgoing frames wait in the connection's writing queue, and sent contexts return to a
 * pool.
 */
#include "framework/net/SocketClient.h"

#include <chrono>
#include <exception>
#include <utility>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "platform/core/Numbers.h"

namespace Loom {
namespace {

std::string Number(long long value) { return Engine::FormatInt(value); }

std::string EndpointText(const asio::ip::tcp::endpoint& endpoint) {
  return endpoint.address().to_string() + ":" + Number(endpoint.port());
}

long long UnixMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* ToString(SocketStatus status) {
  switch (status) {
    case SocketStatus::None: return "None";
    case SocketStatus::Connecting: return "Connecting";
    case SocketStatus::Connected: return "Connected";
    case SocketStatus::Reconnecting: return "Reconnecting";
    case SocketStatus::DisConnect: return "DisConnect";
  }
  return "Unknown";
}

// One socket with the callbacks it reports to. Everything but `host` and `port` is touched on
// the I/O thread only.
struct SocketClient::Connection {
  Connection(asio::io_context& io, std::string host, int port, ConnectCallback onConnect, ReceiveCallback onReceive)
      : socket(io),
        host(std::move(host)),
        port(port),
        onConnect(std::move(onConnect)),
        onReceive(std::move(onReceive)) {}

  void Close() {
    // A connection can be closed twice: by a failed connect, then by the Close that Forget posts.
    if (closed) return;
    closed = true;
    asio::error_code error;
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, error);
    // not_connected is expected here when the connect was still under way or had failed, so it is
    // not logged.
    if (error && error != asio::error::not_connected) LogKit::E("Socket shutdown: " + error.message());
    // Closing cancels the pending operations; their handlers still run, with operation_aborted.
    socket.close(error);
  }

  asio::ip::tcp::socket socket;
  const std::string host;
  const int port;
  const ConnectCallback onConnect;
  const ReceiveCallback onReceive;
  asio::ip::tcp::endpoint endPoint;
  Bytes chunk;  // the receive buffer, made once the connect succeeded
  // The front entry is the frame being written and stays here until its write completes; the rest
  // wait in Send order.
  std::deque<std::shared_ptr<SendContext>> writing;
  bool closed = false;
};

SocketClient::SocketClient() : _work(asio::make_work_guard(_io)) {
  _thread = std::thread([this] {
    // An exception from a handler or user callback leaves run(), so it is logged and run() is
    // entered again. A normal return means the work guard is gone and no handler is left.
    for (;;) {
      try {
        _io.run();
        return;
      } catch (const std::exception& e) {
        LogKit::E(std::string("Socket I/O: ") + e.what());
      }
    }
  });
}

// Forget queues the Close before the work guard goes, so the cancelled handlers can finish and
// run() can return. The join must come before the members are destroyed, because handlers hold a
// raw this. For the same reason the client must not be destroyed on its own I/O thread.
SocketClient::~SocketClient() {
  {
    std::lock_guard lock(_mutex);
    Forget(_connection);
  }
  _work.reset();
  _thread.join();
}

bool SocketClient::IsConnecting() const {
  const SocketStatus status = GetStatus();
  return status == SocketStatus::Connecting || status == SocketStatus::Reconnecting;
}

// Takes _mutex, which is not recursive, so it must not be called with the lock held.
bool SocketClient::IsCurrent(const std::shared_ptr<Connection>& connection) const {
  std::lock_guard lock(_mutex);
  return connection && _connection == connection;
}

// The parameter is a copy on purpose: callers pass _connection itself, and with a reference the
// reset below would empty the pointer that the posted Close needs.
bool SocketClient::Forget(std::shared_ptr<Connection> connection) {
  if (!connection || _connection != connection) return false;
  _connection.reset();
  asio::post(_io, [connection] { connection->Close(); });
  return true;
}

void SocketClient::ConnectAsync(std::string host, int port, ConnectCallback onConnect, ReceiveCallback onReceive,
                                bool isReconnect) {
  std::shared_ptr<Connection> connection;
  {
    std::lock_guard lock(_mutex);
    // The old connection's Close is posted before the new StartConnect, so the I/O thread runs
    // them in that order.
    Forget(_connection);
    // Copied before the move into the Connection below; Reconnect reads these fields later.
    _host = host;
    _port = port;
    _onConnectCallback = onConnect;
    _onReceive = onReceive;
    connection = std::make_shared<Connection>(_io, std::move(host), port, std::move(onConnect), std::move(onReceive));
    _connection = connection;
    _currStatus = isReconnect ? SocketStatus::Reconnecting : SocketStatus::Connecting;
  }
  asio::post(_io, [this, connection] { StartConnect(connection); });
}

void SocketClient::StartConnect(const std::shared_ptr<Connection>& connection) {
  if (!IsCurrent(connection)) return;
  // Cleared on the I/O thread after the IsCurrent check; from here on OnReceived rejects reads of
  // older connections, so no old bytes can follow.
  _netBuffer.Clear();
  asio::error_code error;
  const auto address = asio::ip::make_address_v4(connection->host, error);
  if (error || connection->port <= 0 || connection->port > 65535) {
    LogKit::E("NetConnect: the host must be an IPv4 address and the port 1 to 65535");
    // With a bad port alone error is still unset, and passing it on would report success, hence
    // the substitute.
    OnConnected(connection, error ? error : asio::error::invalid_argument);
    return;
  }
  // The range check above keeps this cast exact; a port of 70000 would otherwise wrap to 4464.
  connection->endPoint = asio::ip::tcp::endpoint(address, static_cast<unsigned short>(connection->port));
  connection->socket.async_connect(connection->endPoint,
                                   [this, connection](const asio::error_code& e) { OnConnected(connection, e); });
}

void SocketClient::OnConnected(const std::shared_ptr<Connection>& connection, const asio::error_code& error) {
  SocketStatus before;
  {
    std::lock_guard lock(_mutex);
    if (_connection != connection) return;  // disconnected or replaced meanwhile
    // The exchange happens under the lock together with the identity check, so a late completion
    // cannot overwrite the status of a newer connect. The callback gets the value it replaced,
    // Connecting or Reconnecting.
    before = _currStatus.exchange(error ? SocketStatus::DisConnect : SocketStatus::Connected);
  }
  if (error) {
    connection->Close();
    if (connection->onConnect) connection->onConnect(false, before);
    return;
  }
  LogKit::I("Client : 连接服务器 [ " + EndpointText(connection->endPoint) + " ] 成功");
  connection->chunk.assign(kChunkSize, 0);
  // The first read is only started here; its handler cannot run before the connect callback
  // returns, as both use the one I/O thread.
  StartReceive(connection);
  if (connection->onConnect) connection->onConnect(true, before);
}

void SocketClient::StartReceive(const std::shared_ptr<Connection>& connection) {
  connection->socket.async_read_some(
      asio::buffer(connection->chunk),
      [this, connection](const asio::error_code& error, std::size_t length) { OnReceived(connection, error, length); });
}

void SocketClient::OnReceived(const std::shared_ptr<Connection>& connection, const asio::error_code& error,
                              std::size_t length) {
  if (error == asio::error::operation_aborted || connection->closed || !IsCurrent(connection)) {
    LogKit::I("传输中断");
    return;
  }
  if (!error && length > 0) {
    LogKit::I(Format("Client : receive message from Server receiveBuffer = {0} lengthBuffer = {1}",
                     {PayloadForLog(length), Number(static_cast<long long>(length))}));
    // Only the first length bytes of the chunk are new. A frame may span reads: one of 10000 bytes
    // needs at least three (4096 + 4096 + 1808), and _netBuffer holds the parts meanwhile.
    _netBuffer.AddBuffer(connection->chunk, length);
    if (!_netBuffer.TryToDecode(connection->onReceive)) {
      _netBuffer.Clear();
      Lost(connection);
      return;
    }
    // The next read starts after decoding, so the chunk is not overwritten while it is in use.
    StartReceive(connection);
    return;
  }
  if (error == asio::error::connection_reset)
    LogKit::I("Client: 服务器断开连接 ");
  else
    LogKit::E(Format("Socket异常，接收失败，可能断开连接 {0}", {error ? error.message() : "0 bytes"}));
  Lost(connection);
}

void SocketClient::Lost(const std::shared_ptr<Connection>& connection) {
  {
    std::lock_guard lock(_mutex);
    // Only the call that really removes the connection goes on, so the loss is reported once, and
    // not at all after DisConnect or a replacement.
    if (!Forget(connection)) return;
    _currStatus = SocketStatus::DisConnect;
  }
  {
    std::lock_guard lock(_syncSendSAEAQueueLockObj);
    _sendSAEAQueue.clear();
  }
  // Called with no lock held, so the callback cannot block on a mutex this thread already owns.
  if (connection->onConnect) connection->onConnect(false, SocketStatus::DisConnect);
}

void SocketClient::DisConnect() {
  {
    std::lock_guard lock(_mutex);
    if (!Forget(_connection)) return;
    _currStatus = SocketStatus::DisConnect;
  }
  std::lock_guard lock(_syncSendSAEAQueueLockObj);
  _sendSAEAQueue.clear();
}

void SocketClient::Reconnect() {
  // Drops only the connection; the stored host, port and callbacks survive it. They are copied out
  // below because ConnectAsync takes _mutex itself.
  DisConnect();
  std::string host;
  int port = 0;
  ConnectCallback onConnect;
  ReceiveCallback onReceive;
  {
    std::lock_guard lock(_mutex);
    host = _host;
    port = _port;
    onConnect = _onConnectCallback;
    onReceive = _onReceive;
  }
  if (host.empty() || port == 0) {
    LogKit::E("无host port，无法重连");
    return;
  }
  ConnectAsync(std::move(host), port, std::move(onConnect), std::move(onReceive), false);
}

std::shared_ptr<SocketClient::SendContext> SocketClient::TakeSendContext() {
  std::lock_guard lock(_syncSendSAEAQueueLockObj);
  if (_sendSAEAQueue.empty()) {
    LogKit::I("新建发送消息的SAEA");
    return std::make_shared<SendContext>();
  }
  auto context = std::move(_sendSAEAQueue.front());
  _sendSAEAQueue.pop_front();
  LogKit::I(Format("从队列中取出发送消息的SAEA, 当前队列中SAEA数量: {0}",
                   {Number(static_cast<long long>(_sendSAEAQueue.size()))}));
  return context;
}

void SocketClient::RecycleSendContext(std::shared_ptr<SendContext> context) {
  std::lock_guard lock(_syncSendSAEAQueueLockObj);
  _sendSAEAQueue.push_back(std::move(context));
  LogKit::I(Format("回收发送消息的SAEA, 当前队列中SAEA数量: {0} 时间: {1}",
                   {Number(static_cast<long long>(_sendSAEAQueue.size())), Number(UnixMilliseconds())}));
}

void SocketClient::Send(std::int32_t cmd, const Bytes& datas) {
  auto context = TakeSendContext();
  // Encoded on the calling thread, so datas need not outlive the call.
  context->frame = NetCoder::Encode(cmd, datas);
  LogKit::I(Format("开始发送数据 cmd : {0}  datas : {1}", {Number(cmd), PayloadForLog(context->frame.size())}));
  std::shared_ptr<Connection> connection;
  {
    std::lock_guard lock(_mutex);
    connection = _connection;
  }
  if (!connection) return;
  asio::post(_io, [this, connection, context] {
    if (connection->closed) return;
    connection->writing.push_back(context);
    // Size 1 means no write is running. Of three quick sends only the first starts a write; the
    // completion handler takes up the other two. Overlapping async_write calls could mix the bytes
    // of two frames.
    if (connection->writing.size() == 1) WriteNext(connection);
  });
}

void SocketClient::WriteNext(const std::shared_ptr<Connection>& connection) {
  auto context = connection->writing.front();
  asio::async_write(connection->socket, asio::buffer(context->frame),
                    [this, connection, context](const asio::error_code& error, std::size_t) {
                      if (error) {
                        LogKit::E("Socket 发送失败");
                        connection->writing.clear();
                        return;
                      }
                      connection->writing.pop_front();
                      // Read before recycling: once the context is in the pool, a Send on another
                      // thread may take it and replace the frame.
                      const std::size_t length = context->frame.size();
                      RecycleSendContext(context);
                      LogKit::I(Format("Client : Send message [ {0} ] to Serer[ {1} ]",
                                       {PayloadForLog(length), EndpointText(connection->endPoint)}));
                      if (!connection->writing.empty() && !connection->closed) WriteNext(connection);
                    });
}

}  // namespace Loom
