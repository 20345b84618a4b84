#pragma once
// Scales a picture uniformly so that it fits its parent's rectangle, centred in it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Marigold {

class ScaleToFit : public Engine::FieldComponent<ScaleToFit> {
 public:
  std::string TypeName() const override { return "ScaleToFit"; }
  static auto FieldList() { return std::tuple{}; }

  // Scale (s, s, 1) with s = min(parent width / own width, parent height / own height); the
  // anchored position becomes (0, 0).
  void ScaleElement();
  // The s above; 1 for an empty size.
  static float FitScale(Engine::Vec2 size, Engine::Vec2 parentSize);

 private:
  Engine::Ref<Engine::Node> _parentRectTransform;
};

}  // namespace Marigold
