#pragma once
// The socket frame, the same in both directions: the message id and the body length as 32-bit
// little-endian integers (HEAD_LEN bytes), then the body (a protobuf message, possibly empty).
// Frames follow each other directly.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Loom {

using Bytes = std::vector<std::uint8_t>;

class NetCoder {
 public:
  static constexpr std::size_t HEAD_LEN = 8;
  // The longest body this client accepts; a peer that announces more is cut off.
  static constexpr std::uint32_t MAX_BODY_LEN = 1024 * 1024;

  // The id as 4 little-endian bytes, the body length as 4, then the body.
  static Bytes Encode(std::int32_t cmd, const Bytes& datas);
  static Bytes Encode(std::int32_t cmd, const std::uint8_t* body, std::size_t length);

  // The frame's header at the start of `datas`, or nullopt (with the error log
  // "数组长度不足，无法解析") when fewer than HEAD_LEN bytes are there.
  struct Header {
    std::uint32_t cmd = 0;
    std::uint32_t datalen = 0;
  };
  static std::optional<Header> DecodeHeader(const std::uint8_t* datas, std::size_t size);
  // The body of the complete frame at the start of `datas`; nullopt while the frame is incomplete.
  static std::optional<Bytes> Decode(const std::uint8_t* datas, std::size_t size, std::uint32_t& cmd,
                                     std::uint32_t& datalen);
};

// Byte order helpers; the device order is little-endian.
class EndiannessConverter {
 public:
  static Bytes ConvertToLittleEndian(const Bytes& byteArray) { return byteArray; }
  static Bytes ConvertToBigEndian(const Bytes& byteArray) { return Bytes(byteArray.rbegin(), byteArray.rend()); }
};

}  // namespace Loom
