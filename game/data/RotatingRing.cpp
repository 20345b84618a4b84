/*
 * Each frame turns the ring by the elapsed time, then places the icon from the ring's new world
 * rotation, so the two stay in step.
 */
#include "game/data/RotatingRing.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

namespace Marigold {

void RotatingRing::RegisterComponentType() { Engine::ComponentRegistry::Register<RotatingRing>("RotatingRing"); }

void RotatingRing::Update() {
  if (auto* runtime = Engine::Runtime::Current()) Turn(runtime->DeltaTime());
}

void RotatingRing::Turn(float dt) {
  auto& rect = Owner().Rect();
  Engine::Vec3 euler = rect.LocalEulerAngles();
  euler.z -= kSpeed * dt;
  rect.SetLocalEulerAngles(euler);

  Engine::Node* icon = searchIcon.Get();
  if (!icon) return;
  // The icon's offset is the up direction turned by a: at -90 degrees sin is -1 and cos is 0,
  // which puts it 0.32 to the right.
  float a = rect.WorldRotationZ() * std::numbers::pi_v<float> / 180.0f;
  Engine::Vec3 centre = rect.Position();
  icon->Rect().SetPosition({centre.x - kIconRadius * std::sin(a), centre.y + kIconRadius * std::cos(a), centre.z});
}

}  // namespace Marigold
