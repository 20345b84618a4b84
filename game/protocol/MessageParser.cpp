/*
 * Maps a numeric message id to its protobuf type, decodes the body and raises an event whose name
 * carries the id. Senders of raw frames and listeners for one message therefore need to agree only
 * on the id and the type.
 */
#include "game/protocol/MessageParser.h"

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "platform/core/Numbers.h"

namespace Marigold {
namespace {

template <class T>
void ParseAndDispatch(int cmd, const Loom::Bytes& body) {
  T message;
  // An empty body still parses and gives a message with all fields at their defaults, so listeners
  // are called for it too.
  if (!message.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
    Loom::LogKit::E("MessageParser: the body of message " + Engine::FormatInt(cmd) + " does not parse; dropped");
    return;
  }
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent<T>(MessageParser::EventId(cmd), message);
}

}  // namespace

std::string MessageParser::EventId(int cmd) {
  // Id 4, for example, gives "NetReceiveMsgCMD4".
  return std::string(Loom::Define::Net::NET_RECEIVE_WITH_CMD) + Engine::FormatInt(cmd);
}

void MessageParser::ParseAndDispatchEvent(int cmd, const Loom::Bytes& bodyDatas) {
  switch (cmd) {
    case Protocol::MsgIDs::CommonAck: ParseAndDispatch<Protocol::CommonAck>(cmd, bodyDatas); break;
    case Protocol::MsgIDs::HeartBeatAck: ParseAndDispatch<Protocol::HeartBeatAck>(cmd, bodyDatas); break;
    case Protocol::MsgIDs::LoginAck: ParseAndDispatch<Protocol::LoginAck>(cmd, bodyDatas); break;
    case Protocol::MsgIDs::KickOffAck: ParseAndDispatch<Protocol::KickOffAck>(cmd, bodyDatas); break;
    case Protocol::MsgIDs::LoginChatAck: ParseAndDispatch<Protocol::LoginChatAck>(cmd, bodyDatas); break;
    case Protocol::MsgIDs::ChatAck: ParseAndDispatch<Protocol::ChatAck>(cmd, bodyDatas); break;
    case Protocol::MsgIDs::ChatNtf: ParseAndDispatch<Protocol::ChatNtf>(cmd, bodyDatas); break;
    default: break;
  }
}

}  // namespace Marigold
