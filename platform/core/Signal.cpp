/*
 * Keeps the logging dependency out of the Signal template, whose Invoke reports exceptions here.
 */
#include "platform/core/Signal.h"

#include <string>

#include "platform/core/Log.h"

namespace Engine::Detail {

void LogListenerError(const std::exception& error) { LogError(std::string("a listener threw: ") + error.what()); }

}  // namespace Engine::Detail
