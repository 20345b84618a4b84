/*
 * Percent-encodes text byte by byte, so a multi-byte UTF-8 character becomes several escapes.
 */
#include "game/data/StageExtension.h"

namespace Marigold {

std::string StageExtension::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  // Unsigned keeps bytes from 0x80 up non-negative, so both table indexes stay within 0 to 15:
  // 0xE9 gives 14 and 9, "%E9".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0x0F];
    }
  }
  return escaped;
}

}  // namespace Marigold
