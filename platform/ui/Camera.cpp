/*
 * Converts points between world, screen and viewport space and keeps the list of enabled cameras.
 * Camera::View copies the node position, orthographic size and current screen size into a
 * CameraView, which does the arithmetic. A view is a snapshot, so one that is held does not follow
 * later camera moves or screen changes.
 */
#include "platform/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/render/Display.h"

namespace Engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Vec3 CameraView::WorldToScreenPoint(Vec3 world) const {
  float ppu = PixelsPerUnit();
  // With size 5 on a 1080 x 1920 screen a unit is 192 pixels, so a point 1 right and 2 above the
  // camera lands at (540 + 192, 960 + 384) = (732, 1344).
  return {(world.x - position.x) * ppu + screen.x / 2, (world.y - position.y) * ppu + screen.y / 2,
          world.z - position.z};
}

Vec3 CameraView::ScreenToWorldPoint(Vec3 p) const {
  float ppu = PixelsPerUnit();
  // The exact inverse of WorldToScreenPoint: z goes in as distance from the camera and comes out
  // as a world coordinate.
  return {position.x + (p.x - screen.x / 2) / ppu, position.y + (p.y - screen.y / 2) / ppu, position.z + p.z};
}

Vec3 CameraView::WorldToViewportPoint(Vec3 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }
Vec3 CameraView::ViewportToWorldPoint(Vec3 viewport) const {
  return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vec2 CameraView::CurrentScreen() {
  if (Display* d = Display::Current(); d && d->Width() > 0) return d->Size();
  auto size = Device::ScreenSize();
  if (size.width > 0 && size.height > 0) return {static_cast<float>(size.width), static_cast<float>(size.height)};
  // The last resort is a non-zero size, because the conversions divide by values derived from it.
  return {1080, 1920};
}

CameraView CameraView::Default() {
  CameraView view;
  view.screen = CurrentScreen();
  return view;
}

CameraView Camera::View() const {
  CameraView view;
  if (GetNode()) view.position = GetNode()->Rect().Position();
  view.orthographicSize = _orthographicSize;
  view.screen = CameraView::CurrentScreen();
  return view;
}

Camera* Camera::Main() {
  for (Camera* c : Cameras())
    if (c->_main) return c;
  // The list is in order of enabling, so "first" means the camera enabled earliest, not the
  // highest in the hierarchy.
  return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::OnEnable() { Cameras().push_back(this); }
// The list holds raw pointers, so a camera must leave it before it is destroyed.
void Camera::OnDisable() { std::erase(Cameras(), this); }

}  // namespace Engine
