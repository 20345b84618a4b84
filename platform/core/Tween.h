#pragma once
// Tweens: animated changes of node properties over time. (Being filled in.)

namespace Engine {

// Owns every running tween; the runtime advances it once per frame.
class TweenManager {
 public:
  void Update(float deltaTime, float unscaledDeltaTime);
  void Clear();
};

}  // namespace Engine
