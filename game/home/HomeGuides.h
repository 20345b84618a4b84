#pragma once
// The home screen's small components: the hint-reward guide overlays, which darken the page and
// lift the hint button above the mask, and the home screen's enter and exit animation.
//
// An overlay's widgets are children of its object: the mask "cg_mask" (a canvas group with a
// button: a tap anywhere), the bubble "img_hints_bg" with its text ".../txt_hints", the anchors
// "obj_hints_target" and "obj_scroll_target", and "btn_up", the lifted copy of the hint button.
#include <string>

#include "framework/ui/UIAnimationBase.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Engine {
class Node;
}

namespace Marigold {

class MainView;

class TutorialHintsRewardPopup : public Engine::ClonableComponent<TutorialHintsRewardPopup> {
 public:
  static constexpr float FadeSeconds = 0.5f;
  std::string TypeName() const override { return "TutorialHintsRewardPopup"; }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The home screen this overlay lifts the hint button of.
  virtual MainView* FindMainView() const;
};

// The same overlay, which finds the home screen by opening it (refreshing it and bringing it to
// the top when it is open). No code activates it; the template may.
class TutorialRoomPopup : public Engine::ClonableComponent<TutorialRoomPopup, TutorialHintsRewardPopup> {
 public:
  std::string TypeName() const override { return "TutorialRoomPopup"; }

 protected:
  MainView* FindMainView() const override;
};

// The logo fades in with the view; on exit the play effect hides and the logo fades out while the
// view goes on closing at once.
class MainViewAnimation : public Engine::FieldComponent<MainViewAnimation, Loom::UIAnimationBase> {
 public:
  static constexpr float FadeSeconds = 0.2f;
  std::string TypeName() const override { return "MainViewAnimation"; }
  static auto FieldList() { return std::tuple{}; }
  void PlayEnterAnimation(std::function<void()> callback = {}) override;
  void PlayExitAnimation(std::function<void()> callback = {}) override;
  void Init() {}

 private:
  Engine::Node* Logo() const;
  Engine::Node* Effect() const;
};

}  // namespace Marigold
