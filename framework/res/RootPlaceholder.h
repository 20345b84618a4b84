#pragma once
// Stands in the root template for the game's root component until that exists: it only logs that
// the game has started. Templates name it "RootPlaceholder".
#include <string>

#include "platform/core/Component.h"

namespace Loom {

class RootPlaceholder : public Engine::ClonableComponent<RootPlaceholder> {
 public:
  static constexpr const char* kStartedLog = "the game has started";

  static void RegisterComponentType();
  std::string TypeName() const override { return "RootPlaceholder"; }
  void Awake() override;
};

}  // namespace Loom
