/*
 * Reads, writes, creates, deletes and copies whole files. Most functions report failure by a log
 * line and their return value; WriteBytesByFileAsync instead throws into its task. Text reads pass
 * through Decode and come back without a byte order mark, while byte reads return the content as
 * stored. Writes go through WriteAtomic.
 */
#include "framework/core/UtilityFiles.h"

#include "platform/core/Utf8.h"

#include <stdexcept>
#include <system_error>

#include "framework/core/LogKit.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace Loom::Utility::Files {
namespace {

namespace fs = std::filesystem;

// Takes the bytes after the byte order mark, two per unit; an odd last byte is dropped. A
// surrogate pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An
// unpaired surrogate goes to AppendUtf8 as it is.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  auto unit = [&](std::size_t i) -> char32_t {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    // i + 3 is the last byte of the second unit, so the bound must hold before unit(i + 2) reads
    // it.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    Engine::AppendUtf8(out, c);
  }
  return out;
}

// The byte order mark picks the encoding and is removed. Without one the bytes are returned
// unchanged; input shorter than a mark just fails to match.
std::string Decode(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(bytes.substr(2), true);
  return std::string(bytes);
}

// The error_code overload makes a failed lookup answer false instead of throwing.
bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The view borrows the vector's memory, so bytes must outlive it.
std::string_view AsText(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

}  // namespace

bool CreateFileIfNotExist(const fs::path& path) {
  // An existing file keeps its content.
  if (IsFile(path)) return true;
  if (Engine::Files::WriteAtomic(path, "")) return true;
  Engine::LogError("File Create Fail! \ncannot create " + path.string());
  return false;
}

bool DeleteFile(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link is removed and its target stays, even when
  // the target is missing. Directories and absent paths are left alone and count as success.
  auto status = fs::symlink_status(path, ec);
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) return true;
  // remove returns false without an error when the file vanished after the check; that also counts
  // as deleted.
  if (fs::remove(path, ec) || !ec) return true;
  Engine::LogError("File Delete Fail! \n" + ec.message());
  return false;
}

std::string ReadStringByFile(const fs::path& path) {
  // Both failures return "", the same as an empty file; only the log tells them apart.
  if (!IsFile(path)) {
    LogKit::I("path dont exists ! : " + path.string());
    return "";
  }
  auto text = Engine::Files::ReadAll(path);
  if (!text) {
    LogKit::E("Load text fail ! message:cannot read " + path.string());
    return "";
  }
  return Decode(*text);
}

std::optional<Bytes> ReadBytesByFile(const fs::path& path) {
  if (!IsFile(path)) {
    LogKit::I("path dont exists ! : " + path.string());
    return std::nullopt;
  }
  auto text = Engine::Files::ReadAll(path);
  if (!text) {
    LogKit::E("cannot read " + path.string());
    return std::nullopt;
  }
  return Bytes(text->begin(), text->end());
}

bool WriteStringByFile(const fs::path& path, std::string_view content) {
  if (Engine::Files::WriteAtomic(path, content)) return true;
  Engine::LogError("File Write Fail! \ncannot write " + path.string());
  return false;
}

bool WriteBytesByFile(const fs::path& path, const Bytes& dataByte) { return WriteStringByFile(path, AsText(dataByte)); }

// Path and data are taken by value so that the coroutine owns them, even if it runs after the
// caller's own objects are gone.
Engine::Task<void> WriteBytesByFileAsync(fs::path filePath, Bytes data) {
  std::error_code ec;
  auto folder = filePath.parent_path();
  // A bare file name has no parent folder to check.
  if (!folder.empty() && !fs::is_directory(folder, ec))
    throw std::runtime_error("Could not find a part of the path " + filePath.string());
  if (!Engine::Files::WriteAtomic(filePath, AsText(data)))
    throw std::runtime_error("cannot write " + filePath.string());
  co_return;
}

bool CopyStreamingAssetsFile(std::string_view form, const fs::path& dest) {
  const auto source = Engine::Paths::BuiltinPath() / fs::path(form);
  // The source is read whole before the destination is touched, so a failed read leaves dest as it
  // was.
  auto bytes = Engine::Files::ReadAll(source);
  if (!bytes) {
    Engine::LogError("cannot read the built-in file " + source.string());
    return false;
  }
  if (Engine::Files::WriteAtomic(dest, *bytes)) return true;
  Engine::LogError("File Write Fail! \ncannot write " + dest.string());
  return false;
}

}  // namespace Loom::Utility::Files
