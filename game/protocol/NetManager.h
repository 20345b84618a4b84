#pragma once
// The game's side of the two socket connections: the main ("logic server") one and the sub
// ("subscription server") one. It listens to the socket events of the bus, keeps a heartbeat on
// the main connection (one HeartBeatReq at once, then every 5 seconds of game time), reconnects
// when the server reports a heartbeat time-out, sends messages only while a connection is
// Connected, and hands every received frame to MessageParser.
//
//   Loom::App::SetNet(mainKit, subKit);                         // both kits of type Main / Sub
//   NetManager::Instance().Initialize();
//   NetManager::Instance().Connect();
//   NetManager::AddNetEvent<Protocol::ChatNtf>(Protocol::MsgIDs::ChatNtf, onChat);
//
// Nothing in the game creates the connections or starts the manager. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/Singleton.h"
#include "framework/net/NetKit.h"
#include "game/protocol/MessageParser.h"
#include "game/protocol/Messages.h"
#include "platform/core/Task.h"

namespace Marigold {

// Where Disconnect sends the player: the game root opens the login view (LoginView, with no
// arguments); tests install their own.
class INetScreens {
 public:
  virtual ~INetScreens() = default;
  virtual void OpenLoginView() = 0;
};

class NetManager : public Loom::Singleton<NetManager> {
  friend class Loom::Singleton<NetManager>;

 public:
  static constexpr int kDefaultPort = 8301;
  static constexpr int kTimeout = 30;
  static constexpr double kHeartbeatSeconds = 5;

  // The game server's endpoint: the settings "net.game_server_host" (an IPv4 address, default
  // "127.0.0.1", a placeholder) and "net.game_server_port" (default 8301).
  static std::string Host();
  static int Port();

  // The connections are App::Net (main) and App::SubNet (sub); either may be null.
  // What Disconnect opens the login view with; null (the default) logs that there is none.
  static void SetScreens(INetScreens* screens);

  // Subscribes to the socket events, the heartbeat answer and the common answer.
  void Initialize() override;
  // Removes every subscription Initialize made.
  void Dispose() override;

  void Connect();
  void ConnectSub();
  void Reconnect();
  void ReconnectSub();
  // Closes the main connection, closes every view at once and shows the login view.
  void Disconnect();
  void Send(Protocol::MsgID cmd, const google::protobuf::Message& message);
  void SendSub(Protocol::MsgID cmd, const google::protobuf::Message& message);

  // Starts the heartbeat loop; a loop started earlier ends at its next cycle.
  void StartHeartbeat();
  // The heartbeat loop: ends when, at the top of a cycle, the main connection is not Connected.
  Engine::Task<void> SendHeartbeat();

  // One callback for one message id ("NetReceiveMsgCMD" + id), with no owner.
  template <class T>
  static void AddNetEvent(Protocol::MsgID cmd, const Loom::EventDelegate<T>& callback) {
    if (auto* bus = Loom::App::Event()) bus->AddEvent(MessageParser::EventId(cmd), callback);
  }
  template <class T>
  static void RemoveNetEvent(Protocol::MsgID cmd, const Loom::EventDelegate<T>& callback) {
    if (auto* bus = Loom::App::Event()) bus->RemoveEvent(MessageParser::EventId(cmd), callback);
  }

  void OnNetConnectCompleted(bool isConnect, Loom::SocketStatus status);
  void OnSubNetConnectCompleted(bool isConnect, Loom::SocketStatus status);
  void OnNetReceive(int cmd, const Loom::Bytes& bodyDatas);
  void OnReceiveHeartbreat(const Protocol::HeartBeatAck& msgData);
  void OnCommonAck(const Protocol::CommonAck& msgData);

 private:
  NetManager();

  std::uint64_t _heartbeatGeneration = 0;
  Loom::EventDelegate<bool, Loom::SocketStatus> _onConnect;
  Loom::EventDelegate<bool, Loom::SocketStatus> _onSubConnect;
  Loom::EventDelegate<int, Loom::Bytes> _onReceive;
  Loom::EventDelegate<Protocol::HeartBeatAck> _onHeartbeat;
  Loom::EventDelegate<Protocol::CommonAck> _onCommonAck;
};

}  // namespace Marigold
