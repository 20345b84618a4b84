#pragma once
// Whole-file reads and writes. Writes replace a file whole or not at all (temporary file, then
// rename) and say whether they succeeded.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Task.h"

namespace Loom::Utility::Files {

using Bytes = std::vector<std::uint8_t>;

// True when the file exists or was created empty (with its folders).
bool CreateFileIfNotExist(const std::filesystem::path& path);
// True when no file is left at the path (also when there was none).
bool DeleteFile(const std::filesystem::path& path);
// The text of the file as UTF-8 (a UTF-8 or UTF-16 byte-order mark is honoured); "" when missing.
std::string ReadStringByFile(const std::filesystem::path& path);
std::optional<Bytes> ReadBytesByFile(const std::filesystem::path& path);
// UTF-8 without a byte-order mark. Creates the missing folders.
bool WriteStringByFile(const std::filesystem::path& path, std::string_view content);
bool WriteBytesByFile(const std::filesystem::path& path, const Bytes& dataByte);
// Like WriteBytesByFile, but the folder must exist; a failure faults the task.
Engine::Task<void> WriteBytesByFileAsync(std::filesystem::path filePath, Bytes data);
// Copies <built-in folder>/<form> to dest (replacing it whole).
bool CopyStreamingAssetsFile(std::string_view form, const std::filesystem::path& dest);

}  // namespace Loom::Utility::Files
