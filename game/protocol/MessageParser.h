#pragma once
// Turns a received frame body into its message and raises "NetReceiveMsgCMD" + the id in decimal
// with the message as the one argument, at once. Only the server-to-client ids are parsed (0
// CommonAck, 2 HeartBeatAck, 4 LoginAck, 5 KickOffAck, 7 LoginChatAck, 9 ChatAck, 10 ChatNtf);
// other ids are ignored. A body that does not parse is logged and dropped.
#include <string>

#include "framework/net/NetCoder.h"
#include "game/protocol/Messages.h"

namespace Marigold {

class MessageParser {
 public:
  static void ParseAndDispatchEvent(int cmd, const Loom::Bytes& bodyDatas);
  // "NetReceiveMsgCMD" + the id in decimal.
  static std::string EventId(int cmd);
};

}  // namespace Marigold
