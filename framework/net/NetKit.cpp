/*
 * Wraps one socket client and forwards what it reports to the event bus. Connect replaces the
 * client and gives it two handlers; Send, Reconnect and CheckConnect then work on that client. The
 * connection type is read during Connect, so Initialized has to come first for a secondary
 * connection.
 */
#include "framework/net/NetKit.h"

#include <google/protobuf/message_lite.h>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "platform/core/Numbers.h"

namespace Loom {

NetKit::~NetKit() { DisConnect(); }

void NetKit::Connect(const std::string& host, int port, int /*timeout*/) {
  LogKit::I("========================链接服务器=========================");
  LogKit::I("NetConnect.Url: " + host);
  LogKit::I("NetConnect.port: " + Engine::FormatInt(port));
  DisConnect();
  // The handlers run on the client's I/O thread: they read nothing of the kit.
  EventKit* bus = App::Event();
  const char* connectEvent =
      _connectType == ConnectType::Sub ? Define::Net::SUBNET_CONNECT_COMPLETED : Define::Net::NET_CONNECT_COMPLETED;
  // The bus and the event name are captured by value, so the handler needs no access to the kit,
  // and changing the type later does not affect this connection.
  auto onConnect = [bus, connectEvent](bool success, SocketStatus status) {
    LogKit::I(std::string("NetConnect.onConnect: ") + (success ? "True" : "False"));
    if (bus) bus->DispatchEvent<bool, SocketStatus>(connectEvent, success, status, true);
  };
  auto onReceive = [bus](std::int32_t cmd, const Bytes& body) {
    LogKit::I("NetConnect.onReceive: " + PayloadForLog(body.size()));
    // Both connection types dispatch received messages under this one event name, unlike their
    // connect events.
    if (bus) bus->DispatchEvent<int, Bytes>(Define::Net::NET_RECEIVE, cmd, body, true);
  };
  _client = std::make_unique<SocketClient>();
  _client->ConnectAsync(host, port, onConnect, onReceive, false);
}

void NetKit::Send(std::int32_t cmd, const google::protobuf::MessageLite& msg) {
  if (!_client) return;
  Bytes bytes(msg.ByteSizeLong());
  // A message with no set fields serialises to zero bytes; it skips this step and is still sent,
  // as a frame with an empty body.
  if (!bytes.empty() && !msg.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()))) {
    LogKit::E("NetConnect: the message could not be serialised");
    return;
  }
  _client->Send(cmd, bytes);
}

void NetKit::Reconnect() {
  if (_client) _client->Reconnect();
}

void NetKit::Disconnect() {
  if (_client) _client->DisConnect();
}

void NetKit::DisConnect() {
  if (!_client) return;
  _client->DisConnect();
  _client.reset();
}

bool NetKit::CheckConnect(bool reconnect) {
  if (!_client) return false;
  const SocketStatus status = _client->GetStatus();
  // An attempt already under way is left alone: Connecting and Reconnecting give false without
  // starting another.
  if (status == SocketStatus::Connecting || status == SocketStatus::Connected || status == SocketStatus::Reconnecting ||
      !reconnect)
    return status == SocketStatus::Connected;
  _client->Reconnect();
  return false;
}

}  // namespace Loom
