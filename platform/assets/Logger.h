#pragma once
// Where the package system writes its log. Without an installed logger it writes to the engine log.
#include <exception>
#include <memory>
#include <string_view>

namespace Engine::Assets {

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void Log(std::string_view message) = 0;
  virtual void Warning(std::string_view message) = 0;
  virtual void Error(std::string_view message) = 0;
  virtual void Exception(const std::exception& error) = 0;
};

// Null goes back to the engine log.
void SetLogger(std::shared_ptr<ILogger> logger);

namespace Detail {
void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
}  // namespace Detail

}  // namespace Engine::Assets
