// The frame codec and the receive accumulator, byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/net/NetBuffer.h"
#include "framework/net/NetCoder.h"
#include "tests/framework/net/NetTestSupport.h"

namespace NetTest {
namespace {

using Loom::NetBuffer;
using Loom::NetCoder;

// Frames are copied in as they are cut, so the list stays valid whatever the buffer does with its
// bytes later. The callback holds a pointer to this object, which must therefore stay alive and in
// place for as long as the callback is used.
struct Collected {
  std::vector<std::pair<std::int32_t, Bytes>> frames;
  NetBuffer::FrameCallback Callback() {
    return [this](std::int32_t cmd, const Bytes& body) { frames.emplace_back(cmd, body); };
  }
};

TEST(NetCoderTest, EncodesTheIdAndTheLengthLittleEndianBeforeTheBody) {
  // The id takes bytes 0 to 3 and the body length bytes 4 to 7, so three body bytes make a frame
  // of 11.
  EXPECT_EQ(NetCoder::Encode(7, Bytes{0xAA, 0xBB, 0xCC}), (Bytes{0x07, 0, 0, 0, 0x03, 0, 0, 0, 0xAA, 0xBB, 0xCC}));
  // A negative id goes out as its two's complement bits, and an empty body still costs the full
  // 8-byte header.
  EXPECT_EQ(NetCoder::Encode(-1, Bytes{}), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(NetCoderTest, DecodeGivesTheBodyOnlyForACompleteFrame) {
  SharedLog log;
  const Bytes frame = NetCoder::Encode(0x01020304, Bytes{9, 8});
  std::uint32_t cmd = 0, length = 0;
  auto body = NetCoder::Decode(frame.data(), frame.size(), cmd, length);
  ASSERT_TRUE(body);
  EXPECT_EQ(cmd, 0x01020304u);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(*body, (Bytes{9, 8}));
  // Nine of the ten bytes: the header is readable but the body is one short. That is the normal
  // state of a stream still arriving, so it yields nothing and logs no error, unlike the next
  // call, where 5 bytes cannot even hold the header.
  EXPECT_FALSE(NetCoder::Decode(frame.data(), frame.size() - 1, cmd, length));
  EXPECT_EQ(log.Count('E', "数组长度不足，无法解析"), 0);
  EXPECT_FALSE(NetCoder::Decode(frame.data(), 5, cmd, length));
  EXPECT_EQ(log.Count('E', "数组长度不足，无法解析"), 1);
  // A length near 2^32 does not wrap around into a "complete" frame.
  const Bytes huge{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0};
  // Added in 32 bits, 8 + 0xFFFFFFFF would give 7, which is less than the 9 bytes passed here, and
  // the frame would look complete.
  EXPECT_FALSE(NetCoder::Decode(huge.data(), huge.size(), cmd, length));
}

TEST(NetBufferTest, CutsFramesHoweverTheBytesArrive) {
  SharedLog log;
  const Bytes a = NetCoder::Encode(1, Bytes{1, 2, 3});
  const Bytes b = NetCoder::Encode(2, Bytes{});
  const Bytes c = NetCoder::Encode(3, Bytes(100, 7));
  // The frames take 11, 8 and 108 bytes, so the stream is 127 bytes long and the third frame
  // starts at offset 19. The cuts at 29 and 79 thus both fall inside its body, while the cut at 5
  // falls inside the length field of the first.
  Bytes stream = a;
  stream.insert(stream.end(), b.begin(), b.end());
  stream.insert(stream.end(), c.begin(), c.end());

  struct Case {
    const char* name;
    std::vector<std::size_t> cuts;  // chunk boundaries in the stream
  };
  const Case cases[] = {
      {"all in one chunk", {}},
      {"header split after 5 bytes", {5}},
      {"one frame over three chunks", {a.size() + b.size() + 10, a.size() + b.size() + 60}},
      {"byte by byte",
       [&] {
         std::vector<std::size_t> all;
         for (std::size_t i = 1; i < stream.size(); ++i) all.push_back(i);
         return all;
       }()},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    NetBuffer buffer;
    Collected got;
    std::size_t from = 0;
    auto cuts = test.cuts;
    // The end of the stream closes the last chunk, so a case without cuts still delivers one
    // chunk, from 0 to 127.
    cuts.push_back(stream.size());
    for (std::size_t to : cuts) {
      const Bytes chunk(stream.begin() + from, stream.begin() + to);
      buffer.AddBuffer(chunk, chunk.size());
      // True also while a frame is incomplete: false is kept for a stream that cannot be cut any
      // further, as in the test of the length limit.
      EXPECT_TRUE(buffer.TryToDecode(got.Callback()));
      from = to;
    }
    ASSERT_EQ(got.frames.size(), 3u);
    EXPECT_EQ(got.frames[0], (std::pair<std::int32_t, Bytes>{1, {1, 2, 3}}));
    EXPECT_EQ(got.frames[1], (std::pair<std::int32_t, Bytes>{2, {}}));
    EXPECT_EQ(got.frames[2], (std::pair<std::int32_t, Bytes>{3, Bytes(100, 7)}));
    EXPECT_EQ(buffer.Unread(), 0u);
  }
}

TEST(NetBufferTest, AFullChunkOnTopOfUnreadBytesCompactsGrowsAndLosesNothing) {
  SharedLog log;
  NetBuffer buffer;
  // 40 unread bytes (the start of a frame of 5000 body bytes) behind 10 read ones.
  const Bytes small = NetCoder::Encode(5, Bytes{1, 2});
  Bytes big = NetCoder::Encode(6, Bytes(5000, 0));
  // Each body byte carries the low 8 bits of its own offset, so a lost, doubled or shifted byte
  // shows in the final comparison. Starting at 8 leaves the encoded header intact.
  for (std::size_t i = 8; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
  Bytes first = small;
  first.insert(first.end(), big.begin(), big.begin() + 40);
  Collected got;
  buffer.AddBuffer(first, first.size());
  buffer.TryToDecode(got.Callback());
  ASSERT_EQ(got.frames.size(), 1u);
  EXPECT_EQ(buffer.Unread(), 40u);
  EXPECT_EQ(buffer.Capacity(), NetBuffer::kInitialSize);

  const Bytes chunk(big.begin() + 40, big.begin() + 40 + 4096);
  buffer.AddBuffer(chunk, chunk.size());
  // The line shows the state after the 40 unread bytes moved to the front and before the 4096 new
  // ones were appended: read index 0, end index 40.
  EXPECT_EQ(log.Count('I', "AddBuffer 重置 _readIndex = 0 _endIndex = 40 len = 4096"), 1);
  EXPECT_GE(buffer.Capacity(), 40u + 4096u);
  // Of the 5008 bytes, 40 and 4096 have been delivered, so 872 complete the frame.
  const Bytes rest(big.begin() + 40 + 4096, big.end());
  buffer.AddBuffer(rest, rest.size());
  buffer.TryToDecode(got.Callback());
  ASSERT_EQ(got.frames.size(), 2u);
  EXPECT_EQ(got.frames[1].second, Bytes(big.begin() + 8, big.end()));
}

TEST(NetBufferTest, ABodyLongerThanTheLimitStopsTheCutting) {
  SharedLog log;
  NetBuffer buffer;
  Collected got;
  Bytes stream = NetCoder::Encode(1, Bytes{1});
  const Bytes bad{2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  stream.insert(stream.end(), bad.begin(), bad.end());
  buffer.AddBuffer(stream, stream.size());
  // The good frame in front of the bad header is still handed out before the result turns false.
  EXPECT_FALSE(buffer.TryToDecode(got.Callback()));
  EXPECT_EQ(got.frames.size(), 1u);
  EXPECT_EQ(log.Count('E', "frame body too long"), 1);
  // Nothing was allocated for the announced body.
  EXPECT_LT(buffer.Capacity(), 1024u);
}

}  // namespace
}  // namespace NetTest
