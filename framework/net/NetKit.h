#pragma once
// A socket connection as the rest of the program sees it (App::Net is the main one, App::SubNet
// the secondary one). It owns one SocketClient at a time and turns its completions into queued
// events of the bus it was connected under (App::Event), which game code receives on the main
// thread at the next frame:
//   "NetConnectCompleted" (Main) or "SubnetConnectEnd" (Sub): bool success, SocketStatus status
//   "NetReceiveMsg": int message id, Bytes body
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/net/SocketClient.h"

namespace google::protobuf {
class MessageLite;
}

namespace Loom {

enum class ConnectType { Main = 0, Sub = 1 };

class NetKit {
 public:
  NetKit() = default;
  ~NetKit();
  NetKit(const NetKit&) = delete;
  NetKit& operator=(const NetKit&) = delete;

  void Initialized(ConnectType connectType) { _connectType = connectType; }
  ConnectType GetConnectType() const { return _connectType; }

  // Closes the kit's earlier client, then connects a new one. The timeout is not applied.
  void Connect(const std::string& host, int port, int timeout);
  // Serialises the message and sends it; nothing without a client.
  void Send(std::int32_t cmd, const google::protobuf::MessageLite& msg);
  void Reconnect();
  // Closes the connection; the client stays, so Reconnect can follow.
  void Disconnect();
  // Closes the connection and drops the client.
  void DisConnect();
  void Dispose() { DisConnect(); }

  // Without a client false. While connecting or connected, or without `reconnect`: whether the
  // status is Connected. Otherwise starts a reconnect and gives false.
  bool CheckConnect(bool reconnect);
  bool IsConnect() const { return _client && _client->IsConnect(); }
  bool IsConnecting() const { return _client && _client->IsConnecting(); }
  SocketStatus GetNetStatus() const { return _client ? _client->GetStatus() : SocketStatus::None; }
  SocketClient* client() const { return _client.get(); }

 private:
  ConnectType _connectType = ConnectType::Main;
  std::unique_ptr<SocketClient> _client;  // last: its I/O thread ends before the rest goes
};

}  // namespace Loom
