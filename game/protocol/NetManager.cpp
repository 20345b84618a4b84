/*
 * Ties the main and sub connections published by App to the event bus. Frames from the receive
 * event go to MessageParser, which raises one event per message id; the heartbeat and common
 * answers come back here that way. A successful main connect starts the heartbeat loop, and a
 * heartbeat timeout reported by the server leads to a reconnect. Initialize needs the event bus to
 * exist already, and Dispose undoes its subscriptions.
 */
#include "game/protocol/NetManager.h"

#include <chrono>

#include "framework/core/Define.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "platform/core/Numbers.h"
#include "platform/core/Settings.h"

namespace Marigold {
namespace {

using Loom::LogKit;

std::int64_t UtcMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Not owned: the installed object must outlive its use here or be replaced with null, which
// Disconnect checks for.
INetScreens* installedScreens = nullptr;

// The connections App publishes.
Loom::NetKit* Main() { return Loom::App::Net(); }
Loom::NetKit* Sub() { return Loom::App::SubNet(); }

std::string Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

// The delegates are kept as members so that Dispose can pass RemoveEvent the same ones that
// Initialize added.
NetManager::NetManager()
    : _onConnect([this](bool isConnect, Loom::SocketStatus status) { OnNetConnectCompleted(isConnect, status); }),
      _onSubConnect([this](bool isConnect, Loom::SocketStatus status) { OnSubNetConnectCompleted(isConnect, status); }),
      _onReceive([this](int cmd, const Loom::Bytes& body) { OnNetReceive(cmd, body); }),
      _onHeartbeat([this](const Protocol::HeartBeatAck& msg) { OnReceiveHeartbreat(msg); }),
      _onCommonAck([this](const Protocol::CommonAck& msg) { OnCommonAck(msg); }) {}

std::string NetManager::Host() { return Engine::Settings::GetString("net.game_server_host", "127.0.0.1"); }
int NetManager::Port() { return Engine::Settings::GetInt("net.game_server_port", kDefaultPort); }

void NetManager::SetScreens(INetScreens* screens) { installedScreens = screens; }

void NetManager::Initialize() {
  Singleton::Initialize();
  auto* bus = Loom::App::Event();
  if (bus == nullptr) {
    LogKit::E("NetManager: there is no event bus");
    // Without the bus nothing is subscribed, so received frames are not parsed here and a connect
    // starts no heartbeat.
    return;
  }
  bus->AddEvent(Loom::Define::Net::NET_CONNECT_COMPLETED, _onConnect);
  bus->AddEvent(Loom::Define::Net::SUBNET_CONNECT_COMPLETED, _onSubConnect);
  bus->AddEvent(Loom::Define::Net::NET_RECEIVE, _onReceive);
  AddNetEvent(Protocol::MsgIDs::HeartBeatAck, _onHeartbeat);
  AddNetEvent(Protocol::MsgIDs::CommonAck, _onCommonAck);
}

void NetManager::Dispose() {
  Singleton::Dispose();
  // Makes a running heartbeat loop stop at its next check. It stands before the bus test so that
  // it happens even when the bus is already gone.
  ++_heartbeatGeneration;
  auto* bus = Loom::App::Event();
  if (bus == nullptr) return;
  bus->RemoveEvent(Loom::Define::Net::NET_CONNECT_COMPLETED, _onConnect);
  bus->RemoveEvent(Loom::Define::Net::SUBNET_CONNECT_COMPLETED, _onSubConnect);
  bus->RemoveEvent(Loom::Define::Net::NET_RECEIVE, _onReceive);
  RemoveNetEvent(Protocol::MsgIDs::HeartBeatAck, _onHeartbeat);
  RemoveNetEvent(Protocol::MsgIDs::CommonAck, _onCommonAck);
}

void NetManager::Connect() {
  if (Main()) Main()->Connect(Host(), Port(), kTimeout);
}

void NetManager::ConnectSub() {
  // Uses the same host and port as the main connection.
  if (Sub()) Sub()->Connect(Host(), Port(), kTimeout);
}

void NetManager::Reconnect() {
  LogKit::I("NetMgr 开始重连逻辑服");
  if (Main()) Main()->Reconnect();
}

void NetManager::ReconnectSub() {
  LogKit::I("NetMgr 开始重连订阅服");
  if (Sub()) Sub()->Reconnect();
}

void NetManager::Disconnect() {
  if (Main()) Main()->Disconnect();
  // The order matters: closing all views after opening the login view would close that one as
  // well.
  if (auto* ui = Loom::App::UI()) ui->CloseAll();
  if (installedScreens)
    installedScreens->OpenLoginView();
  else
    LogKit::E("NetManager: there is no login view to show");
}

void NetManager::Send(Protocol::MsgID cmd, const google::protobuf::Message& message) {
  LogKit::I("NetMgr.Send: " + Protocol::MsgIDName(cmd));
  // A message sent while not connected is dropped, not queued, and the caller is not told; only
  // the first log line shows the attempt.
  if (!Main() || Main()->GetNetStatus() != Loom::SocketStatus::Connected) return;
  LogKit::I("NetMgr.Sending");
  Main()->Send(cmd, message);
}

void NetManager::SendSub(Protocol::MsgID cmd, const google::protobuf::Message& message) {
  LogKit::I("NetMgr.SendSub: ");
  if (!Sub() || Sub()->GetNetStatus() != Loom::SocketStatus::Connected) return;
  LogKit::I("NetMgr.SendingSub");
  Sub()->Send(cmd, message);
}

void NetManager::StartHeartbeat() { SendHeartbeat().Forget(); }

Engine::Task<void> NetManager::SendHeartbeat() {
  // Each start takes a new number, which retires the loop before it. If loop 1 is waiting when a
  // second connect starts loop 2, loop 1 wakes, finds 1 != 2 and ends, so two loops do not keep
  // sending side by side.
  const std::uint64_t generation = ++_heartbeatGeneration;
  // Checked again after every wait, because the connection may have dropped or vanished meanwhile.
  // A lost connection ends the loop for good; the next successful connect starts another.
  while (generation == _heartbeatGeneration && Main() && Main()->GetNetStatus() == Loom::SocketStatus::Connected) {
    LogKit::I("发送心跳包");
    Protocol::HeartBeatReq request;
    request.set_timestamp(UtcMilliseconds());
    Send(Protocol::MsgIDs::HeartBeatReq, request);
    auto wait = Engine::Delay(kHeartbeatSeconds);
    co_await wait;
  }
}

void NetManager::OnNetConnectCompleted(bool isConnect, Loom::SocketStatus status) {
  LogKit::I(Loom::Format("OnNetConnectCompleted: {0} {1}", {Flag(isConnect), Loom::ToString(status)}));
  // A failed connect is only logged; no retry is made from here.
  if (!isConnect) return;
  LogKit::I("NetMgr 收到主服连接成功了 1 ");
  StartHeartbeat();
  LogKit::I("NetMgr 收到主服连接成功了 2 ");
}

void NetManager::OnSubNetConnectCompleted(bool isConnect, Loom::SocketStatus status) {
  LogKit::I(Loom::Format("OnSubNetConnectCompleted: {0} {1}", {Flag(isConnect), Loom::ToString(status)}));
  // The sub connection gets no heartbeat, so both outcomes are only logged.
  if (!isConnect) return;
  LogKit::I("NetMgr 收到订阅服连接成功了 1 ");
  LogKit::I("NetMgr 收到订阅服连接成功了 2 ");
}

void NetManager::OnNetReceive(int cmd, const Loom::Bytes& bodyDatas) {
  MessageParser::ParseAndDispatchEvent(cmd, bodyDatas);
}

void NetManager::OnReceiveHeartbreat(const Protocol::HeartBeatAck& msgData) {
  // With a client stamp of 1000, a server stamp of 1040 and now 1090, the log shows 40, 50 and 90.
  // The one-way figures mix two machines' clocks, so an offset between them shifts one up and the
  // other down, even below zero; it cancels out in the total.
  const std::int64_t now = UtcMilliseconds();
  LogKit::I(
      Loom::Format("收到心跳包 C->S 延迟: {0} S->C 延迟: {1}   C->S->C 延迟: {2}",
                   {Engine::FormatInt(msgData.stimestamp() - msgData.ctimestamp()),
                    Engine::FormatInt(now - msgData.stimestamp()), Engine::FormatInt(now - msgData.ctimestamp())}));
}

void NetManager::OnCommonAck(const Protocol::CommonAck& msgData) {
  LogKit::I(Loom::Format("收到 CommonAck 事件 {0} {1}",
                         {Engine::FormatInt(msgData.api()), Engine::FormatInt(msgData.code())}));
  // Any other code ends here, having only been logged. The timeout reconnects the main connection
  // and leaves the sub connection alone.
  if (msgData.code() != Protocol::HeartBeatTimeout) return;
  LogKit::I("收到心跳超时，断开连接");
  Instance().Reconnect();
}

}  // namespace Marigold
