/*
 * Keeps the installed logger in one mutex-guarded slot and hands it out as a shared pointer, so a
 * caller can finish with its logger even if another thread installs a new one meanwhile. The lock
 * covers the slot and not the log call, so a logger that logs through LogKit itself does not
 * deadlock.
 */
#include "framework/core/LogKit.h"

#include <mutex>

#include "platform/core/Log.h"

namespace Loom {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<ILogger> logger;
};

// Never destroyed: static destructors of other files may still log.
Slot& TheSlot() {
  static Slot* slot = new Slot();
  return *slot;
}

}  // namespace

void ConsoleLogger::Log(std::string_view message) { Engine::LogInfo(message); }
void ConsoleLogger::Warning(std::string_view message) { Engine::LogWarning(message); }
void ConsoleLogger::Error(std::string_view message) { Engine::LogError(message); }
void ConsoleLogger::Exception(const std::exception& exception) { Engine::LogError(exception.what()); }

std::string LogKit::Body(std::string_view body) {
  if (body.size() <= kBodyLimit) return std::string(body);
  // body[cut] is the first byte left out; while it is a continuation byte, the cut moves back.
  // With a three-byte character at bytes 4095 to 4097, the cut goes from 4096 to 4095 and drops
  // that character whole.
  std::size_t cut = kBodyLimit;
  while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
  return std::string(body.substr(0, cut)) + "... [cut: " + Engine::FormatInt(static_cast<long long>(body.size())) +
         " bytes in all]";
}

void LogKit::SetLogger(std::shared_ptr<ILogger> logger) {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  slot.logger = logger ? std::move(logger) : std::make_shared<DefaultLogger>();
}

std::shared_ptr<ILogger> LogKit::Logger() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  if (!slot.logger) slot.logger = std::make_shared<DefaultLogger>();
  return slot.logger;
}

}  // namespace Loom
