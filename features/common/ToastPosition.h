#pragma once
// Where the toast stands on the screen; the value is the child alignment of the toast's vertical
// layout group, whose nine alignments come in this order.
#include <cstdint>

namespace RevadadIvi::Common {

enum class ToastPosition : std::int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

}  // namespace RevadadIvi::Common
