/*
 * Packs files into one byte string and opens such a string for lookup by asset path. Write lays
 * down header, entry table and data in a single pass. Parse walks the same layout through a
 * bounds-checked Reader, then keeps the whole string plus a map from path to byte range, so Find
 * cuts a view out of it without copying.
 */
#include "platform/assets/Archive.h"

#include <algorithm>

#include "platform/assets/Manifest.h"

namespace Engine::Assets {
namespace {

constexpr char kMagic[4] = {'M', 'G', 'B', 'A'};
constexpr std::size_t kHeaderSize = 12;

// Low byte first: 258 in two bytes goes out as 02 01.
void PutLE(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Reads little-endian numbers with bounds checks.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : _bytes(bytes) {}
  bool Read(int size, std::uint64_t& value) {
    // _pos never passes the end, so this subtraction cannot wrap, whereas adding a huge size to
    // _pos could.
    if (_bytes.size() - _pos < static_cast<std::size_t>(size)) return false;
    value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint64_t(static_cast<unsigned char>(_bytes[_pos + i])) << (8 * i);
    _pos += size;
    return true;
  }
  bool ReadText(std::size_t size, std::string& text) {
    if (_bytes.size() - _pos < size) return false;
    text.assign(_bytes.substr(_pos, size));
    _pos += size;
    return true;
  }
  std::size_t Position() const { return _pos; }
  std::size_t Remaining() const { return _bytes.size() - _pos; }

 private:
  std::string_view _bytes;
  std::size_t _pos = 0;
};

}  // namespace

std::string BundleArchive::Write(const std::vector<File>& files) {
  std::size_t tableSize = 0, dataSize = 0;
  for (const auto& file : files) {
    // Two bytes of path length and sixteen of offset and size: a 10-byte path takes 28 bytes.
    tableSize += 2 + file.assetPath.size() + 16;
    dataSize += file.bytes.size();
  }
  std::string out;
  out.reserve(kHeaderSize + tableSize + dataSize);
  out.append(kMagic, sizeof kMagic);
  PutLE(out, kVersion, 4);
  PutLE(out, files.size(), 4);
  // Running sum of the sizes so far: files of 5 and 3 bytes get offsets 0 and 5. The data loop
  // below must keep the same order.
  std::uint64_t offset = 0;
  for (const auto& file : files) {
    PutLE(out, file.assetPath.size(), 2);
    out += file.assetPath;
    PutLE(out, offset, 8);
    PutLE(out, file.bytes.size(), 8);
    offset += file.bytes.size();
  }
  for (const auto& file : files) out += file.bytes;
  return out;
}

std::optional<BundleArchive> BundleArchive::Parse(std::string bytes, std::string& error) {
  if (bytes.size() < kHeaderSize || !std::equal(kMagic, kMagic + 4, bytes.begin())) {
    error = "not a bundle archive";
    return std::nullopt;
  }
  Reader reader(bytes);
  std::uint64_t magic = 0, version = 0, count = 0;
  // The results can be ignored, as the size check above guarantees these twelve bytes.
  reader.Read(4, magic);
  reader.Read(4, version);
  reader.Read(4, count);
  if (version != kVersion) {
    error = "unsupported bundle archive version " + std::to_string(version);
    return std::nullopt;
  }
  // Every entry takes at least 18 bytes, which bounds the count before anything is allocated.
  if (count > reader.Remaining() / 18) {
    error = "the bundle archive's entry table is cut short";
    return std::nullopt;
  }
  struct Entry {
    std::string path;
    std::uint64_t offset, size;
  };
  std::vector<Entry> entries(count);
  for (auto& entry : entries) {
    std::uint64_t length = 0;
    if (!reader.Read(2, length) || !reader.ReadText(length, entry.path) || !reader.Read(8, entry.offset) ||
        !reader.Read(8, entry.size)) {
      error = "the bundle archive's entry table is cut short";
      return std::nullopt;
    }
  }
  // Known only once the last entry is read, which is why the ranges are checked in a second loop.
  const std::size_t dataStart = reader.Position();
  const std::uint64_t dataSize = bytes.size() - dataStart;
  BundleArchive archive;
  for (auto& entry : entries) {
    // Compared without adding offset and size, which could overflow. With 100 data bytes, an entry
    // of 40 may start at 60 at the latest.
    if (entry.size > dataSize || entry.offset > dataSize - entry.size) {
      error = "the bundle archive's entry " + Printable(entry.path) + " lies outside its data";
      return std::nullopt;
    }
    // The stored offset counts from the start of the archive, so Find needs no table size.
    if (!archive._entries.emplace(std::move(entry.path), std::pair{dataStart + entry.offset, entry.size}).second) {
      error = "the bundle archive holds an asset twice";
      return std::nullopt;
    }
  }
  // Moved last, since the reader views this string. The entries hold offsets rather than pointers,
  // so they stay valid through the move.
  archive._bytes = std::move(bytes);
  return archive;
}

std::optional<std::string_view> BundleArchive::Find(std::string_view assetPath) const {
  auto it = _entries.find(std::string(assetPath));
  if (it == _entries.end()) return std::nullopt;
  // The view points into this archive's own bytes and must not outlive them.
  return std::string_view(_bytes).substr(it->second.first, it->second.second);
}

std::vector<std::string> BundleArchive::AssetPaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, range] : _entries) paths.push_back(path);
  // The hash map has no fixed order; sorting makes the list repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace Engine::Assets
