#pragma once
// The play screen's enter and exit: the hearts panel, the found counter and the tray slide in or
// out with their offset animations, the hints and settings buttons with theirs, while the board
// and its frame fade.
#include <vector>

#include "framework/ui/UIAnimationBase.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Image.h"

namespace Marigold {

class OffsetAnimationComp;

class GameViewAnimation : public Engine::FieldComponent<GameViewAnimation, Loom::UIAnimationBase> {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  std::string TypeName() const override { return "GameViewAnimation"; }
  static auto FieldList() {
    using Engine::Field;
    return std::tuple{Field("img_life_bg", &GameViewAnimation::img_life_bg),
                      Field("obj_score", &GameViewAnimation::obj_score),
                      Field("scr_item", &GameViewAnimation::scr_item),
                      Field("cg_base_frame_parent_parent", &GameViewAnimation::cg_base_frame_parent_parent),
                      Field("img_base_frame", &GameViewAnimation::img_base_frame)};
  }

  // The callback is not called: the view kit never passes one to an enter animation.
  void PlayEnterAnimation(std::function<void()> callback = {}) override;
  // The callback runs when the tray has slid out.
  void PlayExitAnimation(std::function<void()> callback = {}) override;

  Engine::Ref<Engine::Node> img_life_bg;
  Engine::Ref<Engine::Node> obj_score;
  Engine::Ref<Engine::Node> scr_item;
  Engine::Ref<Engine::CanvasGroup> cg_base_frame_parent_parent;
  Engine::Ref<Engine::Image> img_base_frame;

 private:
  void CollectOffsetAnimations();
  void Fade(float from, float to);

  std::vector<Engine::Ref<OffsetAnimationComp>> _offsetAnimationComps;
};

}  // namespace Marigold
