// The message set on the wire: the bytes proto3 prescribes for the game's messages.
#include "game/protocol/Messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ProtocolTest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Also checks that the size computed in advance matches the bytes actually written.
Bytes Wire(const google::protobuf::Message& message) {
  std::string text = message.SerializeAsString();
  EXPECT_EQ(text.size(), message.ByteSizeLong());
  return Bytes(text.begin(), text.end());
}

template <class T>
T Parse(const Bytes& bytes) {
  // A failed parse marks the test as failed but still returns the message, with whatever had been
  // read by then.
  T message;
  EXPECT_TRUE(message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
  return message;
}

TEST(MessagesTest, TheIdsAreTheMessagesPlacesInTheApiFile) {
  const auto* api = Protocol::CommonAck::descriptor()->file();
  ASSERT_EQ(api->message_type_count(), 11);
  for (int id = 0; id < api->message_type_count(); ++id) {
    EXPECT_EQ(api->message_type(id)->name(), Protocol::MsgIDName(id));
    // The generated enum names carry a leading underscore, as in _CommonAck, while MsgIDName gives
    // the plain message name.
    EXPECT_EQ(Protocol::MsgID_Name(static_cast<Protocol::MsgID>(id)), "_" + api->message_type(id)->name());
  }
  // With 11 messages the last id is 10, so 11 has no name and comes back as its number.
  EXPECT_EQ(Protocol::MsgIDName(11), "11");
  EXPECT_EQ(Protocol::Err_Name(Protocol::HeartBeatTimeout), "HeartBeatTimeout");
  EXPECT_EQ(Protocol::ChatType_Name(Protocol::CrossServerGuildChat), "CrossServerGuildChat");
  EXPECT_EQ(Protocol::CommonAck::descriptor()->full_name(), "protocol.CommonAck");
}

TEST(MessagesTest, ScalarsGoOutOnlyWhenTheyDifferFromTheirDefault) {
  Protocol::CommonAck ack;
  EXPECT_EQ(Wire(ack), Bytes{});
  ack.set_api(Protocol::MsgIDs::HeartBeatAck);
  ack.set_code(Protocol::HeartBeatTimeout);
  // Each tag byte is the field number times eight plus the wire type: 0x08 is field 1 and 0x10 is
  // field 2, both varints, here with the values 2 and 3.
  EXPECT_EQ(Wire(ack), (Bytes{0x08, 0x02, 0x10, 0x03}));
  auto empty = Parse<Protocol::CommonAck>({});
  EXPECT_EQ(empty.api(), Protocol::MsgIDs::CommonAck);
  EXPECT_EQ(empty.code(), Protocol::OK);

  Protocol::HeartBeatReq beat;
  beat.set_timestamp(300);
  // A varint holds seven bits per byte, lowest first. 300 is 2 * 128 + 44, so 44 goes out with the
  // continuation bit set as 0xAC, followed by 0x02.
  EXPECT_EQ(Wire(beat), (Bytes{0x08, 0xAC, 0x02}));

  Protocol::LoginAck login;
  login.set_playerid(42);
  login.set_serverid(7);
  login.set_openid("abc");
  // 0x1A is field 3 with a length, so the 3 after it counts the bytes of the text.
  EXPECT_EQ(Wire(login), (Bytes{0x08, 0x2A, 0x10, 0x07, 0x1A, 0x03, 0x61, 0x62, 0x63}));
  Protocol::LoginAck negative;
  negative.set_serverid(-1);
  // A negative int32 is extended to 64 bits before it is written, so it always takes ten varint
  // bytes.
  EXPECT_EQ(Wire(negative), (Bytes{0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
  EXPECT_EQ(Parse<Protocol::LoginAck>(Wire(negative)).serverid(), -1);
}

TEST(MessagesTest, APresentSubMessageIsWrittenEvenWhenEmpty) {
  Protocol::LoginReq request;
  EXPECT_EQ(Wire(request), Bytes{});
  // Merely asking for the mutable sub-message makes it present. It is then written as field 4 with
  // length 0.
  request.mutable_cinfo();
  EXPECT_EQ(Wire(request), (Bytes{0x22, 0x00}));
  EXPECT_TRUE(Parse<Protocol::LoginReq>({0x22, 0x00}).has_cinfo());
}

TEST(MessagesTest, TheRepeatedFieldIsPackedAndReadInBothForms) {
  Protocol::BuildingTempMsg building;
  for (int id : {1, 2, 300}) building.add_patronsidlist(id);
  // Packed form has one tag for the whole list, then its length in bytes: 4 for three numbers,
  // because 300 takes two.
  EXPECT_EQ(Wire(building), (Bytes{0x22, 0x04, 0x01, 0x02, 0xAC, 0x02}));
  // Unpacked form repeats the tag 0x20, field 4 as a varint, before each number.
  auto unpacked = Parse<Protocol::BuildingTempMsg>({0x20, 0x01, 0x20, 0x02});
  EXPECT_EQ(std::vector<int>(unpacked.patronsidlist().begin(), unpacked.patronsidlist().end()),
            (std::vector<int>{1, 2}));
}

TEST(MessagesTest, UnknownValuesAndFieldsSurviveARoundTrip) {
  auto resource = Parse<Protocol::GameRes>({0x08, 0x07});
  EXPECT_EQ(resource.type(), 7);
  // Proto3 enums are open, so a number without a name is stored and written back as it came.
  EXPECT_EQ(Wire(resource), (Bytes{0x08, 0x07}));

  // Field 9 (varint 5) is not in LoginAck: kept and written after the known fields.
  auto login = Parse<Protocol::LoginAck>({0x48, 0x05, 0x08, 0x2A});
  EXPECT_EQ(login.playerid(), 42);
  EXPECT_EQ(Wire(login), (Bytes{0x08, 0x2A, 0x48, 0x05}));
  Protocol::LoginAck plain;
  plain.set_playerid(42);
  // The known fields agree, so the difference comes from the unknown field alone.
  EXPECT_FALSE(Protocol::Equals(login, plain));
}

TEST(MessagesTest, MergingKeepsWhatTheOtherLeavesAtItsDefault) {
  Protocol::LoginAck into;
  into.set_openid("abc");
  into.set_serverid(3);
  Protocol::LoginAck other;
  other.set_playerid(9);
  // The other's serverid is 0 and counts as not set, so 3 stays. Merging can therefore not reset
  // such a field to its default.
  into.MergeFrom(other);
  EXPECT_EQ(into.openid(), "abc");
  EXPECT_EQ(into.serverid(), 3);
  EXPECT_EQ(into.playerid(), 9);
}

TEST(MessagesTest, MalformedBodiesAreRefused) {
  // In turn: a tag without its value, a length of 5 with only one byte behind it, and a tag with
  // field number 0, which the format does not allow.
  for (const Bytes& bad : {Bytes{0x08}, Bytes{0x1A, 0x05, 0x61}, Bytes{0x00}}) {
    Protocol::LoginAck message;
    EXPECT_FALSE(message.ParseFromArray(bad.data(), static_cast<int>(bad.size())));
  }
}

TEST(MessagesTest, EqualityIsByValue) {
  EXPECT_TRUE(Protocol::Equals(Parse<Protocol::KickOffAck>({}), Protocol::KickOffAck()));
  Protocol::ChatNtf a;
  a.set_content("hi");
  Protocol::ChatNtf b = a;
  EXPECT_TRUE(Protocol::Equals(a, b));
  b.set_type(Protocol::WorldChat);
  EXPECT_FALSE(Protocol::Equals(a, b));
  // Two messages of different types are unequal even when nothing is set in either.
  EXPECT_FALSE(Protocol::Equals(Protocol::ChatAck(), Protocol::LoginChatAck()));
  // The type still has its default in a and is left out; the change made to the copy b does not
  // reach it.
  EXPECT_EQ(Protocol::ToString(a), R"({"Content":"hi"})");
}

TEST(MessagesTest, EqualMessagesHashAlikeAndAHashOfDefaultsIsOne) {
  Protocol::LoginReq withInfo;
  withInfo.set_playerid(7);
  withInfo.mutable_cinfo()->set_language("en");
  Protocol::LoginReq emptyInfo;
  emptyInfo.mutable_cinfo();
  Protocol::BuildingTempMsg list;
  list.add_patronsidlist(1);
  list.add_patronsidlist(300);
  struct Case {
    const char* what;
    // References, because the abstract Message cannot be held by value. The temporary in the last
    // row lives as long as the array, since it is bound in the array's brace initializer.
    const google::protobuf::Message& a;
    const google::protobuf::Message& b;
  };
  const auto parsedLogin = Parse<Protocol::LoginReq>(Wire(withInfo));
  const auto parsedEmpty = Parse<Protocol::LoginReq>({0x22, 0x00});
  const auto parsedList = Parse<Protocol::BuildingTempMsg>({0x20, 0x01, 0x20, 0xAC, 0x02});  // unpacked
  // The same two fields in opposite order: where the unknown field stood in the input must affect
  // neither equality nor the hash.
  const auto unknownA = Parse<Protocol::LoginAck>({0x48, 0x05, 0x08, 0x2A});
  const auto unknownB = Parse<Protocol::LoginAck>({0x08, 0x2A, 0x48, 0x05});
  const auto kick = Parse<Protocol::KickOffAck>({});
  const Case equal[] = {
      {"a sub-message, built and parsed", withInfo, parsedLogin},
      {"a present empty sub-message", emptyInfo, parsedEmpty},
      {"a list, packed and unpacked", list, parsedList},
      {"unknown fields", unknownA, unknownB},
      {"no fields", kick, Protocol::KickOffAck()},
  };
  for (const Case& c : equal) {
    // Checked first, because equal hashes are required only of messages that are equal.
    ASSERT_TRUE(Protocol::Equals(c.a, c.b)) << c.what;
    EXPECT_EQ(Protocol::GetHashCode(c.a), Protocol::GetHashCode(c.b)) << c.what;
  }
  EXPECT_EQ(Protocol::GetHashCode(Protocol::KickOffAck()), 1);
  EXPECT_EQ(Protocol::GetHashCode(Protocol::LoginAck()), 1);

  // Values that Equals tells apart change the hash here.
  Protocol::LoginReq noInfo;
  EXPECT_NE(Protocol::GetHashCode(emptyInfo), Protocol::GetHashCode(noInfo)) << "present differs from absent";
  Protocol::LoginAck plain;
  plain.set_playerid(42);
  EXPECT_NE(Protocol::GetHashCode(unknownA), Protocol::GetHashCode(plain)) << "the unknown field counts";
  Protocol::BuildingTempMsg reversed;
  reversed.add_patronsidlist(300);
  reversed.add_patronsidlist(1);
  EXPECT_NE(Protocol::GetHashCode(list), Protocol::GetHashCode(reversed)) << "a list in another order";
}

}  // namespace
}  // namespace ProtocolTest
