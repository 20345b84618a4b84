/*
 * XORs bundle bytes with a head key and a tail key, for both the decryption and the encryption
 * hook. Both sides go through ApplyHTXOR, so they split the data at the same place and one undoes
 * the other. Files are read whole into memory and changed there, not on disk. ReadWhole throws
 * when a file cannot be read; LoadAssetBundle lets that pass, while DecryptStream and the
 * path-based Encrypt turn it into nullopt.
 */
#include "framework/res/HTXOR.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Paths.h"

namespace Loom {
namespace {

using Block = unsigned char __attribute__((vector_size(16)));

// Works through 64 bytes at a time as four vectors, then finishes byte by byte. For 150 bytes the
// first loop covers 0 to 127 and the last one the remaining 22; below 64 bytes only the last loop
// runs.
void XorRange(unsigned char* data, std::size_t size, unsigned char key) {
  Block k;
  for (int i = 0; i < 16; ++i) k[i] = key;
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    Block a, b, c, d;
    // memcpy is used because data may start at any address: the tail range begins at n/3, which
    // need not be a multiple of 16.
    std::memcpy(&a, data + i, 16);
    std::memcpy(&b, data + i + 16, 16);
    std::memcpy(&c, data + i + 32, 16);
    std::memcpy(&d, data + i + 48, 16);
    a ^= k;
    b ^= k;
    c ^= k;
    d ^= k;
    std::memcpy(data + i, &a, 16);
    std::memcpy(data + i + 16, &b, 16);
    std::memcpy(data + i + 32, &c, 16);
    std::memcpy(data + i + 48, &d, 16);
  }
  for (; i < size; ++i) data[i] ^= key;
}

// The scheme itself: bytes [0, n/3) take the head key, the rest the tail key.
void ApplyHTXOR(std::string& bytes, std::uint8_t hKey, std::uint8_t tKey) {
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  // Integer division: 100 bytes split into 33 and 67, and with 1 or 2 bytes the head is empty. The
  // split depends on the length alone, so bytes must not be added or cut between scrambling and
  // unscrambling.
  const std::size_t head = bytes.size() / 3;
  XorRange(data, head, hKey);
  XorRange(data + head, bytes.size() - head, tKey);
}

std::string ReadWhole(const std::filesystem::path& path) {
  auto bytes = Engine::Files::ReadAll(path);
  if (!bytes) throw std::runtime_error("cannot read " + path.string());
  return std::move(*bytes);
}

}  // namespace

HTXORKeys HTXORKeys::FromSettings() { return {Define::Crypto::HKEY(), Define::Crypto::TKEY()}; }

// ---- DecryptoHTXOR ---------------------------------------------------------------------------

DecryptoHTXOR::DecryptoHTXOR() : _keys(HTXORKeys::FromSettings()) {}

std::string& DecryptoHTXOR::XORBytes(std::string& bytes, std::uint8_t hKey, std::uint8_t tKey) {
  const auto start = std::chrono::steady_clock::now();
  ApplyHTXOR(bytes, hKey, tKey);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // Tests the level first so that the message is not built when debug logging is off.
  if (Engine::GetLogLevel() <= Engine::LogLevel::Debug)
    Engine::LogDebug("解密耗时 = " + Engine::FormatInt(elapsed) + " ms");
  return bytes;
}

std::string DecryptoHTXOR::Decrypt(std::string bytes) {
  XORBytes(bytes, _keys.head, _keys.tail);
  return bytes;
}

std::string DecryptoHTXOR::LoadAssetBundle(const std::filesystem::path& path) const {
  auto bytes = ReadWhole(path);
  XORBytes(bytes, _keys.head, _keys.tail);
  return bytes;
}

std::optional<std::string> DecryptoHTXOR::DecryptStream(const std::filesystem::path& path) {
  try {
    // Builds a new object on each call, so the keys are read from the settings each time.
    return DecryptoHTXOR().LoadAssetBundle(path);
  } catch (const std::exception& e) {
    LogKit::E("DecryptStream " + path.string() + " failed, " + e.what());
    return std::nullopt;
  }
}

// ---- EncryptoHTXOR ---------------------------------------------------------------------------

EncryptoHTXOR::EncryptoHTXOR() : _keys(HTXORKeys::FromSettings()) {}

// The same transformation as DecryptoHTXOR::XORBytes, without the timing and its log.
std::string& EncryptoHTXOR::XORBytes(std::string& bytes, std::uint8_t hKey, std::uint8_t tKey) {
  ApplyHTXOR(bytes, hKey, tKey);
  return bytes;
}

std::optional<std::string> EncryptoHTXOR::Encrypt(const std::filesystem::path& path, std::uint8_t hKey,
                                                  std::uint8_t tKey) {
  try {
    auto bytes = ReadWhole(path);
    XORBytes(bytes, hKey, tKey);
    return bytes;
  } catch (const std::exception&) {
    Engine::LogDebug("Encrypt " + path.string() + " failed");
    return std::nullopt;
  }
}

Engine::Assets::EncryptResult EncryptoHTXOR::Encrypt(const Engine::Assets::EncryptFileInfo& fileInfo) {
  return {true, Encrypt(fileInfo.filePath, _keys.head, _keys.tail)};
}

}  // namespace Loom
