#pragma once
// The package manifest "<package>_<version>.json": the package's version and every bundle file
// with its size, CRC32 and the asset paths it holds. "<package>.version" holds the version.
//
//   { "PackageName": "DefaultPackage", "PackageVersion": "1",
//     "Bundles": [ { "FileName": "root_1a2b3c4d.bundle", "FileSize": 1234, "FileCRC32": "439041101",
//                    "Assets": [ "Assets/Marigold/Bundles/Root/Root.prefab" ] } ] }
//
// A CRC32 is zlib's crc32 of the bundle file as stored (scrambled), written as decimal text with
// no leading zeros; the same text is used by the built-in file manifest.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine::Assets {

std::uint32_t Crc32(std::string_view bytes);
// CRC32 of a whole file, read in chunks; nullopt when it cannot be read.
std::optional<std::uint32_t> FileCrc32(const std::filesystem::path& path);
std::string FormatCrc(std::uint32_t crc);

std::string VersionFileName(std::string_view packageName);
std::string ManifestFileName(std::string_view packageName, std::string_view version);

struct BundleInfo {
  std::string fileName;
  std::uint64_t fileSize = 0;
  std::string fileCRC;
  std::vector<std::string> assets;
};

class PackageManifest {
 public:
  PackageManifest() = default;
  PackageManifest(std::string packageName, std::string packageVersion, std::vector<BundleInfo> bundles);

  const std::string& PackageName() const { return _packageName; }
  const std::string& PackageVersion() const { return _packageVersion; }
  const std::vector<BundleInfo>& Bundles() const { return _bundles; }
  // The bundle that holds the asset, or null.
  const BundleInfo* FindBundleOfAsset(std::string_view assetPath) const;
  const BundleInfo* FindBundle(std::string_view fileName) const;

  std::string ToJson() const;
  // Checks every name against the safe-name rule (package, version and file names), the CRC texts
  // and that no file or asset is listed twice; `error` says what is wrong.
  static std::optional<PackageManifest> Parse(std::string_view text, std::string& error);

 private:
  std::string _packageName;
  std::string _packageVersion;
  std::vector<BundleInfo> _bundles;
  std::unordered_map<std::string, std::size_t> _bundleOfAsset;
  std::unordered_map<std::string, std::size_t> _bundleByName;
};

// The version text of a ".version" file (surrounding white space dropped); nullopt when it is
// not a safe name.
std::optional<std::string> ParseVersionText(std::string_view text);

// An outside text made fit for a log line: printable ASCII only, cut short.
std::string Printable(std::string_view text);

}  // namespace Engine::Assets
