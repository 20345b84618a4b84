#pragma once
// The game's folders (persistent data, temporary, built-in read-only) and safe file helpers.
// Set the folders at start-up or in tests, before other threads use them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Paths {

// Where the player's data lives: $XDG_DATA_HOME/marigold or ~/.local/share/marigold,
// created on first use. SetPersistentDataPath({}) goes back to that default.
const std::filesystem::path& PersistentDataPath();
void SetPersistentDataPath(const std::filesystem::path& path);

// A private scratch folder under the system's temporary folder, one per persistent data folder.
std::filesystem::path TemporaryPath();

// The read-only folder shipped with the game: $MARIGOLD_BUILTIN_DIR, else "builtin" next to the
// running executable. SetBuiltinPath({}) goes back to that default.
const std::filesystem::path& BuiltinPath();
void SetBuiltinPath(const std::filesystem::path& path);

// Takes the persistent data folder for this process: an advisory lock on "<data>/.lock", held until
// the process ends, so that a second instance cannot overwrite the first one's progress; then removes
// the temporary files of writers that died (Files::RemoveStaleTemporaryFiles). False, with the reason
// in `error` and nothing changed, when another process holds the folder or the lock cannot be taken.
bool ClaimPersistentDataPath(std::string& error);

// The text of <builtin>/Resources/<name>.json; nullopt when it is missing or the name is unsafe.
std::optional<std::string> LoadBuiltinResource(std::string_view name);

}  // namespace Engine::Paths

// File helpers that never throw: failures are answered with false, nullopt or an empty list.
namespace Engine::Files {

std::optional<std::string> ReadAll(const std::filesystem::path& path);
// Replaces the file whole or not at all: writes a temporary file in the same folder, syncs it and
// renames it over the target. Creates missing parent folders. On failure the old file is untouched.
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
// Deletes, anywhere under the folder, the temporary files that WriteAtomic leaves when its process is
// killed mid-write ("<file>.tmp-<pid>-<n>"), except those of a process that is still alive.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);
bool Exists(const std::filesystem::path& path);
bool CreateDirectories(const std::filesystem::path& path);
// True when nothing is left at the path afterwards (also when there was nothing).
bool DeleteRecursive(const std::filesystem::path& path);
// The entries of a folder, sorted; symbolic links to folders are not followed.
std::vector<std::filesystem::path> Enumerate(const std::filesystem::path& dir, bool recursive, bool filesOnly = true);

// Moves an unreadable file out of the way, so that it can still be looked at and the next save does
// not overwrite it: renamed to "<file>.corrupt-<unix seconds>" (with "-<n>" when that name is taken).
// Of the copies of that file only the `keep` newest stay. The new name, or nullopt when it could not
// be moved.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file,
                                              std::size_t keep = static_cast<std::size_t>(-1));

// A name fit to be one path segment taken from outside data: 1 to 64 characters of
// [A-Za-z0-9._-], never "." or "..", and no "..".
bool IsSafeName(std::string_view name);
// root / name, or nullopt (with an error log) when the name is unsafe.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& root, std::string_view name);
// root / "a/b/c.json" where every '/'-separated segment must be a safe name.
std::optional<std::filesystem::path> SafeJoinRelative(const std::filesystem::path& root, std::string_view relative);

}  // namespace Engine::Files
