/*
 * Turns a byte stream that arrives in arbitrary pieces back into whole frames. AddBuffer writes at
 * _endIndex and TryToDecode consumes from _readIndex; the bytes between them are the unread ones,
 * with _readIndex <= _endIndex <= buffer size throughout.
 */
#include "framework/net/NetBuffer.h"

#include <algorithm>
#include <cstring>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "platform/core/Numbers.h"

namespace Loom {
namespace {

std::string Number(std::size_t value) { return Engine::FormatInt(static_cast<long long>(value)); }

}  // namespace

std::string PayloadForLog(std::size_t length) { return "[" + Number(length) + " bytes]"; }

void NetBuffer::AddBuffer(const Bytes& buffer, std::size_t len) {
  len = std::min(len, buffer.size());
  // With 40 unread bytes at the front of a 50-byte buffer and len 30, moving frees nothing, so the
  // buffer then grows to max(100, 70) = 100. Moving first means growth is sized by the unread
  // bytes alone.
  if (_buffer.size() - _endIndex < len) {
    const std::size_t unread = Unread();
    std::memmove(_buffer.data(), _buffer.data() + _readIndex, unread);
    _readIndex = 0;
    _endIndex = unread;
    LogKit::I(
        Format("AddBuffer 重置 _readIndex = {0} _endIndex = {1} len = {2}", {"0", Number(_endIndex), Number(len)}));
  }
  if (_buffer.size() - _endIndex < len) _buffer.resize(std::max(_buffer.size() * 2, _endIndex + len));
  std::memcpy(_buffer.data() + _endIndex, buffer.data(), len);
  _endIndex += len;
  LogKit::I(Format("AddBuffer _readIndex = {0} _endIndex = {1} buffer.Length = {2} len = {3}",
                   {Number(_readIndex), Number(_endIndex), Number(buffer.size()), Number(len)}));
}

bool NetBuffer::TryToDecode(const FrameCallback& onReceive) {
  while (Unread() >= NetCoder::HEAD_LEN) {
    const std::uint8_t* start = _buffer.data() + _readIndex;
    auto header = NetCoder::DecodeHeader(start, Unread());
    // This must come before Decode, which would treat an oversized frame as incomplete and wait
    // for its bytes. _readIndex stays put, so later calls fail too until Clear.
    if (header && header->datalen > NetCoder::MAX_BODY_LEN) {
      LogKit::E(Format("Client : frame body too long, cmd : {0} dataLen : {1}",
                       {Number(header->cmd), Number(header->datalen)}));
      return false;
    }
    std::uint32_t cmd = 0;
    std::uint32_t datalen = 0;
    auto body = NetCoder::Decode(start, Unread(), cmd, datalen);
    if (!body) break;
    // The frame is consumed before the callback runs; the body is a separate copy.
    _readIndex += NetCoder::HEAD_LEN + datalen;
    LogKit::I(Format("Client : receive message cmd : {0} dataLen : {1} body : {2}",
                     {Number(cmd), Number(datalen), PayloadForLog(datalen)}));
    if (onReceive) onReceive(static_cast<std::int32_t>(cmd), *body);
  }
  if (Unread() == 0) _readIndex = _endIndex = 0;
  return true;
}

void NetBuffer::Clear() { _readIndex = _endIndex = 0; }

}  // namespace Loom
