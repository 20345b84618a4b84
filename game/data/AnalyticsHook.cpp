/*
 * Keeps the one sink in a function-local static, built on first use, and skips the call while it
 * is empty.
 */
#include "game/data/AnalyticsHook.h"

#include <utility>

namespace Marigold::AnalyticsHook {

namespace {
UserPropertySink& Sink() {
  static UserPropertySink sink;
  return sink;
}
}  // namespace

void SetUserPropertySink(UserPropertySink sink) { Sink() = std::move(sink); }

void SetUserProperty(const std::string& key, const std::string& value) {
  if (const auto& sink = Sink()) sink(key, value);
}

}  // namespace Marigold::AnalyticsHook
