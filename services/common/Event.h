#pragma once
// The hub's notifications: the engine's signal (add, remove by id, invoke; a throwing callback is
// logged and the others still run). Main thread only.
#include "platform/core/Signal.h"

namespace Third {

template <class... Args>
using Event = Engine::Signal<Args...>;

}  // namespace Third
