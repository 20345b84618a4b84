#pragma once
// The kinds of haptic the phone's haptics package understands.
#include <cstdint>

namespace Loom {

enum class HapticKind : std::int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

}  // namespace Loom
