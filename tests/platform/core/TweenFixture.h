#pragma once
// A runtime on the virtual clock, a node in its scene, and a float to animate.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "platform/core/Tween.h"

namespace TweenTests {

class TweenFixture : public ::testing::Test {
 protected:
  // Frames of a quarter second: sums of them are exact.
  void Frames(int count, float dt = 0.25f) { rt.Step(count, dt); }

  // A tween of `value` from its current value to `to`.
  Engine::Tween ValueTo(float to, float duration) {
    return Engine::Tween::To([this] { return value; }, [this](float v) { value = v; }, to, duration);
  }

  Engine::Runtime rt{Engine::RuntimeOptions{.virtualClock = true}};
  Engine::NodePtr node = Engine::Node::Create("node");
  float value = 0;
};

// Counts calls of a callback.
struct Counter {
  int calls = 0;
  std::function<void()> Callback() {
    return [this] { ++calls; };
  }
};

}  // namespace TweenTests
