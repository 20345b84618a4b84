#include "framework/ui/BezierUtility.h"

namespace Loom {
namespace {

template <class Point>
std::vector<Engine::Vec3> Sample(int pointCount, Engine::Vec3 start, Point point) {
  std::vector<Engine::Vec3> points;
  if (pointCount < 1) return points;
  if (pointCount == 1) return {start};
  points.reserve(static_cast<std::size_t>(pointCount));
  for (int i = 0; i < pointCount; ++i)
    points.push_back(point(static_cast<float>(i) / static_cast<float>(pointCount - 1)));
  return points;
}

}  // namespace

std::vector<Engine::Vec3> BezierUtility::GetBezierPointList(Engine::Vec3 startPos, Engine::Vec3 ctrlPos,
                                                            Engine::Vec3 endPos, int pointCount) {
  return Sample(pointCount, startPos, [&](float t) { return CalculateBezierPoint(t, startPos, ctrlPos, endPos); });
}

std::vector<Engine::Vec3> BezierUtility::GetBezierPointList(Engine::Vec3 startPos, Engine::Vec3 ctrlPos1,
                                                            Engine::Vec3 ctrlPos2, Engine::Vec3 endPos,
                                                            int pointCount) {
  return Sample(pointCount, startPos,
                [&](float t) { return CalculateBezierPoint(t, startPos, ctrlPos1, ctrlPos2, endPos); });
}

Engine::Vec3 BezierUtility::CalculateBezierPoint(float t, Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2) {
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

Engine::Vec3 BezierUtility::CalculateBezierPoint(float t, Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2,
                                                 Engine::Vec3 p3) {
  float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace Loom
