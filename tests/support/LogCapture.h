#pragma once
// Installs a logger that keeps every LogKit line for the life of the object.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/LogKit.h"

namespace TestSupport {

class LogCapture {
 public:
  struct Line {
    char level;  // 'I', 'W', 'E', 'X'
    std::string text;
  };

  LogCapture() : _logger(std::make_shared<Logger>()) { Loom::LogKit::SetLogger(_logger); }
  ~LogCapture() { Loom::LogKit::SetLogger(nullptr); }

  std::shared_ptr<Loom::ILogger> Get() const { return _logger; }
  const std::vector<Line>& Lines() const { return _logger->lines; }
  void Clear() { _logger->lines.clear(); }
  // Lines of a level ('I', 'W', 'E') that contain the text.
  int Count(char level, std::string_view text) const {
    return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const Line& l) {
      return l.level == level && l.text.find(text) != std::string::npos;
    }));
  }

 private:
  struct Logger : Loom::ILogger {
    std::vector<Line> lines;
    void Log(std::string_view m) override { lines.push_back({'I', std::string(m)}); }
    void Warning(std::string_view m) override { lines.push_back({'W', std::string(m)}); }
    void Error(std::string_view m) override { lines.push_back({'E', std::string(m)}); }
    void Exception(const std::exception& e) override { lines.push_back({'X', e.what()}); }
  };
  std::shared_ptr<Logger> _logger;
};

}  // namespace TestSupport
