#pragma once
// The gateway envelope's cipher: AES-128-CBC with PKCS7 padding between UTF-8 text and standard
// Base64 text ("=" padded, no line breaks). Key and IV are the settings held by
// Loom::Define::Crypto (16 ASCII characters each, shared with the gateway); the IV is the same
// for every message. Neither ever appears in a log line or an error text.
#include <string>
#include <string_view>

namespace Loom {

class CryptoAES {
 public:
  // Base64 of the cipher text of the text's UTF-8 bytes.
  static std::string Encrypt(std::string_view plainText);
  // The plain text; a leading byte-order mark is dropped. Invalid Base64, a length that is not a
  // whole number of blocks, bad padding or a key setting of the wrong size throw
  // std::runtime_error.
  static std::string Decrypt(std::string_view cipherText);

  // Standard Base64 with "=" padding; decoding is strict (no spaces, no line breaks, padding only
  // at the end) and throws std::runtime_error on anything else.
  static std::string ToBase64(std::string_view bytes);
  static std::string FromBase64(std::string_view text);
};

}  // namespace Loom
