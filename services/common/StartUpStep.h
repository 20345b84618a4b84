#pragma once
// One start-up step: what it throws is logged as "<owner><name> failed: <what>" and the start-up
// goes on, so the player is never left on the splash. An empty step does nothing.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "framework/core/LogKit.h"

namespace Third {

inline void RunStartUpStep(std::string_view owner, std::string_view name, const std::function<void()>& step) {
  if (!step) return;
  try {
    step();
  } catch (const std::exception& e) {
    Loom::LogKit::E(std::string(owner) + std::string(name) + " failed: " + e.what());
  }
}

}  // namespace Third
