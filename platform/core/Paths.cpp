/*
 * Works out the data, scratch and built-in folders and does the file work in them. The data and
 * built-in paths are filled in on first use or by their setters, under one mutex; the scratch
 * folder is derived from the data path at each call. Claiming the data folder takes a lock file
 * and then clears out temporary files whose writer has died, recognised by the process id that
 * atomic writes put in their names. Names given to the join functions or the resource loader pass
 * a character check before they become part of a path.
 */
#include "platform/core/Paths.h"

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Numbers.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

// Bytes of an outside name shown in a log line: printable ASCII only, cut short.
std::string Printable(std::string_view name) {
  // Anything outside the printable range becomes '?', so a line break in a name cannot start a log
  // line of its own.
  std::string out(name.substr(0, 80));
  for (char& c : out)
    if (c < 0x20 || c > 0x7e) c = '?';
  return out;
}

}  // namespace
}  // namespace Engine

namespace Engine::Paths {
namespace {

// An empty optional means "not asked for yet". The mutex is not recursive and stays held while
// PrepareFolder runs, so nothing called from there may ask for these paths again.
struct Folders {
  std::mutex mutex;
  std::optional<fs::path> persistent;
  std::optional<fs::path> builtin;
};

Folders& State() {
  static Folders folders;
  return folders;
}

// A relative value counts as unset, because its meaning would change with the working directory.
std::optional<fs::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0' || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

// Tries HOME, then the user's entry in the password database, and falls back on the temporary
// folder when neither gives a home.
fs::path HomeFolder() {
  if (auto home = AbsoluteEnv("HOME")) return *home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  std::error_code ec;
  return fs::temp_directory_path(ec);
}

fs::path DefaultPersistentPath() {
  if (auto dataHome = AbsoluteEnv("XDG_DATA_HOME")) return *dataHome / "marigold";
  return HomeFolder() / ".local" / "share" / "marigold";
}

fs::path DefaultBuiltinPath() {
  if (const char* dir = std::getenv("MARIGOLD_BUILTIN_DIR"); dir != nullptr && *dir != '\0') return dir;
  std::error_code ec;
  // The link names the running executable, so the folder beside it is found whatever the working
  // directory is.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec) / "builtin";
  return exe.parent_path() / "builtin";
}

// Creates the folder; one that we create is private to the user, like an app's data on a phone.
void PrepareFolder(const fs::path& folder) {
  std::error_code ec;
  // A folder that already exists keeps the permissions it has.
  if (fs::is_directory(folder, ec)) return;
  if (!Files::CreateDirectories(folder)) {
    LogWarning("cannot create the folder " + folder.string());
    return;
  }
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

std::string HashText(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  // The unsigned char keeps bytes above 0x7f from being sign-extended before they are mixed in.
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Digits are filled from the last to the first, so the text always has 16 of them: a hash of
  // 0x1f gives fourteen zeros and then "1f".
  for (int i = 15; i >= 0; --i, hash >>= 4) out[i] = kHex[hash & 0xF];
  return out;
}

// A scratch folder in a shared place must be a real folder of ours, not someone's link.
bool IsOwnPrivateFolder(const fs::path& folder) {
  struct stat info {};
  // lstat looks at the link itself where stat would follow it, so a link to a folder fails the
  // S_ISDIR test.
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

}  // namespace

const fs::path& PersistentDataPath() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.persistent) {
    state.persistent = DefaultPersistentPath();
    PrepareFolder(*state.persistent);
  }
  // The reference leads into the shared state, so a later SetPersistentDataPath changes what its
  // holder sees.
  return *state.persistent;
}

void SetPersistentDataPath(const fs::path& path) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::error_code ec;
  state.persistent = path.empty() ? DefaultPersistentPath() : fs::absolute(path, ec);
  if (ec) state.persistent = path;
  PrepareFolder(*state.persistent);
}

// The user id and the hash of the data path are both in the name, so two users, or two data
// folders of one user, do not share a scratch folder.
fs::path TemporaryPath() {
  const fs::path& data = PersistentDataPath();
  std::error_code ec;
  fs::path folder =
      fs::temp_directory_path(ec) / ("marigold-" + std::to_string(::getuid()) + "-" + HashText(data.string()));
  // create_directory returns true only for a folder it has just made; whatever stood there before
  // keeps its permissions and is judged by the next line.
  if (fs::create_directory(folder, ec)) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (IsOwnPrivateFolder(folder)) return folder;
  LogWarning("the temporary folder " + folder.string() + " is not ours; using one in the data folder");
  folder = data / "tmp";
  PrepareFolder(folder);
  return folder;
}

const fs::path& BuiltinPath() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.builtin) state.builtin = DefaultBuiltinPath();
  return *state.builtin;
}

void SetBuiltinPath(const fs::path& path) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.builtin = path.empty() ? DefaultBuiltinPath() : path;
}

std::optional<std::string> LoadBuiltinResource(std::string_view name) {
  if (!Files::IsSafeName(name)) {
    LogError("refused the built-in resource name \"" + Printable(name) + "\"");
    return std::nullopt;
  }
  return Files::ReadAll(BuiltinPath() / "Resources" / (std::string(name) + ".json"));
}

// The first success holds for the rest of the process: later calls return true at once, even if
// the data path has been changed since. On failure `error` holds a text for the user.
bool ClaimPersistentDataPath(std::string& error) {
  static int lockFd = -1;  // open, and so locked, until the process ends
  if (lockFd >= 0) return true;
  const fs::path& folder = PersistentDataPath();
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "cannot use the data folder " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  const fs::path file = folder / ".lock";
  // Never through a link: the lock file is ours, not whatever another user points it at.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // The lock belongs to the open descriptor, not to the file's existence, so the system drops it
  // when the process ends and a leftover .lock file blocks nobody. LOCK_NB makes a second instance
  // fail at once instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    error = held ? "the data folder " + PersistentDataPath().string() + " is in use by another instance of the game"
                 : "cannot lock the data folder " + PersistentDataPath().string() + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  lockFd = fd;
  // Runs only once the lock is held, so a start that is turned away deletes nothing.
  Files::RemoveStaleTemporaryFiles(PersistentDataPath());
  return true;
}

}  // namespace Engine::Paths

namespace Engine::Files {
namespace {

// write may take only part of the bytes, so the rest is offered again. An interrupted call is
// repeated; a result of 0 counts as failure, which keeps the loop from spinning.
bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens a new, uniquely named file next to the target; returns -1 when none can be made.
int CreateTempBeside(const fs::path& target, fs::path& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = target;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The writing process of a temporary file of CreateTempBeside ("<file>.tmp-<pid>-<n>"), else nullopt.
std::optional<pid_t> TemporaryFileOwner(std::string_view name) {
  auto mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  std::string_view rest = name.substr(mark + 5);
  auto dash = rest.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  auto pid = ParseInt(rest.substr(0, dash));
  auto n = ParseInt(rest.substr(dash + 1));
  // For kill, 0 and negative numbers mean process groups, so they must not pass as an owner.
  if (!pid || !n || *pid <= 0 || *pid > std::numeric_limits<pid_t>::max() || *n < 0) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

// Signal 0 sends nothing and only tests for the process. EPERM means that it exists but belongs to
// someone else.
bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Makes the rename itself durable; a failure here does not undo the write.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsInside(const fs::path& root, const fs::path& path) {
  fs::path base = root.lexically_normal();
  // "/data/" ends in an empty element, so its parent "/data" is the base to compare with; a bare
  // "/" has no relative part and stays as it is.
  if (!base.has_filename() && base.has_relative_path()) base = base.parent_path();
  // Compares the path texts only and follows no links. The result is empty when the two have no
  // common base, "." for the root itself, and starts with ".." when the path leads out.
  fs::path relative = path.lexically_normal().lexically_relative(base);
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The order of a set-aside copy of `file` ("<file>.corrupt-<seconds>[-<n>]"), nullopt for other names.
std::optional<std::pair<long long, long long>> SetAsideOrder(const fs::path& file, const fs::path& candidate) {
  const std::string prefix = file.filename().string() + ".corrupt-";
  const std::string name = candidate.filename().string();
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::string_view rest = std::string_view(name).substr(prefix.size());
  auto dash = rest.find('-');
  auto seconds = ParseInt(rest.substr(0, dash));
  auto n = dash == std::string_view::npos ? std::optional<long long>(0) : ParseInt(rest.substr(dash + 1));
  if (!seconds || !n) return std::nullopt;
  return std::pair(*seconds, *n);
}

using SetAsideCopy = std::pair<std::pair<long long, long long>, fs::path>;

// The set-aside copies of the file, oldest first.
std::vector<SetAsideCopy> SetAsideCopies(const fs::path& file) {
  std::vector<SetAsideCopy> copies;
  for (const auto& candidate : Enumerate(file.parent_path(), false))
    if (auto order = SetAsideOrder(file, candidate)) copies.emplace_back(*order, candidate);
  std::sort(copies.begin(), copies.end());
  return copies;
}

std::optional<fs::path> Refuse(std::string_view name) {
  LogError("refused the unsafe path \"" + Printable(name) + "\"");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadAll(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> data;
  // Asking the open descriptor rather than the path makes sure the check is about the very file
  // that is read. Folders and devices give nullopt, while an empty file gives an empty string.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    data.emplace();
    // The size is only a hint for the allocation; reading goes on to the end of the file, even if
    // it has grown.
    data->reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
      ssize_t count = ::read(fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      // A failed read drops what was gathered, so the caller never gets half a file.
      if (count < 0) data.reset();
      if (count <= 0) break;
      data->append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(fd);
  return data;
}

// The bytes go to a temporary file that is renamed over the target, so a reader finds the old
// content or the new, never a mixture. On failure the target is left as it was and the temporary
// file is removed.
bool WriteAtomic(const fs::path& path, std::string_view bytes) {
  if (!path.has_filename()) return false;
  const fs::path folder = path.parent_path();
  if (!folder.empty() && !CreateDirectories(folder)) return false;
  fs::path temp;
  int fd = CreateTempBeside(path, temp);
  if (fd < 0) return false;
  // The content must be on disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  bool written = WriteFully(fd, bytes) && ::fsync(fd) == 0;
  // close comes first in the condition so that it runs even after a failed write.
  written = ::close(fd) == 0 && written;
  if (written && ::rename(temp.c_str(), path.c_str()) == 0) {
    SyncFolder(folder);
    return true;
  }
  ::unlink(temp.c_str());
  return false;
}

void RemoveStaleTemporaryFiles(const fs::path& folder) {
  for (const auto& file : Enumerate(folder, /*recursive=*/true)) {
    auto pid = TemporaryFileOwner(file.filename().string());
    // Files of our own process are left alone, as another thread may be writing them. If a dead
    // writer's id now belongs to another process, its file stays until a later sweep.
    if (!pid || *pid == ::getpid() || ProcessAlive(*pid)) continue;
    std::error_code ec;
    if (fs::remove(file, ec)) LogInfo("removed the stale temporary file " + file.string());
  }
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool CreateDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that was already there, so success is judged by
  // what is there now.
  return fs::is_directory(path, ec);
}

bool DeleteRecursive(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  // Judged by what is left, so a path that was never there counts as deleted. symlink_status also
  // sees a link whose target is gone.
  return !fs::exists(fs::symlink_status(path, ec));
}

// A folder that cannot be opened gives an empty list, and an error on the way ends the walk with
// what was found so far. The result is sorted because directory order is unspecified.
std::vector<fs::path> Enumerate(const fs::path& dir, bool recursive, bool filesOnly) {
  std::vector<fs::path> found;
  auto collect = [&](auto iterator) {
    std::error_code ec;
    // increment(ec) reports errors through ec, where ++ would throw.
    for (auto it = iterator; !ec && it != decltype(iterator){}; it.increment(ec)) {
      std::error_code typeError;
      if (!filesOnly || it->is_regular_file(typeError)) found.push_back(it->path());
    }
  };
  std::error_code ec;
  const auto options = fs::directory_options::skip_permission_denied;
  if (recursive) {
    fs::recursive_directory_iterator it(dir, options, ec);
    if (!ec) collect(std::move(it));
  } else {
    fs::directory_iterator it(dir, options, ec);
    if (!ec) collect(std::move(it));
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<fs::path> SetAside(const fs::path& file, std::size_t keep) {
  long long seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  long long n = 0;
  // Always newer than every copy so far, also when the clock went back or an old name was freed.
  auto copies = SetAsideCopies(file);
  // If the newest copy is (100, 0) and the clock says 90 or 100, the new one becomes (100, 1),
  // named "-100-1".
  if (!copies.empty() && copies.back().first.first >= seconds) {
    seconds = copies.back().first.first;
    n = copies.back().first.second + 1;
  }
  fs::path aside = file;
  aside += ".corrupt-" + FormatInt(seconds) + (n > 0 ? "-" + FormatInt(n) : "");
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) return std::nullopt;
  copies.emplace_back(std::pair(seconds, n), aside);
  // The new copy is last in the list and counts towards `keep`: with keep 3 and four copies, only
  // copies[0] goes. With keep 0 the file just set aside would go too.
  const std::size_t stale = copies.size() > keep ? copies.size() - keep : 0;
  for (std::size_t i = 0; i < stale; ++i) fs::remove(copies[i].second, ec);
  return aside;
}

bool IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name == "." || name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // Spelled-out ASCII ranges give the same answer in every locale. The slash is missing from the
    // set, so a name that passes is a single path element.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

std::optional<fs::path> SafeJoin(const fs::path& root, std::string_view name) {
  if (!IsSafeName(name)) return Refuse(name);
  fs::path joined = root / fs::path(std::string(name));
  if (!IsInside(root, joined)) return Refuse(name);
  return joined;
}

// Each segment must pass IsSafeName by itself, and a refusal logs the whole text. "a/b" joins a
// and then b; "/a" and "a//b" fail on an empty segment.
std::optional<fs::path> SafeJoinRelative(const fs::path& root, std::string_view relative) {
  fs::path joined = root;
  std::string_view rest = relative;
  // The body runs at least once, so an empty text is refused as an empty segment instead of giving
  // back the root.
  do {
    auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    if (!IsSafeName(segment)) return Refuse(relative);
    joined /= fs::path(std::string(segment));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // After the last slash of "a/" nothing is left, which would end the loop as if the text were
    // "a".
    if (slash != std::string_view::npos && rest.empty()) return Refuse(relative);
  } while (!rest.empty());
  if (!IsInside(root, joined)) return Refuse(relative);
  return joined;
}

}  // namespace Engine::Files
