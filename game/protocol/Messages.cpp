#include "game/protocol/Messages.h"

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

namespace protocol {

std::string MsgIDName(int id) {
  if (!MsgID_IsValid(id)) return std::to_string(id);
  const std::string& name = MsgID_Name(static_cast<MsgID>(id));
  return name.starts_with("_") ? name.substr(1) : name;
}

bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b) {
  if (&a == &b) return true;
  if (a.GetDescriptor() != b.GetDescriptor()) return false;
  // Unknown fields count as well: compare the bytes of both sets beside the known fields.
  std::string unknownA;
  std::string unknownB;
  a.GetReflection()->GetUnknownFields(a).SerializeToString(&unknownA);
  b.GetReflection()->GetUnknownFields(b).SerializeToString(&unknownB);
  return unknownA == unknownB && google::protobuf::util::MessageDifferencer::Equals(a, b);
}

std::string ToString(const google::protobuf::Message& message) {
  std::string json;
  if (!google::protobuf::util::MessageToJsonString(message, &json).ok()) return message.ShortDebugString();
  return json;
}

}  // namespace protocol
