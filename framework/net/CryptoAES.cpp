#include "framework/net/CryptoAES.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

#include "framework/core/Define.h"

namespace Loom {
namespace {

constexpr std::size_t kBlock = 16;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string Transform(std::string_view input, bool encrypt) {
  const std::string& key = Define::Crypto::aesKey();
  const std::string& iv = Define::Crypto::aesIv();
  if (key.size() != kBlock || iv.size() != kBlock) throw std::runtime_error("CryptoAES: the key settings are not 16 bytes");
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  if (!context) throw std::runtime_error("CryptoAES: no cipher context");
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1)
    throw std::runtime_error("CryptoAES: cipher set-up failed");
  std::string output(input.size() + kBlock, '\0');
  int written = 0;
  int finished = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out + written, &finished) != 1)
    throw std::runtime_error(encrypt ? "CryptoAES: encryption failed" : "CryptoAES: bad cipher text or padding");
  output.resize(static_cast<std::size_t>(written + finished));
  return output;
}

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string CryptoAES::ToBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t chunk = 0;
    for (std::size_t k = 0; k < 3; ++k)
      chunk = (chunk << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kAlphabet[(chunk >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

std::string CryptoAES::FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) throw std::runtime_error("Base64: length is not a multiple of 4");
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    // Only the last group may end in "=" or "==".
    int padding = 0;
    if (i + 4 == text.size() && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
    std::uint32_t chunk = 0;
    for (int k = 0; k < 4; ++k) {
      const int value = k < 4 - padding ? Sextet(text[i + k]) : 0;
      if (value < 0) throw std::runtime_error("Base64: invalid character");
      chunk = (chunk << 6) | static_cast<std::uint32_t>(value);
    }
    for (int k = 0; k < 3 - padding; ++k) out += static_cast<char>((chunk >> (16 - 8 * k)) & 0xFF);
  }
  return out;
}

std::string CryptoAES::Encrypt(std::string_view plainText) { return ToBase64(Transform(plainText, true)); }

std::string CryptoAES::Decrypt(std::string_view cipherText) {
  const std::string cipher = FromBase64(cipherText);
  if (cipher.empty() || cipher.size() % kBlock != 0)
    throw std::runtime_error("CryptoAES: the cipher text is not a whole number of blocks");
  std::string plain = Transform(cipher, false);
  if (plain.starts_with("\xEF\xBB\xBF")) plain.erase(0, 3);
  return plain;
}

}  // namespace Loom
