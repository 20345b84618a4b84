/*
 * Supplies stateless helpers for the platform word, query escaping and byte vectors.
 */
#include "framework/core/Utility.h"

#include "platform/core/Device.h"

namespace Loom::Utility {

const char* Path::Platform() { return Engine::Device::PlatformName; }

std::string Url::Escape(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // Reading bytes as unsigned keeps those above 0x7F positive, so c >> 4 stays within kHex.
  // Multi-byte characters are escaped byte by byte: a space becomes %20, and the UTF-8 bytes C3 A9
  // become %C3%A9.
  for (unsigned char c : value) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::vector<std::uint8_t> Encrypt::ConcatenateBytes(const std::vector<std::uint8_t>& a,
                                                    const std::vector<std::uint8_t>& b) {
  std::vector<std::uint8_t> out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Applying the same key twice restores the data. The result refers to the argument and is not a
// copy.
std::vector<std::uint8_t>& Encrypt::XOR(std::vector<std::uint8_t>& data, std::uint8_t key) {
  for (auto& byte : data) byte ^= key;
  return data;
}

}  // namespace Loom::Utility
