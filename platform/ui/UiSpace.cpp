/*
 * Casts a ray along +z from a screen point and intersects it with a rect's plane. The world-point
 * function does the work; the local-point and containment functions build on it in turn, each
 * passing a failure on as false.
 */
#include "platform/ui/UiSpace.h"

#include <cmath>

namespace Engine::UiSpace {
namespace {
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec3& world) {
  CameraView view = ViewOf(camera);
  Vec3 origin = view.ScreenToWorldPoint({screen.x, screen.y, 0});
  Vec3 direction{0, 0, 1};
  Mat4 m = rect.LocalToWorld();
  Vec3 normal = m.MultiplyVector({0, 0, 1});
  float denom = Dot(direction, normal);
  if (std::fabs(denom) < 1e-9f) return false;
  // The normal's length cancels out, so it needs no normalising; with the origin at z = -10 and an
  // unturned rect at z = 5, t is 15.
  float t = Dot(m.TranslationPart() - origin, normal) / denom;
  world = origin + direction * t;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
  local = rect.InverseTransformPoint(world).XY();
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.GetRect().Contains(local);
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) { return ViewOf(camera).WorldToScreenPoint(world).XY(); }

}  // namespace Engine::UiSpace
