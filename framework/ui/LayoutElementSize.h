#pragma once
// Caps the preferred size of its object's layout element (added when missing) at maxWidth and
// maxHeight, every frame.
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace Engine {
class LayoutElement;
}

namespace Loom {

class LayoutElementSize : public Engine::ClonableComponent<LayoutElementSize> {
 public:
  std::string TypeName() const override { return "LayoutElementSize"; }
  void Load(const nlohmann::json& data, Engine::TemplateContext& context) override;
  void OnCloned(const Engine::CloneContext&) override { _layoutElement.Reset(); }
  void Awake() override;
  void Update() override;

  float maxWidth = 500;
  float maxHeight = 500;

 private:
  Engine::Ref<Engine::LayoutElement> _layoutElement;
};

}  // namespace Loom
