#pragma once
// Slides a UI element in from an offset while fading it in, and out to the offset while fading it
// out. Placed on an element of a view template ("OffsetAnimationComp": "enterDuration",
// "exitDuration", "targetPositionOffset"). The resting position is where the element stands at the
// first animation; the text outlines found then (on active objects) follow the fade's alpha.
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Engine {
class CanvasGroup;
class Outline;
}  // namespace Engine

namespace Marigold {

class OffsetAnimationComp : public Engine::FieldComponent<OffsetAnimationComp> {
 public:
  // A copy takes the settings, not what the original found at its first animation.

  float enterDuration = 0.5f;
  float exitDuration = 0.5f;
  // From the resting to the hidden position, in the parent's anchored units.
  Engine::Vec2 targetPositionOffset{};

  // Lets templates name the component.
  static void RegisterComponentType();
  std::string TypeName() const override { return "OffsetAnimationComp"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("enterDuration", &OffsetAnimationComp::enterDuration),
                      Engine::Field("exitDuration", &OffsetAnimationComp::exitDuration),
                      Engine::Field("targetPositionOffset", &OffsetAnimationComp::targetPositionOffset)};
  }

  // Activates the element and slides it from the hidden to the resting position while the group
  // fades from 0 to 1; the callback runs when the slide ends. A slide still running is finished
  // first (its end actions run).
  void PlayEnterAnimation(std::function<void()> callback = {});
  // Slides the element to the hidden position while the group fades from 1 to 0; then puts it
  // back at rest, deactivates it and runs the callback.
  void PlayExitAnimation(std::function<void()> callback = {});
  // Every outline takes its own colour with the group's alpha.
  void UpdateBetterOutline();

 private:
  void Init();
  void Fade(float from, float to, float duration);

  bool _initialized = false;
  Engine::Vec3 _restPosition{};
  Engine::Vec3 _hiddenPosition{};
  Engine::Ref<Engine::CanvasGroup> _group;
  std::vector<Engine::Ref<Engine::Outline>> _outlines;
};

}  // namespace Marigold
