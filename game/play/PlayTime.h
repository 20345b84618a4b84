#pragma once
// Real seconds since start-up on the frame loop's clock (0 before the loop runs); the tap and
// long-press rules of level play measure presses with it.
#include "platform/core/Runtime.h"

namespace Marigold {

inline double RealtimeSinceStartup() {
  Engine::Runtime* runtime = Engine::Runtime::Current();
  return runtime ? runtime->RealtimeSinceStartup() : 0.0;
}

}  // namespace Marigold
