#pragma once
// The screen pixels (y up) that a node's rectangle covers, seen through a camera (null: the
// default UI view).
#include <algorithm>

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/ui/UiSpace.h"

namespace TestSupport {

inline Engine::Rect ScreenBox(const Engine::Node& node, const Engine::Camera* camera) {
  Engine::Vec3 corners[4];
  node.Rect().GetWorldCorners(corners);
  Engine::Vec2 lo = Engine::UiSpace::WorldToScreenPoint(camera, corners[0]), hi = lo;
  for (const Engine::Vec3& corner : corners) {
    const Engine::Vec2 p = Engine::UiSpace::WorldToScreenPoint(camera, corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace TestSupport
