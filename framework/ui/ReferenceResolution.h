#pragma once
// Chooses, when created, whether the canvas scaler on its object matches the design width or the
// design height: the width when the screen is relatively taller than the design, else the height.
#include "platform/core/Node.h"

namespace Loom {

class ReferenceResolution : public Engine::ClonableComponent<ReferenceResolution> {
 public:
  std::string TypeName() const override { return "ReferenceResolution"; }
  void Load(const nlohmann::json& data, Engine::TemplateContext& context) override;
  void Awake() override;

  float designWidth = 1080;
  float designHeight = 1920;
};

}  // namespace Loom
