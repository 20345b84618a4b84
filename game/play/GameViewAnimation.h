#pragma once
// The play screen's enter and exit: the hearts panel, the found counter and the tray slide in or
// out with their offset animations, the hints and settings buttons with theirs, while the board
// and its frame fade.
#include <vector>

#include "framework/ui/UIAnimationBase.h"
#include "platform/core/Ref.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

namespace Marigold {

class OffsetAnimationComp;

class GameViewAnimation : public Engine::ClonableComponent<GameViewAnimation, Loom::UIAnimationBase> {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  std::string TypeName() const override { return "GameViewAnimation"; }
  void Load(const nlohmann::json& data, Engine::TemplateContext& context) override;
  void OnCloned(const Engine::CloneContext& ctx) override;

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
