#pragma once
// Pins a scene sprite (an image on a world-space canvas) below the top of the screen: each frame
// its top edge is put distanceFromTop pixels of a 1080-pixel-wide screen below the screen top,
// through the main camera.
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Engine {
class Camera;
class Image;
}  // namespace Engine

namespace Loom {

class AlignToTop : public Engine::FieldComponent<AlignToTop> {
 public:
  std::string TypeName() const override { return "AlignToTop"; }
  static auto FieldList() { return std::tuple{Engine::Field("distanceFromTop", &AlignToTop::distanceFromTop)}; }
  void Start() override;
  void Update() override;

  float distanceFromTop = 100;

 private:
  void Align();
  Engine::Ref<Engine::Image> _spriteRenderer;
  Engine::Ref<Engine::Camera> _mainCamera;
  float _ratio = 1;
};

}  // namespace Loom
