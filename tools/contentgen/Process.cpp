/*
 * Starts a program, looked up through PATH and given this process's environment, and blocks until
 * it ends.
 */
#include "tools/contentgen/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace ContentGen {

bool RunProgram(const std::vector<std::string>& argv, std::string& error) {
  // A null-terminated array of pointers borrowed from `argv`, which must hold at least the
  // program's name.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    error = "cannot run " + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = "cannot wait for " + argv[0] + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = argv[0] + " failed (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

}  // namespace ContentGen
