#pragma once
// Measures the display cut-outs once, when created, and hands the insets to every active
// AdaptComp on its object or below. The kit adds one to every view's "root" child.
#include "platform/core/Node.h"

namespace Loom {

class SafeAreaSizer : public Engine::ClonableComponent<SafeAreaSizer> {
 public:
  std::string TypeName() const override { return "SafeAreaSizer"; }
  void Awake() override;

  float offset = 0;
  // The top inset in pixels.
  float GetTop() const { return _top; }

 private:
  float _top = 0;
};

}  // namespace Loom
