#pragma once
// Where the game's flow hands analytics user properties to the outside services. The services
// layer installs its sink (Analytics::SetUserProperty) at start-up; until then values are dropped,
// as the analytics service itself drops them before it has started.
#include <functional>
#include <string>

namespace Marigold::AnalyticsHook {

using UserPropertySink = std::function<void(const std::string& key, const std::string& value)>;

void SetUserPropertySink(UserPropertySink sink);
void SetUserProperty(const std::string& key, const std::string& value);

}  // namespace Marigold::AnalyticsHook
