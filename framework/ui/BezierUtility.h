#pragma once
// Points along quadratic and cubic Bezier curves, for paths such as the fly of a collected item
// into its tray cell.
#include <vector>

#include "platform/core/Math.h"

namespace Loom {

class BezierUtility {
 public:
  // pointCount points at t = i / (pointCount - 1): the first is the start, the last the end.
  // Empty for a count below 1; a single point is the start.
  static std::vector<Engine::Vec3> GetBezierPointList(Engine::Vec3 startPos, Engine::Vec3 ctrlPos, Engine::Vec3 endPos,
                                                      int pointCount);
  static std::vector<Engine::Vec3> GetBezierPointList(Engine::Vec3 startPos, Engine::Vec3 ctrlPos1,
                                                      Engine::Vec3 ctrlPos2, Engine::Vec3 endPos, int pointCount);

  // B(t) = (1 - t)² p0 + 2 (1 - t) t p1 + t² p2.
  static Engine::Vec3 CalculateBezierPoint(float t, Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2);
  // B(t) = (1 - t)³ p0 + 3 (1 - t)² t p1 + 3 (1 - t) t² p2 + t³ p3.
  static Engine::Vec3 CalculateBezierPoint(float t, Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3);
};

}  // namespace Loom
