#pragma once
// The hooks a game plugs into its packages: bundle decryption, the built-in file query and the
// content-host addresses, plus the build-side encryption used by the packing tool.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Assets {

// Turns the bytes of a bundle file as stored into the bytes of the bundle archive.
class IDecryptionServices {
 public:
  virtual ~IDecryptionServices() = default;
  virtual std::string Decrypt(std::string bytes) = 0;
};

// Whether the application ships the file with this CRC in its built-in folder.
class IBuildinQueryServices {
 public:
  virtual ~IBuildinQueryServices() = default;
  virtual bool Query(const std::string& packageName, const std::string& fileName, const std::string& fileCRC) = 0;
};

// The main and the fallback address of a package file on the content host.
class IRemoteServices {
 public:
  virtual ~IRemoteServices() = default;
  virtual std::string GetRemoteMainURL(const std::string& fileName) = 0;
  virtual std::string GetRemoteFallbackURL(const std::string& fileName) = 0;
};

// Build side: scrambles one bundle file written by the packing tool.
struct EncryptFileInfo {
  std::string bundleName;
  std::filesystem::path filePath;  // the plain bundle archive
};

struct EncryptResult {
  bool encrypted = false;
  std::optional<std::string> encryptedData;  // nullopt when the file could not be read
};

class IEncryptionServices {
 public:
  virtual ~IEncryptionServices() = default;
  virtual EncryptResult Encrypt(const EncryptFileInfo& fileInfo) = 0;
};

}  // namespace Engine::Assets
