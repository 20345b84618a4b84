#pragma once
// Caps the preferred size of its object's layout element (added when missing) at maxWidth and
// maxHeight, every frame.
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Engine {
class LayoutElement;
}

namespace Loom {

class LayoutElementSize : public Engine::FieldComponent<LayoutElementSize> {
 public:
  std::string TypeName() const override { return "LayoutElementSize"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("maxWidth", &LayoutElementSize::maxWidth),
                      Engine::Field("maxHeight", &LayoutElementSize::maxHeight)};
  }
  void Awake() override;
  void Update() override;

  float maxWidth = 500;
  float maxHeight = 500;

 private:
  Engine::Ref<Engine::LayoutElement> _layoutElement;
};

}  // namespace Loom
