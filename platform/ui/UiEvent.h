#pragma once
// The callbacks of a widget (a button's click, a toggle's change): the engine's signal.
#include "platform/core/Signal.h"

namespace Engine {

template <class... Args>
using UiEvent = Signal<Args...>;

}  // namespace Engine
