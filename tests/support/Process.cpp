/*
 * Starts child programs with posix_spawnp in two forms. Process leaves the child running and polls
 * it with a non-blocking waitpid, keeping the wait status once the child is reaped; RunProcess
 * reads the child's output from a pipe until it ends or the time is up. Both go through Spawn,
 * which builds the null-terminated argument and environment arrays.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace TestSupport {
namespace {

using Clock = std::chrono::steady_clock;

// The test's environment with the entries of `changes` applied.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  // Changes apply in order, so the last one for a name wins. With "A=1" present, "A=2" replaces it
  // and "-A" drops it; the '=' in the comparison keeps "AB=1" untouched.
  for (const std::string& change : changes) {
    const bool remove = !change.empty() && change[0] == '-';
    const std::string name = remove ? change.substr(1) : change.substr(0, change.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (!remove) env.push_back(change);
  }
  return env;
}

// The pointers lead into `strings`, which must outlive them and stay unchanged while they are in
// use.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& changes,
            const posix_spawn_file_actions_t* actions) {
  std::vector<std::string> env = Environment(changes);
  auto args = Pointers(argv);
  auto envp = Pointers(env);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0) return -1;
  return pid;
}

// The exit code of a wait status; -1 for a signal.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& outputFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Duplicating descriptor 1, not opening the file twice, gives both streams one file offset, so
    // neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  _pid = Spawn(argv, env, &actions);
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  if (Running()) {
    Signal(SIGKILL);
    Wait(10);
  }
}

bool Process::Running() {
  // A reaped pid may be given to another process, so once a status is stored it is neither waited
  // for nor signalled again.
  if (_pid <= 0 || _status) return false;
  int status = 0;
  if (waitpid(_pid, &status, WNOHANG) == _pid) _status = status;
  return !_status;
}

void Process::Signal(int signal) {
  if (Running()) ::kill(_pid, signal);
}

int Process::Wait(double seconds) {
  // A time-out leaves the child running, so Wait may be called again.
  WaitFor([this] { return !Running(); }, seconds);
  return _status ? ExitCode(*_status) : -1;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, double seconds) {
  ProcessResult result;
  int fds[2];
  // Close-on-exec leaves the child only the duplicates on 1 and 2. The parent closes its write end
  // after the spawn, since otherwise read would never report the end of the output.
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  const pid_t pid = Spawn(argv, env, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (pid <= 0) {
    ::close(fds[0]);
    return result;
  }
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  char chunk[4096];
  for (;;) {
    // Recomputed on each turn, so the limit covers the whole run and not each chunk.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fds[0], POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
      ::kill(pid, SIGKILL);  // timed out
      break;
    }
    const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    result.output.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = ExitCode(status);
  return result;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  // Asks before looking at the clock, so `done` is called even when `seconds` is 0.
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  // For "a:b" the starts are 0 and 2, and 4 ends the loop. An empty entry yields the bare name,
  // hence the current folder.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace TestSupport
