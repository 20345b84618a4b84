#include "framework/ui/UIAnimationBase.h"

#include "framework/ui/UIBase.h"
#include "platform/core/Tween.h"

namespace Loom {

Engine::Node* UIAnimationBase::Root() const {
  UIBase* base = _base.Get();
  return base ? base->Root() : nullptr;
}

void UIAnimationBase::Start() {
  _base = Engine::Ref<UIBase>(Owner().GetComponent<UIBase>());
  if (_base) PlayEnterAnimation();
}

// The first activation comes before Start and plays nothing; later ones replay the enter animation.
void UIAnimationBase::OnEnable() {
  if (_base) PlayEnterAnimation();
}

void UIAnimationBase::FinishEnter(const std::function<void()>& callback) const {
  if (callback) callback();
  if (OnOpenAnimComplete) OnOpenAnimComplete();
}

void UIAnimationBase::FinishExit(const std::function<void()>& callback) const {
  if (callback) callback();
  if (OnCloseAnimComplete) OnCloseAnimComplete();
}

// Pops the root in: 1.01 in 0.06 s, 0.98 in 0.08 s, 1.0 in 0.04 s. Whatever runs on the root is
// completed first (a running exit animation ends at once and runs its completion).
void UIAnimationBase::PlayEnterAnimation(std::function<void()> callback) {
  Engine::Node* root = Root();
  if (!_base || !root) {
    FinishEnter(callback);
    return;
  }
  Engine::Tween::KillTarget(root, true);
  root->Rect().SetLocalScale(Engine::Vec3::One());
  Engine::Ref<Engine::Node> target(root);
  Engine::Ref<UIAnimationBase> self(this);
  Engine::Sequence::Create()
      .Append(Engine::Tween::Scale(target, 1.01f, 0.06f))
      .Append(Engine::Tween::Scale(target, 0.98f, 0.08f))
      .Append(Engine::Tween::Scale(target, 1.0f, 0.04f))
      .OnComplete([self, callback = std::move(callback)] {
        if (auto* animation = self.Get())
          animation->FinishEnter(callback);
        else if (callback)
          callback();
      });
}

// Shrinks the root to 0.8 in 0.2 s, backing in. A view without a root (or not begun) goes at once.
void UIAnimationBase::PlayExitAnimation(std::function<void()> callback) {
  Engine::Node* root = Root();
  if (!_base || !root) {
    FinishExit(callback);
    return;
  }
  Engine::Tween::KillTarget(root, true);
  Engine::Ref<UIAnimationBase> self(this);
  Engine::Tween::Scale(Engine::Ref<Engine::Node>(root), Engine::Vec3::One() * 0.8f, 0.2f)
      .SetEase(Engine::Ease::InBack)
      .OnComplete([self, callback = std::move(callback)] {
        if (auto* animation = self.Get())
          animation->FinishExit(callback);
        else if (callback)
          callback();
      });
}

}  // namespace Loom
