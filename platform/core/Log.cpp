#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {
std::atomic<LogLevel> g_level{LogLevel::Warning};
std::mutex g_mutex;
constexpr const char* kLevelNames[] = {"debug", "info", "warning", "error", "off"};
}  // namespace

void SetLogLevel(LogLevel level) { g_level = level; }
LogLevel GetLogLevel() { return g_level; }

void Log(LogLevel level, std::string_view message) {
  if (level < g_level.load() || level == LogLevel::Off) return;
  std::lock_guard lock(g_mutex);
  std::fprintf(stderr, "[engine %s] %.*s\n", kLevelNames[static_cast<int>(level)],
               static_cast<int>(message.size()), message.data());
}

}  // namespace Engine
