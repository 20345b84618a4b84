/*
 * Passes messages on through a single logger slot that is read again on each call, so SetLogger
 * takes effect from the next message.
 */
#include "platform/assets/Logger.h"

#include "platform/core/Log.h"

namespace Engine::Assets {
namespace {
std::shared_ptr<ILogger>& Installed() {
  static std::shared_ptr<ILogger> logger;
  return logger;
}
}  // namespace

void SetLogger(std::shared_ptr<ILogger> logger) { Installed() = std::move(logger); }

namespace Detail {

// The fallback needs its Engine:: qualifier; a plain LogInfo would call this function again.
void LogInfo(std::string_view message) {
  if (auto& logger = Installed())
    logger->Log(message);
  else
    Engine::LogInfo(message);
}

void LogWarning(std::string_view message) {
  if (auto& logger = Installed())
    logger->Warning(message);
  else
    Engine::LogWarning(message);
}

void LogError(std::string_view message) {
  if (auto& logger = Installed())
    logger->Error(message);
  else
    Engine::LogError(message);
}

}  // namespace Detail
}  // namespace Engine::Assets
