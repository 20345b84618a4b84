#pragma once
// Keeps a rect out of the display cut-outs: its upper edge comes down by the top inset, its lower
// edge up by the bottom inset (in pixels), as its type says. With isIgnoreMin an inset below its
// minimum is not applied at all. SafeAreaSizer runs it.
#include <cstdint>

#include "platform/core/Node.h"
#include "platform/core/FieldList.h"

namespace Loom {

class AdaptComp : public Engine::FieldComponent<AdaptComp> {
 public:
  enum class AdaptType : std::int32_t { Up = 0, Down = 1, All = 2 };

  std::string TypeName() const override { return "AdaptComp"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("type", &AdaptComp::type, Engine::Names("Up", "Down", "All")),
                      Engine::Field("isIgnoreMin", &AdaptComp::isIgnoreMin),
                      Engine::Field("topMin", &AdaptComp::topMin), Engine::Field("bottomMin", &AdaptComp::bottomMin)};
  }

  AdaptType type = AdaptType::Up;
  bool isIgnoreMin = false;
  float topMin = 0;
  float bottomMin = 0;

  void Adapt(float top, float bottom);

  // The rect's edges relative to its anchors (lower-left and upper-right corners).
  static void SetOffsetMin(Engine::RectTransform& rect, Engine::Vec2 value);
  static void SetOffsetMax(Engine::RectTransform& rect, Engine::Vec2 value);
};

}  // namespace Loom
