#pragma once
// Turns its object clockwise about z at 320 degrees per second; an optional search icon rides on
// a circle of radius 0.32 at the ring's rotated top. Templates name it "RotatingRing" and give
// the icon as "searchIcon" (a child path from the template root).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Marigold {

class RotatingRing : public Engine::FieldComponent<RotatingRing> {
 public:
  static constexpr float kSpeed = 320.0f;      // degrees per second
  static constexpr float kIconRadius = 0.32f;  // world units

  Engine::Ref<Engine::Node> searchIcon;

  // Lets templates name "RotatingRing".
  static void RegisterComponentType();

  std::string TypeName() const override { return "RotatingRing"; }
  static auto FieldList() { return std::tuple{Engine::Field("searchIcon", &RotatingRing::searchIcon)}; }
  void Update() override;

  // One frame of dt seconds.
  void Turn(float dt);
};

}  // namespace Marigold
