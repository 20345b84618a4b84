/*
 * Gathers the offset animations afresh for each enter or exit, plays them together with the open
 * view's hint animations, and fades the board and its frame between alpha 0 and 1.
 */
#include "game/play/GameViewAnimation.h"

#include "game/data/OffsetAnimationComp.h"
#include "game/play/GameView.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Marigold {

// Nodes that are unset or carry no offset animation are left out. The tray is collected last
// because the exit hangs its callback on the last entry, so the order of this list matters.
void GameViewAnimation::CollectOffsetAnimations() {
  _offsetAnimationComps.clear();
  for (const auto* node : {img_life_bg.Get(), obj_score.Get(), scr_item.Get()})
    if (auto* comp = node ? node->GetComponent<OffsetAnimationComp>() : nullptr)
      _offsetAnimationComps.emplace_back(comp);
}

void GameViewAnimation::Fade(float from, float to) {
  if (auto* group = cg_base_frame_parent_parent.Get()) {
    group->SetAlpha(from);
    Engine::Tween::Fade(group, to, kFadeSeconds);
  }
  if (auto* frame = img_base_frame.Get()) {
    frame->SetAlpha(from);
    Engine::Tween::Fade(frame, to, kFadeSeconds);
  }
}

void GameViewAnimation::PlayEnterAnimation(std::function<void()>) {
  CollectOffsetAnimations();
  for (auto& comp : _offsetAnimationComps)
    if (comp) comp->PlayEnterAnimation();
  if (GameView* view = GameView::Current()) view->PlayHintsEnterAnimation();
  Fade(0, 1);
}

void GameViewAnimation::PlayExitAnimation(std::function<void()> callback) {
  CollectOffsetAnimations();
  Fade(1, 0);
  if (GameView* view = GameView::Current()) view->PlayHintsExitAnimation();
  // With nothing to slide, no animation could report the end, so the exit finishes at once without
  // waiting for the fade.
  if (_offsetAnimationComps.empty()) {
    FinishExit(callback);
    return;
  }
  for (std::size_t i = 0; i < _offsetAnimationComps.size(); ++i) {
    auto& comp = _offsetAnimationComps[i];
    if (!comp) continue;
    if (i + 1 < _offsetAnimationComps.size())
      comp->PlayExitAnimation();
    else
      comp->PlayExitAnimation([this, callback] { FinishExit(callback); });
  }
}

}  // namespace Marigold
