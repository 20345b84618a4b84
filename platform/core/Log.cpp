/*
 * Filters messages by a shared atomic level, escapes them, then writes each as one line to stderr
 * under a mutex, so lines from different threads do not mix.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace Engine {
namespace {
std::atomic<LogLevel> g_level{LogLevel::Warning};
std::mutex g_mutex;
// Indexed by the LogLevel value, so the order must match the enum.
constexpr const char* kLevelNames[] = {"debug", "info", "warning", "error", "off"};
}  // namespace

void SetLogLevel(LogLevel level) { g_level = level; }
LogLevel GetLogLevel() { return g_level; }

std::string EscapeControl(std::string_view message) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(message.size());
  for (char c : message) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and pass unchanged; an escape
    // byte, 0x1b, becomes \x1b.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (byte < 0x20 || byte == 0x7f)
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    else
      out += c;
  }
  return out;
}

void Log(LogLevel level, std::string_view message) {
  // Off is a threshold only: a message logged at that level is dropped.
  if (level < g_level.load() || level == LogLevel::Off) return;
  const std::string line = EscapeControl(message);
  std::lock_guard lock(g_mutex);
  std::fprintf(stderr, "[engine %s] %s\n", kLevelNames[static_cast<int>(level)], line.c_str());
}

}  // namespace Engine
