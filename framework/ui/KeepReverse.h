#pragma once
// Marks a sub-tree of a mirrored view root that must read unmirrored: ReverseRoot flips its x scale
// back, so the sub-tree and its texts show as authored. Template type "KeepReverse".
#include <string>

#include "platform/core/Component.h"

namespace Loom {

class KeepReverse : public Engine::ClonableComponent<KeepReverse> {
 public:
  static void RegisterComponentType();
  std::string TypeName() const override { return "KeepReverse"; }
};

}  // namespace Loom
