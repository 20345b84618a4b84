#pragma once
// The receive accumulator of a socket connection: appends the bytes of every read, cuts complete
// frames off the front (NetCoder) and keeps the rest for the next read. It compacts in place
// before it grows. One I/O thread at a time uses it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/net/NetCoder.h"

namespace Loom {

class NetBuffer {
 public:
  using FrameCallback = std::function<void(std::int32_t cmd, const Bytes& body)>;
  static constexpr std::size_t kInitialSize = 50;

  // Appends the first `len` bytes of `buffer`.
  void AddBuffer(const Bytes& buffer, std::size_t len);
  // Hands every complete frame to the callback, in order. False when the next frame announces a
  // body longer than NetCoder::MAX_BODY_LEN: the stream cannot be trusted any more, nothing
  // further is cut and the caller drops the connection.
  bool TryToDecode(const FrameCallback& onReceive);
  // Forgets every unread byte.
  void Clear();

  std::size_t Unread() const { return _endIndex - _readIndex; }
  std::size_t Capacity() const { return _buffer.size(); }

 private:
  Bytes _buffer = Bytes(kInitialSize);
  std::size_t _readIndex = 0;
  std::size_t _endIndex = 0;
};

// "[n bytes]": what the log shows of a payload, whose bytes may hold a token.
std::string PayloadForLog(std::size_t length);

}  // namespace Loom
