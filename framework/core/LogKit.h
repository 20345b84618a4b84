#pragma once
// The framework's logging facade. Every log line of the framework and the game goes through
// LogKit to the installed ILogger; the default logger discards everything.
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/core/Numbers.h"

namespace Loom {

// The engine's log destination; the package system takes the same loggers.
using ILogger = Engine::ILogger;

// Accepts every line and drops it.
class DefaultLogger : public ILogger {
 public:
  void Log(std::string_view) override {}
  void Warning(std::string_view) override {}
  void Error(std::string_view) override {}
  void Exception(const std::exception&) override {}
};

// Writes every line to the engine's log (stderr) at info, warning and error level.
class ConsoleLogger : public ILogger {
 public:
  void Log(std::string_view message) override;
  void Warning(std::string_view message) override;
  void Error(std::string_view message) override;
  void Exception(const std::exception& exception) override;
};

class LogKit {
 public:
  static void I(std::string_view message) { Logger()->Log(message); }
  static void W(std::string_view message) { Logger()->Warning(message); }
  static void E(std::string_view message) { Logger()->Error(message); }
  // Numbers and booleans are logged in their text form ("True" / "False" for booleans).
  template <class T>
  requires std::is_arithmetic_v<T>
  static void I(T value) { I(ToText(value)); }
  template <class T>
  requires std::is_arithmetic_v<T>
  static void W(T value) { W(ToText(value)); }
  template <class T>
  requires std::is_arithmetic_v<T>
  static void E(T value) { E(ToText(value)); }
  static void Exception(const std::exception& exception) { Logger()->Exception(exception); }

  // A body that came from outside (a downloaded table, a server's answer) as it may be logged: whole
  // up to kBodyLimit bytes, else its start (cut at a character boundary) and how long it was.
  static constexpr std::size_t kBodyLimit = 4096;
  static std::string Body(std::string_view body);

  // Null installs a new DefaultLogger.
  static void SetLogger(std::shared_ptr<ILogger> logger);
  // The installed logger; a new DefaultLogger when none was installed yet.
  static std::shared_ptr<ILogger> Logger();

  template <class T>
  static std::string ToText(T value) {
    if constexpr (std::is_same_v<T, bool>)
      return value ? "True" : "False";
    else if constexpr (std::is_floating_point_v<T>)
      return Engine::FormatDouble(static_cast<double>(value));
    else
      return Engine::FormatInt(static_cast<long long>(value));
  }
};

}  // namespace Loom
