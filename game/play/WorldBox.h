#pragma once
// The box around a UI object's four world corners, in the plane z = 0: what level play measures
// when it asks whether a patch or a tray cell is in view.
#include <algorithm>

#include "platform/core/Node.h"

namespace Marigold {

inline void WorldBox(const Engine::Node& node, Engine::Vec3& minPosition, Engine::Vec3& maxPosition) {
  Engine::Vec3 c[4];
  node.Rect().GetWorldCorners(c);
  minPosition = maxPosition = {c[0].x, c[0].y, 0};
  for (const auto& p : c) {
    minPosition = {std::min(minPosition.x, p.x), std::min(minPosition.y, p.y), 0};
    maxPosition = {std::max(maxPosition.x, p.x), std::max(maxPosition.y, p.y), 0};
  }
}

}  // namespace Marigold
