#pragma once
// The enter and exit animation of a view: a component beside the view component. It plays the
// enter animation when the view begins and whenever the view's object is shown again; the kit
// hands it the view's removal as the completion of the exit animation. The defaults pop the
// view's "root" child in and shrink it out.
//
// Subclasses override both animations. An exit animation must run its callback exactly once when
// it ends (at once when it has nothing to animate): until then the view stays closing and is
// never removed.
#include <functional>

#include "framework/ui/UIBase.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Loom {

class UIAnimationBase : public Engine::FieldComponent<UIAnimationBase> {
 public:
  std::string TypeName() const override { return "UIAnimationBase"; }
  static auto FieldList() {
    return std::tuple{Engine::Kept(&UIAnimationBase::OnOpenAnimComplete),
                      Engine::Kept(&UIAnimationBase::OnCloseAnimComplete)};
  }

  // Run after every enter / exit animation, after the animation's own callback.
  std::function<void()> OnOpenAnimComplete;
  std::function<void()> OnCloseAnimComplete;

  // The view's "root" child, or null.
  Engine::Node* Root() const;

  void Start() override;
  void OnEnable() override;

  virtual void PlayEnterAnimation(std::function<void()> callback = {});
  virtual void PlayExitAnimation(std::function<void()> callback = {});

 protected:
  UIBase* Base() const { return _base.Get(); }
  // Runs the callback, then the matching public completion.
  void FinishEnter(const std::function<void()>& callback) const;
  void FinishExit(const std::function<void()>& callback) const;

 private:
  Engine::Ref<UIBase> _base;
};

}  // namespace Loom
