/*
 * Wraps the engine's file calls and std::filesystem so that most failures end up as a log line and
 * a plain result. CreateDir can clear a folder through DeleteDir first, and CopyDir builds on
 * CreateDir and calls itself for subfolders. The asynchronous forms do their work synchronously
 * inside a coroutine.
 */
#include "game/data/FileUtil.h"

#include <stdexcept>
#include <system_error>

#include "framework/core/LogKit.h"
#include "platform/core/Paths.h"

namespace Marigold::FileUtil {

namespace fs = std::filesystem;

namespace {
void LogFailure(const std::string& what) { Loom::LogKit::E("FileUtil " + what); }

// Tests the last path element only, and CopyDir asks it about files alone, so a folder named
// ".cache" is still copied.
bool IsHiddenOrBackup(const fs::path& file) {
  const std::string name = file.filename().string();
  return !name.empty() && (name[0] == '.' || name[0] == '~');
}
}  // namespace

bool Exists(const fs::path& file) { return Engine::Files::Exists(file); }

void DeleteDir(const fs::path& folder) {
  std::error_code error;
  // The error_code overload does not throw; a missing path, a plain file or a failed query all
  // return quietly here.
  if (!fs::is_directory(folder, error)) return;
  if (!Engine::Files::DeleteRecursive(folder)) LogFailure("cannot delete " + folder.string());
}

void CreateDir(const fs::path& folder, bool clean) {
  if (clean) DeleteDir(folder);
  if (!Engine::Files::CreateDirectories(folder)) LogFailure("cannot create " + folder.string());
}

void CopyDir(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (!fs::is_directory(from, error)) return;
  CreateDir(to);
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(from, error)) {
    std::error_code kindError;
    if (entry.is_directory(kindError)) {
      folders.push_back(entry.path());
    } else if (!IsHiddenOrBackup(entry.path())) {
      // Each file has its own error code, so one failed copy is logged and the rest still go
      // ahead.
      std::error_code copyError;
      fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, copyError);
      if (copyError) LogFailure("cannot copy " + entry.path().string() + ": " + copyError.message());
    }
  }
  if (error) LogFailure("cannot list " + from.string() + ": " + error.message());
  // Subfolders wait until this folder's own files are done; each recursive call creates its target
  // folder, even for an empty source.
  for (const auto& folder : folders) CopyDir(folder, to / folder.filename());
}

std::optional<std::string> ReadFile(const fs::path& file) {
  // Absence is an ordinary answer and is not logged, unlike a file that exists but cannot be read.
  if (!Exists(file)) return std::nullopt;
  auto bytes = Engine::Files::ReadAll(file);
  if (!bytes) LogFailure("cannot read " + file.string());
  return bytes;
}

Engine::Task<std::optional<std::string>> ReadFileAsync(fs::path file) {
  if (!Exists(file)) co_return std::nullopt;
  auto bytes = Engine::Files::ReadAll(file);
  if (!bytes) throw std::runtime_error("FileUtil cannot read " + file.string());
  co_return bytes;
}

bool WriteFile(const fs::path& file, std::string_view bytes) {
  if (Engine::Files::WriteAtomic(file, bytes)) return true;
  LogFailure("cannot write " + file.string());
  return false;
}

// Path and bytes are taken by value so the coroutine owns them. A failed write yields false, not a
// faulted task as in ReadFileAsync.
Engine::Task<bool> WriteFileAsync(fs::path file, std::string bytes) { co_return WriteFile(file, bytes); }

}  // namespace Marigold::FileUtil
