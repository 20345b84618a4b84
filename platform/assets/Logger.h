#pragma once
// Where the package system writes its log. Without an installed logger it writes to the engine log.
#include <memory>
#include <string_view>

#include "platform/core/Log.h"

namespace Engine::Assets {

using Engine::ILogger;

// Null goes back to the engine log.
void SetLogger(std::shared_ptr<ILogger> logger);

namespace Detail {
void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
}  // namespace Detail

}  // namespace Engine::Assets
