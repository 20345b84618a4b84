#pragma once
// The toast's background colours: indexes into the toast template's palette.
#include <cstdint>

namespace RevadadIvi::Common {

enum class ToastColor : std::int32_t {
  Black = 0,
  Red = 1,
  Purple = 2,
  Magenta = 3,
  Blue = 4,
  Green = 5,
  Yellow = 6,
  Orange = 7
};

}  // namespace RevadadIvi::Common
