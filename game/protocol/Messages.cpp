/*
 * Helpers that work on any protobuf message through descriptors and reflection, so they need no
 * change when the schema gains a message. Equality and hash belong together: both look at known
 * fields and at the serialized unknown fields, and a change to one has to keep equal messages
 * hashing alike.
 */
#include "game/protocol/Messages.h"

#include <functional>
#include <string_view>

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

namespace protocol {

std::string MsgIDName(int id) {
  if (!MsgID_IsValid(id)) return std::to_string(id);
  const std::string& name = MsgID_Name(static_cast<MsgID>(id));
  // The schema's "_LoginAck" comes out as "LoginAck".
  return name.starts_with("_") ? name.substr(1) : name;
}

bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b) {
  // Besides saving work, this makes a message that holds a NaN equal to itself; the field
  // comparison below treats NaN as different from NaN.
  if (&a == &b) return true;
  // Has to precede the rest, since the differencer expects both messages to be of one type.
  if (a.GetDescriptor() != b.GetDescriptor()) return false;
  // Unknown fields count as well: compare the bytes of both sets beside the known fields.
  std::string unknownA;
  std::string unknownB;
  a.GetReflection()->GetUnknownFields(a).SerializeToString(&unknownA);
  b.GetReflection()->GetUnknownFields(b).SerializeToString(&unknownB);
  // The byte comparison is sensitive to order: the same unknown fields received in another order
  // make the messages unequal.
  return unknownA == unknownB && google::protobuf::util::MessageDifferencer::Equals(a, b);
}

namespace {

using google::protobuf::FieldDescriptor;

template <class T>
int HashOf(const T& value) {
  // The cast keeps only what fits an int. std::hash promises equal results only within one run of
  // the program, so these values must not be stored or sent.
  return static_cast<int>(std::hash<T>{}(value));
}

// The hash of one singular value of a field.
int ValueHash(const google::protobuf::Message& message, const FieldDescriptor& field) {
  const auto* reflection = message.GetReflection();
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return HashOf(reflection->GetInt32(message, &field));
    case FieldDescriptor::CPPTYPE_INT64: return HashOf(reflection->GetInt64(message, &field));
    case FieldDescriptor::CPPTYPE_UINT32: return HashOf(reflection->GetUInt32(message, &field));
    case FieldDescriptor::CPPTYPE_UINT64: return HashOf(reflection->GetUInt64(message, &field));
    case FieldDescriptor::CPPTYPE_BOOL: return HashOf(reflection->GetBool(message, &field));
    case FieldDescriptor::CPPTYPE_ENUM: return HashOf(reflection->GetEnumValue(message, &field));
    case FieldDescriptor::CPPTYPE_FLOAT: return HashOf(reflection->GetFloat(message, &field));
    case FieldDescriptor::CPPTYPE_DOUBLE: return HashOf(reflection->GetDouble(message, &field));
    case FieldDescriptor::CPPTYPE_STRING: return HashOf(reflection->GetString(message, &field));
    // Recurses, so nested messages are hashed to their full depth.
    case FieldDescriptor::CPPTYPE_MESSAGE: return GetHashCode(reflection->GetMessage(message, &field));
  }
  return 0;
}

// The hash of a list: its elements in order.
int ListHash(const google::protobuf::Message& message, const FieldDescriptor& field) {
  const auto* reflection = message.GetReflection();
  int hash = 0;
  for (int i = 0, n = reflection->FieldSize(message, &field); i < n; ++i) {
    int element = 0;
    switch (field.cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32: element = HashOf(reflection->GetRepeatedInt32(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_INT64: element = HashOf(reflection->GetRepeatedInt64(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_UINT32: element = HashOf(reflection->GetRepeatedUInt32(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_UINT64: element = HashOf(reflection->GetRepeatedUInt64(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_BOOL: element = HashOf(reflection->GetRepeatedBool(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_ENUM: element = HashOf(reflection->GetRepeatedEnumValue(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_FLOAT: element = HashOf(reflection->GetRepeatedFloat(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_DOUBLE: element = HashOf(reflection->GetRepeatedDouble(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_STRING: element = HashOf(reflection->GetRepeatedString(message, &field, i)); break;
      case FieldDescriptor::CPPTYPE_MESSAGE:
        element = GetHashCode(reflection->GetRepeatedMessage(message, &field, i));
        break;
    }
    // Multiplying before adding makes order count: element hashes 1, 2 give 1 * 31 + 2 = 33, while
    // 2, 1 give 2 * 31 + 1 = 63. An empty list stays at 0, which changes nothing in the caller's
    // exclusive or.
    hash = hash * 31 + element;
  }
  return hash;
}

}  // namespace

int GetHashCode(const google::protobuf::Message& message) {
  const auto* descriptor = message.GetDescriptor();
  const auto* reflection = message.GetReflection();
  // A message with nothing set hashes to 1. A present but empty sub-message contributes its own 1,
  // giving 1 ^ 1 = 0, so it differs from an absent one. Unequal messages can still share a hash;
  // only Equals decides.
  int hash = 1;
  for (int i = 0; i < descriptor->field_count(); ++i) {
    const FieldDescriptor& field = *descriptor->field(i);
    // Lists are split off first because HasField may not be called on a repeated field.
    if (field.is_repeated())
      hash ^= ListHash(message, field);
    else if (reflection->HasField(message, &field))  // proto3: set to something other than its default
      hash ^= ValueHash(message, field);
  }
  const auto& unknown = reflection->GetUnknownFields(message);
  if (!unknown.empty()) {
    std::string bytes;
    unknown.SerializeToString(&bytes);
    hash ^= HashOf(std::string_view(bytes));
  }
  return hash;
}

std::string ToString(const google::protobuf::Message& message) {
  std::string json;
  // When the JSON conversion fails, the single-line protobuf text form is returned instead, so the
  // caller still gets something to log.
  if (!google::protobuf::util::MessageToJsonString(message, &json).ok()) return message.ShortDebugString();
  return json;
}

}  // namespace protocol
