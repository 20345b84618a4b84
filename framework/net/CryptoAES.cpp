/*
 * Encrypts text to AES-128-CBC cipher text in Base64 and back through OpenSSL's EVP calls. Encrypt
 * runs Transform and then ToBase64; Decrypt goes the other way and checks for whole blocks before
 * the cipher sees the bytes. Transform serves both directions and asks for the key settings on
 * each call, and no cipher state is kept between calls.
 */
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
// OpenSSL's block coder counts in int.
constexpr std::size_t kMaxBase64Input = 1u << 30;

// Frees the context on every way out of Transform, the throws included.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

const unsigned char* Bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string Transform(std::string_view input, bool encrypt) {
  const std::string& key = Define::Crypto::aesKey();
  const std::string& iv = Define::Crypto::aesIv();
  // OpenSSL gets bare pointers and reads 16 bytes from each, so a shorter setting would be read
  // past its end.
  if (key.size() != kBlock || iv.size() != kBlock)
    throw std::runtime_error("CryptoAES: the key settings are not 16 bytes");
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  if (!context) throw std::runtime_error("CryptoAES: no cipher context");
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1)
    throw std::runtime_error("CryptoAES: cipher set-up failed");
  // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes encrypt to 16, and 16 bytes
  // to 32.
  std::string output(input.size() + kBlock, '\0');
  int written = 0;
  int finished = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  // The final call writes behind what the update wrote, and on decryption it is also the step that
  // checks the padding.
  if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out + written, &finished) != 1)
    throw std::runtime_error(encrypt ? "CryptoAES: encryption failed" : "CryptoAES: bad cipher text or padding");
  output.resize(static_cast<std::size_t>(written + finished));
  return output;
}

}  // namespace

std::string CryptoAES::ToBase64(std::string_view bytes) {
  if (bytes.size() > kMaxBase64Input) throw std::runtime_error("Base64: the input is too long");
  // Each started group of 3 bytes takes 4 characters: 5 bytes give (5 + 2) / 3 * 4 = 8, plus 1 for
  // the NUL.
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');  // EVP_EncodeBlock ends the text with a NUL
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string CryptoAES::FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) throw std::runtime_error("Base64: length is not a multiple of 4");
  if (text.size() > kMaxBase64Input) throw std::runtime_error("Base64: the input is too long");
  // EVP_DecodeBlock reads "=" anywhere as a zero sextet and trims white space at both ends, so
  // this side keeps decoding strict: the alphabet only, with "=" or "==" as the very end.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  // "QQ==" has padding 2 and its first foreign character at 2, not below 4 - 2, so it passes.
  // "Q=Q=" has padding 1 and finds "=" at 1, below 3, so it throws. When every character is in the
  // alphabet the search gives npos, which is never below the limit.
  if (text.find_first_not_of(kAlphabet) < text.size() - padding) throw std::runtime_error("Base64: invalid character");
  std::string out(text.size() / 4 * 3, '\0');
  const int written =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
  if (written < 0) throw std::runtime_error("Base64: invalid character");
  out.resize(static_cast<std::size_t>(written) - padding);  // OpenSSL counts the padding as zero bytes
  return out;
}

std::string CryptoAES::Encrypt(std::string_view plainText) { return ToBase64(Transform(plainText, true)); }

std::string CryptoAES::Decrypt(std::string_view cipherText) {
  const std::string cipher = FromBase64(cipherText);
  // Even an empty plain text encrypts to one full padding block, so zero bytes cannot be a valid
  // cipher text.
  if (cipher.empty() || cipher.size() % kBlock != 0)
    throw std::runtime_error("CryptoAES: the cipher text is not a whole number of blocks");
  std::string plain = Transform(cipher, false);
  if (plain.starts_with("\xEF\xBB\xBF")) plain.erase(0, 3);
  return plain;
}

}  // namespace Loom
