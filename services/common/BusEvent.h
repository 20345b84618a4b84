#pragma once
// Raises an event of the application's bus at once; nothing happens before the bus exists.
#include "framework/core/App.h"
#include "framework/core/EventKit.h"

namespace Third {

template <class... Args>
void DispatchNow(const char* id, const Args&... args) {
  auto* bus = Loom::App::Event();
  if (!bus) return;
  if constexpr (sizeof...(Args) == 0)
    bus->DispatchEvent(id);
  else
    bus->DispatchEvent<Args...>(id, args...);
}

}  // namespace Third
