#pragma once
// Other programs for tests: the game executable, an X server, command-line tools.
//
//   TestSupport::Process game({exe, "--frames", "10"}, {"DISPLAY=:5", "-SDL_VIDEODRIVER"}, "log.txt");
//   int code = game.Wait(30);                             // exit code; -1 on a signal or a time-out
//   auto [exit, out] = TestSupport::RunProcess({"xdotool", "getmouselocation"}, env);
//
// An environment list holds "NAME=value" entries to set and "-NAME" entries to remove; the rest of
// the test's own environment is passed on.
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport {

class Process {
 public:
  // Starts argv[0] (a path, or a name looked up on PATH). Its standard output and error go to
  // `outputFile` when one is given, else they are the test's own. File descriptors without
  // close-on-exec are passed on.
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
          const std::string& outputFile = "");
  // Ends a program still running (SIGKILL) and waits for it.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return _pid > 0; }
  pid_t Pid() const { return _pid; }
  bool Running();
  void Signal(int signal);
  // Waits at most `seconds` for the exit; the exit code, or -1 on a signal or a time-out.
  int Wait(double seconds);

 private:
  pid_t _pid = -1;
  std::optional<int> _status;
};

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // standard output and error, interleaved
};

// Runs a program to its end (killed after `seconds`) and collects what it prints.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                         double seconds = 30);

// Polls `done` every 10 ms, for at most `seconds` of real time; its last answer.
bool WaitFor(const std::function<bool()>& done, double seconds);

// The full path of a program on PATH; nothing when it is not installed.
std::optional<std::string> FindProgram(const std::string& name);

}  // namespace TestSupport
