#pragma once
// The game's socket messages (Protocol), generated at build time from the .proto files of this
// folder (package "protocol"). A message travels as the body of one socket frame whose id is its
// MsgID number.
//
//   Protocol::HeartBeatReq request;
//   request.set_timestamp(nowMs);
//   NetManager::Instance().Send(Protocol::MsgIDs::HeartBeatReq, request);
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

#include "game/protocol/api.pb.h"
#include "game/protocol/def.pb.h"
#include "game/protocol/errors.pb.h"
#include "game/protocol/msg.pb.h"
#include "game/protocol/wsapi.pb.h"

namespace protocol {

// The MsgID values by the names the code uses (the schema's names begin with an underscore).
namespace MsgIDs {
inline constexpr MsgID CommonAck = _CommonAck;
inline constexpr MsgID HeartBeatReq = _HeartBeatReq;
inline constexpr MsgID HeartBeatAck = _HeartBeatAck;
inline constexpr MsgID LoginReq = _LoginReq;
inline constexpr MsgID LoginAck = _LoginAck;
inline constexpr MsgID KickOffAck = _KickOffAck;
inline constexpr MsgID LoginChatReq = _LoginChatReq;
inline constexpr MsgID LoginChatAck = _LoginChatAck;
inline constexpr MsgID ChatReq = _ChatReq;
inline constexpr MsgID ChatAck = _ChatAck;
inline constexpr MsgID ChatNtf = _ChatNtf;
}  // namespace MsgIDs

// The id's name as the code uses it ("HeartBeatReq"); its number for an id the schema lacks.
std::string MsgIDName(int id);

// Value equality: same type, equal fields, equal unknown fields.
bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);
// A hash that agrees with Equals: 1, combined by exclusive or with the hash of every field that
// differs from its default (a list always, a present sub-message by this same hash), then with the
// hash of the unknown fields when there are any.
int GetHashCode(const google::protobuf::Message& message);
// The message in the protobuf JSON mapping, for diagnostics.
std::string ToString(const google::protobuf::Message& message);

}  // namespace protocol

namespace Protocol = ::protocol;
