#pragma once
// The engine layer's own log: stderr, filtered by level (warnings and above by default); and the
// interface of a log destination that a higher layer installs (the package system's log, the
// framework's LogKit).
#include <exception>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
void Log(LogLevel level, std::string_view message);

// The message as one printable line: control bytes (newline, escape, DEL, ...) are written as
// \n, \t, \r or \xHH, so a text from outside cannot forge or garble log lines.
// Every writer of a log line calls it last.
std::string EscapeControl(std::string_view message);

inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

// Where log lines go: informational lines, warnings, errors and caught exceptions.
class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void Log(std::string_view message) = 0;
  virtual void Warning(std::string_view message) = 0;
  virtual void Error(std::string_view message) = 0;
  virtual void Exception(const std::exception& exception) = 0;
};

}  // namespace Engine
