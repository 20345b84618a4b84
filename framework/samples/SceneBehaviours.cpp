#include "framework/samples/SceneBehaviours.h"

#include "platform/core/Node.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/MeshRenderer.h"

namespace Marigold {

void EnemyTrigger::Awake() {
  if (auto* renderer = Owner().GetComponent<Engine::MeshRenderer>()) _material = renderer->GetMaterial();
}

void EnemyTrigger::OnTriggerEnter(Engine::BoxCollider&) {
  if (_material) _material->SetColor("_Color", Engine::Color{1, 0, 0, 1});
}

void EnemyTrigger::OnTriggerExit(Engine::BoxCollider&) {
  if (_material) _material->SetColor("_Color", Engine::Color{0, 0, 1, 1});
}

void PlayerController::Update() {
  if (Engine::Input::TouchCount() == 0) return;
  const Engine::Vec2 touch = Engine::Input::GetTouch(0).position;
  const Engine::Vec2 screen = Engine::CameraView::CurrentScreen();
  const int halfWidth = static_cast<int>(screen.x) / 2, halfHeight = static_cast<int>(screen.y) / 2;
  auto& rect = Owner().Rect();
  Engine::Vec3 position = rect.Position();
  position.x += touch.x < halfWidth ? -Speed : Speed;
  position.y += touch.y < halfHeight ? Speed : -Speed;
  rect.SetPosition(position);
}

}  // namespace Marigold
