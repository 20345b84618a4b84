#pragma once
// Fits scene sprites (images on a world-space canvas) to the orthographic camera on its object.
// The owner calls AdaptSpriteRender for each member; the component only takes its camera.
#include <cstdint>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/Camera.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Image.h"

namespace Loom {

class SpriteAdapter : public Engine::FieldComponent<SpriteAdapter> {
 public:
  enum class EFillModel : std::int32_t { ShowAll = 0, Full = 1, WithHeight = 2, WithWidth = 3, Show90Percent = 4 };
  struct SpriteInfo {
    Engine::Ref<Engine::Image> Value;
    EFillModel Model = EFillModel::ShowAll;
    static auto FieldList() {
      return std::tuple{Engine::Field("Value", &SpriteInfo::Value),
                        Engine::Field("Model", &SpriteInfo::Model,
                                      Engine::Names("ShowAll", "Full", "WithHeight", "WithWidth", "Show90Percent"))};
    }
  };

  std::string TypeName() const override { return "SpriteAdapter"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("Members", &SpriteAdapter::Members), Engine::Kept(&SpriteAdapter::Viewport)};
  }
  void Awake() override;

  Engine::Ref<Engine::Camera> Viewport;
  std::vector<SpriteInfo> Members;

  // Multiplies the sprite's local scale so that it fits the camera's view by its model.
  void AdaptSpriteRender(const SpriteInfo& info) const;
};

}  // namespace Loom
