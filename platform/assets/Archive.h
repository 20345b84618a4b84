#pragma once
// The bundle archive: the raw asset files of one bundle in one file.
//
//   "MGBA"  u32 version (1)  u32 entry count
//   entries: u16 path length, path bytes (UTF-8 asset path), u64 offset, u64 size
//   data: the files, offsets counted from the end of the entry table
//
// All numbers little-endian. The archive is stored scrambled (see the package's decryption hook).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine::Assets {

class BundleArchive {
 public:
  struct File {
    std::string assetPath;
    std::string bytes;
  };

  static constexpr std::uint32_t kVersion = 1;

  // Files keep the order given. Asset paths must be distinct and at most 65535 bytes long.
  static std::string Write(const std::vector<File>& files);
  // Checks the header and that every entry lies inside the data; `error` says what is wrong.
  static std::optional<BundleArchive> Parse(std::string bytes, std::string& error);

  std::optional<std::string_view> Find(std::string_view assetPath) const;
  std::vector<std::string> AssetPaths() const;
  std::size_t ByteSize() const { return _bytes.size(); }

 private:
  std::string _bytes;
  std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> _entries;  // offset, size in _bytes
};

}  // namespace Engine::Assets
