#pragma once
// File and folder operations on full paths. Writes replace a file whole or not at all (temporary
// file, then rename) and report whether they succeeded; failures are also logged "FileUtil " + why.
// The asynchronous forms complete on the main thread before they return a task.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Task.h"

namespace Marigold::FileUtil {

bool Exists(const std::filesystem::path& file);
// Removes the folder with everything in it; nothing when it does not exist.
void DeleteDir(const std::filesystem::path& folder);
// With clean, first DeleteDir; then creates the folder and its missing parents.
void CreateDir(const std::filesystem::path& folder, bool clean = false);
// Copies every file of `from` whose name does not begin with "." or "~" into `to` (replacing files
// of the same name), then every subfolder the same way; nothing when `from` does not exist.
void CopyDir(const std::filesystem::path& from, const std::filesystem::path& to);

// All bytes of the file; nullopt when it does not exist or cannot be read (the latter is logged).
std::optional<std::string> ReadFile(const std::filesystem::path& file);
// Nullopt when the file does not exist; a read failure ends the task faulted (std::runtime_error).
Engine::Task<std::optional<std::string>> ReadFileAsync(std::filesystem::path file);

// Creates the parent folder, then replaces the file with the bytes (text is written as given,
// UTF-8). False, logged, when it failed; the old file is then untouched.
bool WriteFile(const std::filesystem::path& file, std::string_view bytes);
Engine::Task<bool> WriteFileAsync(std::filesystem::path file, std::string bytes);

}  // namespace Marigold::FileUtil
