#pragma once
// Orthographic cameras. A camera sits at its node's world position and looks along +z; it shows
// 2 x orthographic size world units vertically over the whole screen. Screen points are pixels
// with the origin at the bottom-left corner and y up; viewport points run 0..1 the same way.
// The UI camera is 10 world units tall (orthographic size 5): at the 1080 x 1920 reference
// screen one world unit is 192 pixels.
#include "platform/core/FieldList.h"
#include "platform/core/Node.h"
#include "platform/core/Math.h"

namespace Engine {

// What a camera shows, as plain values (also the default for canvases that name no camera).
struct CameraView {
  Vec3 position{};
  float orthographicSize = 5;
  Vec2 screen{1080, 1920};

  float PixelsPerUnit() const { return screen.y / (2 * orthographicSize); }
  float Aspect() const { return screen.y > 0 ? screen.x / screen.y : 1; }
  // z: distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // z of `screen`: distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 p) const { return {p.x / screen.x, p.y / screen.y, p.z}; }
  Vec3 ViewportToScreenPoint(Vec3 p) const { return {p.x * screen.x, p.y * screen.y, p.z}; }

  // The screen size in use: the display's, else the device's.
  static Vec2 CurrentScreen();
  static CameraView Default();
};

class Camera : public FieldComponent<Camera> {
 public:
  std::string TypeName() const override { return "Camera"; }
  static auto FieldList() {
    return std::tuple{Field("orthographicSize", &Camera::_orthographicSize, &Camera::SetOrthographicSize),
                      Field("main", &Camera::_main)};
  }

  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size > 1e-4f ? size : 1e-4f; }
  bool IsMain() const { return _main; }
  void SetMain(bool main) { _main = main; }
  float Aspect() const { return View().Aspect(); }
  // Screen size in pixels.
  Vec2 PixelSize() const { return View().screen; }

  CameraView View() const;
  Vec3 WorldToScreenPoint(Vec3 world) const { return View().WorldToScreenPoint(world); }
  Vec3 ScreenToWorldPoint(Vec3 screen) const { return View().ScreenToWorldPoint(screen); }
  Vec3 WorldToViewportPoint(Vec3 world) const { return View().WorldToViewportPoint(world); }
  Vec3 ViewportToWorldPoint(Vec3 viewport) const { return View().ViewportToWorldPoint(viewport); }
  Vec3 ScreenToViewportPoint(Vec3 p) const { return View().ScreenToViewportPoint(p); }
  Vec3 ViewportToScreenPoint(Vec3 p) const { return View().ViewportToScreenPoint(p); }

  // The first enabled camera marked main, else the first enabled camera; null when none.
  static Camera* Main();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float _orthographicSize = 5;
  bool _main = false;
};

// The view of a camera, or the default view for null.
inline CameraView ViewOf(const Camera* camera) { return camera ? camera->View() : CameraView::Default(); }

}  // namespace Engine
