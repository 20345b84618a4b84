#pragma once
// URL escaping and the build's platform constants.
#include <string>
#include <string_view>

#include "framework/core/Utility.h"
#include "platform/core/Device.h"

namespace Marigold {

namespace StageExtension {
// UTF-8 bytes percent-encoded except letters, digits and "-._~"; a blank becomes "%20".
inline std::string EscapeURL(std::string_view text) { return Loom::Utility::Url::Escape(text); }
}  // namespace StageExtension

namespace PlatformUtil {
inline std::string GetPlatformName() { return Engine::Device::PlatformName; }
inline bool IsEnableLog() { return true; }
inline bool IsDebug() { return false; }
}  // namespace PlatformUtil

}  // namespace Marigold
