#pragma once
// Head/tail XOR scrambling of bundle files. For a file of n bytes, the first n / 3 bytes are XORed
// with the head key and the rest with the tail key: the same length, no header, and applying it
// twice gives the plain bytes back. It hides the bundles from a casual look only; their integrity
// is checked against the manifest's CRC32.
//
// The two key bytes are the framework's crypto constants HKEY and TKEY (Define.h), read from the
// settings ("crypto.htxor_head_key", "crypto.htxor_tail_key"); the packing tool and the game use
// the same pair. They are never logged.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/assets/Services.h"

namespace Loom {

struct HTXORKeys {
  std::uint8_t head = 0;
  std::uint8_t tail = 0;

  // HKEY and TKEY (a missing or out-of-range setting counts as 0, with an error log).
  static HTXORKeys FromSettings();
};

// Runtime side: the package system's decryption hook.
class DecryptoHTXOR : public Engine::Assets::IDecryptionServices {
 public:
  DecryptoHTXOR();  // HKEY and TKEY
  explicit DecryptoHTXOR(HTXORKeys keys) : _keys(keys) {}

  // Unscrambles in place and returns the same string; writes the elapsed time to the engine's
  // debug log ("解密耗时 = {0} ms").
  static std::string& XORBytes(std::string& bytes, std::uint8_t hKey, std::uint8_t tKey);

  std::string Decrypt(std::string bytes) override;
  // The unscrambled bytes of a whole bundle file; throws std::runtime_error when it cannot be read.
  std::string LoadAssetBundle(const std::filesystem::path& path) const;
  // The same with HKEY and TKEY, never throwing: the error log (LogKit)
  // "DecryptStream {0} failed, {1}" and nullopt on failure.
  static std::optional<std::string> DecryptStream(const std::filesystem::path& path);
  static int GetManagedReadBufferSize() { return 1024; }

 private:
  HTXORKeys _keys;
};

// Build side: the packing tool's encryption hook.
class EncryptoHTXOR : public Engine::Assets::IEncryptionServices {
 public:
  EncryptoHTXOR();  // HKEY and TKEY
  explicit EncryptoHTXOR(HTXORKeys keys) : _keys(keys) {}

  // Always reports the result as encrypted; its data is null when the file cannot be read.
  Engine::Assets::EncryptResult Encrypt(const Engine::Assets::EncryptFileInfo& fileInfo) override;
  // The scrambled bytes of the file, or nullopt with the engine debug log "Encrypt <path> failed".
  static std::optional<std::string> Encrypt(const std::filesystem::path& path, std::uint8_t hKey, std::uint8_t tKey);
  static std::string& XORBytes(std::string& bytes, std::uint8_t hKey, std::uint8_t tKey);

 private:
  HTXORKeys _keys;
};

}  // namespace Loom
