#include "framework/ui/AlignToTop.h"

#include "platform/core/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"

namespace Loom {
namespace {

// Half the world height of a node's rect.
float HalfWorldHeight(const Engine::Node& node) {
  Engine::Vec3 corners[4];
  node.Rect().GetWorldCorners(corners);
  return (corners[1].y - corners[0].y) / 2;
}

}  // namespace

void AlignToTop::Start() {
  _spriteRenderer = Engine::Ref<Engine::Image>(Owner().GetComponent<Engine::Image>());
  _mainCamera = Engine::Ref<Engine::Camera>(Engine::Camera::Main());
  if (!_spriteRenderer || !_mainCamera) {
    Engine::LogError("SpriteRenderer or Camera not found!");
    return;
  }
  _ratio = _mainCamera->PixelSize().x / 1080.0f;
  Align();
}

void AlignToTop::Update() {
  if (_spriteRenderer && _mainCamera) Align();
}

void AlignToTop::Align() {
  Engine::Camera* camera = _mainCamera.Get();
  Engine::Vec3 position = Owner().Rect().Position();
  float h = HalfWorldHeight(Owner());
  Engine::Vec3 screen = camera->WorldToScreenPoint({position.x, position.y + h, position.z});
  float screenHeight = camera->PixelSize().y;
  Engine::Vec3 top = camera->ScreenToWorldPoint({screen.x, screenHeight - distanceFromTop * _ratio, screen.z});
  Owner().Rect().SetPosition({position.x, top.y - h, position.z});
}

}  // namespace Loom
