#pragma once
// Chooses, when created, whether the canvas scaler on its object matches the design width or the
// design height: the width when the screen is relatively taller than the design, else the height.
#include "platform/core/Node.h"
#include "platform/core/FieldList.h"

namespace Loom {

class ReferenceResolution : public Engine::FieldComponent<ReferenceResolution> {
 public:
  std::string TypeName() const override { return "ReferenceResolution"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("designWidth", &ReferenceResolution::designWidth),
                      Engine::Field("designHeight", &ReferenceResolution::designHeight)};
  }
  void Awake() override;

  float designWidth = 1080;
  float designHeight = 1920;
};

}  // namespace Loom
