/*
 * Turns manifest JSON into a checked list of bundles and back, and computes the CRC32 text that
 * ties a bundle file to its entry. Parse stops at the first fault, so a manifest it returns has
 * unique file names and asset paths. The constructor indexes the bundle list for the two Find
 * methods. FormatCrc fixes one spelling per CRC, which lets callers compare CRCs as strings.
 */
#include "platform/assets/Manifest.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "platform/core/Json.h"
#include "platform/core/Paths.h"

namespace Engine::Assets {

std::uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (!bytes.empty()) {
    // zlib takes the length as a uInt, usually 32 bits, so a larger size_t would be cut off;
    // pieces of at most 1 GiB avoid that. Feeding each result into the next call gives the same
    // CRC as a single pass.
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), chunk);
    bytes.remove_prefix(chunk);
  }
  return static_cast<std::uint32_t>(crc);
}

std::optional<std::uint32_t> FileCrc32(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually comes up short and sets the fail state, yet its bytes count: a
    // 70000-byte file gives 65536 and then 4464.
    const auto count = in.gcount();
    if (count > 0) crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(count));
  }
  if (in.bad()) return std::nullopt;
  return static_cast<std::uint32_t>(crc);
}

std::string FormatCrc(std::uint32_t crc) {
  char text[16];
  // The largest value, 4294967295, has 10 digits, so the buffer suffices and ec needs no check.
  auto [end, ec] = std::to_chars(text, text + sizeof text, crc);
  return std::string(text, end);
}

std::string VersionFileName(std::string_view packageName) { return std::string(packageName) + ".version"; }

std::string ManifestFileName(std::string_view packageName, std::string_view version) {
  return std::string(packageName) + "_" + std::string(version) + ".json";
}

std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 80));
  // Bytes from 0x80 up become '?' whether char is signed (negative, so below 0x20) or unsigned
  // (above 0x7e).
  for (char& c : out)
    if (c < 0x20 || c > 0x7e) c = '?';
  return out;
}

PackageManifest::PackageManifest(std::string packageName, std::string packageVersion, std::vector<BundleInfo> bundles)
    : _packageName(std::move(packageName)), _packageVersion(std::move(packageVersion)), _bundles(std::move(bundles)) {
  // The tables hold positions, not pointers, so they stay right when the manifest is copied or
  // moved. If a name repeats, emplace keeps the first entry.
  for (std::size_t i = 0; i < _bundles.size(); ++i) {
    _bundleByName.emplace(_bundles[i].fileName, i);
    for (const auto& asset : _bundles[i].assets) _bundleOfAsset.emplace(asset, i);
  }
}

const BundleInfo* PackageManifest::FindBundleOfAsset(std::string_view assetPath) const {
  auto it = _bundleOfAsset.find(std::string(assetPath));
  return it == _bundleOfAsset.end() ? nullptr : &_bundles[it->second];
}

const BundleInfo* PackageManifest::FindBundle(std::string_view fileName) const {
  auto it = _bundleByName.find(std::string(fileName));
  return it == _bundleByName.end() ? nullptr : &_bundles[it->second];
}

std::string PackageManifest::ToJson() const {
  nlohmann::json bundles = nlohmann::json::array();
  for (const auto& bundle : _bundles) {
    bundles.push_back({{"FileName", bundle.fileName},
                       {"FileSize", bundle.fileSize},
                       {"FileCRC32", bundle.fileCRC},
                       {"Assets", bundle.assets}});
  }
  nlohmann::json root = {{"PackageName", _packageName}, {"PackageVersion", _packageVersion}, {"Bundles", bundles}};
  return root.dump(2) + "\n";
}

namespace {

// Converts the text to a number and back and wants the same text again: "007" comes back as "7"
// and is refused. "4294967296" overflows, and empty text or trailing characters fail too.
bool IsCanonicalCrc(const std::string& text) {
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && FormatCrc(value) == text;
}

std::optional<std::string> StringField(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<PackageManifest> PackageManifest::Parse(std::string_view text, std::string& error) {
  auto root = Engine::ParseJson(text);
  if (!root.is_object()) {
    error = "the manifest is not a JSON object";
    return std::nullopt;
  }
  auto name = StringField(root, "PackageName");
  auto version = StringField(root, "PackageVersion");
  if (!name || !Files::IsSafeName(*name)) {
    error = "the manifest names an unsafe package \"" + Printable(name.value_or("")) + "\"";
    return std::nullopt;
  }
  if (!version || !Files::IsSafeName(*version)) {
    error = "the manifest names an unsafe version \"" + Printable(version.value_or("")) + "\"";
    return std::nullopt;
  }
  auto list = root.find("Bundles");
  if (list == root.end() || !list->is_array()) {
    error = "the manifest has no bundle list";
    return std::nullopt;
  }
  std::vector<BundleInfo> bundles;
  std::unordered_map<std::string, int> seenFiles, seenAssets;
  for (const auto& entry : *list) {
    if (!entry.is_object()) {
      error = "the manifest holds a bundle that is not an object";
      return std::nullopt;
    }
    BundleInfo bundle;
    auto fileName = StringField(entry, "FileName");
    auto crc = StringField(entry, "FileCRC32");
    auto size = entry.find("FileSize");
    auto assets = entry.find("Assets");
    if (!fileName || !Files::IsSafeName(*fileName)) {
      error = "the manifest names an unsafe bundle file \"" + Printable(fileName.value_or("")) + "\"";
      return std::nullopt;
    }
    // is_number_unsigned turns down negative and fractional sizes, so the later get cannot wrap or
    // round. The file name is checked before this because the messages from here on quote it
    // unfiltered.
    if (!crc || !IsCanonicalCrc(*crc) || size == entry.end() || !size->is_number_unsigned() || assets == entry.end() ||
        !assets->is_array()) {
      error = "the manifest's bundle " + *fileName + " has no valid size, CRC32 or asset list";
      return std::nullopt;
    }
    if (seenFiles[*fileName]++ > 0) {
      error = "the manifest lists the bundle " + *fileName + " twice";
      return std::nullopt;
    }
    bundle.fileName = *fileName;
    bundle.fileCRC = *crc;
    bundle.fileSize = size->get<std::uint64_t>();
    for (const auto& asset : *assets) {
      // seenAssets spans the whole manifest, so a path belongs to one bundle at most. The type
      // test comes first because get<std::string> throws on a non-string.
      if (!asset.is_string() || seenAssets[asset.get<std::string>()]++ > 0) {
        error = "the manifest's bundle " + *fileName + " holds an invalid or repeated asset path";
        return std::nullopt;
      }
      bundle.assets.push_back(asset.get<std::string>());
    }
    bundles.push_back(std::move(bundle));
  }
  return PackageManifest(std::move(*name), std::move(*version), std::move(bundles));
}

// "1.0\r\n" gives "1.0"; white space inside the text is left for IsSafeName to judge.
std::optional<std::string> ParseVersionText(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!Files::IsSafeName(text)) return std::nullopt;
  return std::string(text);
}

}  // namespace Engine::Assets
