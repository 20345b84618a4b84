/*
 * Converts between a message and its wire frame with explicit shifts, so the result does not
 * depend on the machine's byte order. Decode reads the header through DecodeHeader and copies the
 * body out once enough bytes are there.
 */
#include "framework/net/NetCoder.h"

#include "framework/core/LogKit.h"

namespace Loom {
namespace {

void PutLittleEndian(Bytes& out, std::uint32_t value) {
  // The lowest byte goes first: 300 (0x12C) becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t ReadLittleEndian(const std::uint8_t* at) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
  // overflow at 24 bits.
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

Bytes NetCoder::Encode(std::int32_t cmd, const std::uint8_t* body, std::size_t length) {
  Bytes frame;
  frame.reserve(HEAD_LEN + length);
  PutLittleEndian(frame, static_cast<std::uint32_t>(cmd));
  PutLittleEndian(frame, static_cast<std::uint32_t>(length));
  frame.insert(frame.end(), body, body + length);
  return frame;
}

Bytes NetCoder::Encode(std::int32_t cmd, const Bytes& datas) { return Encode(cmd, datas.data(), datas.size()); }

std::optional<NetCoder::Header> NetCoder::DecodeHeader(const std::uint8_t* datas, std::size_t size) {
  if (size < HEAD_LEN) {
    LogKit::E("数组长度不足，无法解析");
    return std::nullopt;
  }
  return Header{ReadLittleEndian(datas), ReadLittleEndian(datas + 4)};
}

std::optional<Bytes> NetCoder::Decode(const std::uint8_t* datas, std::size_t size, std::uint32_t& cmd,
                                      std::uint32_t& datalen) {
  auto header = DecodeHeader(datas, size);
  if (!header) return std::nullopt;
  // Both outputs are set even when the body is still incomplete, so only the returned value tells
  // whether a frame was found.
  cmd = header->cmd;
  datalen = header->datalen;
  // 64-bit arithmetic: HEAD_LEN + a length near 2^32 does not wrap.
  if (static_cast<std::uint64_t>(size) < HEAD_LEN + static_cast<std::uint64_t>(datalen)) return std::nullopt;
  return Bytes(datas + HEAD_LEN, datas + HEAD_LEN + datalen);
}

}  // namespace Loom
