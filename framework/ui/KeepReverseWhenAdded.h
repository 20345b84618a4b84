#pragma once
// Mirrors its own object when it is created under a right-to-left language (x scale negated).
// Template type "KeepReverseWhenAdded".
#include <string>

#include "platform/core/Component.h"

namespace Loom {

class KeepReverseWhenAdded : public Engine::ClonableComponent<KeepReverseWhenAdded> {
 public:
  static void RegisterComponentType();
  std::string TypeName() const override { return "KeepReverseWhenAdded"; }
  void Awake() override;
};

}  // namespace Loom
