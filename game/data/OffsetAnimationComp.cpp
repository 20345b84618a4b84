/*
 * Plays a UI element's entrance and exit as two tweens side by side: a slide tied to the node and
 * a fade tied to its CanvasGroup. Both Play methods first call Init, which measures the positions
 * once, then finish any slide still running before starting their own. While the fade runs, each
 * update copies the group's alpha into the outlines. Tween callbacks hold Refs and test them,
 * since the node may be gone by then.
 */
#include "game/data/OffsetAnimationComp.h"

#include <nlohmann/json.hpp>

#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Marigold {

void OffsetAnimationComp::RegisterComponentType() {
  Engine::ComponentRegistry::Register<OffsetAnimationComp>("OffsetAnimationComp");
}

void OffsetAnimationComp::Init() {
  // Measured only once: a later call could come mid-slide and would take a moving position for the
  // resting one. At (100, 50) with offset (0, -200), rest is (100, 50) and hidden is (100, -150).
  if (_initialized) return;
  _initialized = true;
  Engine::Node& node = Owner();
  const Engine::Vec3 at = node.Rect().AnchoredPosition3D();
  _restPosition = {at.x, at.y, 0};
  _hiddenPosition = {at.x + targetPositionOffset.x, at.y + targetPositionOffset.y, 0};
  _group = Engine::Ref<Engine::CanvasGroup>(node.GetOrAddComponent<Engine::CanvasGroup>());
  for (auto* outline : node.GetComponentsInChildren<Engine::Outline>(false)) _outlines.emplace_back(outline);
}

void OffsetAnimationComp::Fade(float from, float to, float duration) {
  Engine::Ref<Engine::CanvasGroup> group = _group;
  Engine::Ref<OffsetAnimationComp> self(this);
  if (auto* live = group.Get()) live->SetAlpha(from);
  // The fade belongs to the group, not to the element: finishing the element's slides leaves it.
  Engine::Tween::To([group] { return group ? group->GetAlpha() : 0.0f; },
                    [group](float alpha) {
                      if (auto* live = group.Get()) live->SetAlpha(alpha);
                    },
                    to, duration)
      .OnUpdate([self] {
        if (auto* live = self.Get()) live->UpdateBetterOutline();
      });
}

void OffsetAnimationComp::PlayEnterAnimation(std::function<void()> callback) {
  Init();
  Engine::Node& node = Owner();
  Engine::Tween::KillTarget(&node, true);
  // Must follow KillTarget: finishing a running exit slide deactivates the node.
  node.SetActive(true);
  node.Rect().SetAnchoredPosition3D(_hiddenPosition);
  Engine::Tween::AnchorMove(Engine::Ref<Engine::Node>(&node), _restPosition.XY(), enterDuration)
      .OnComplete([callback = std::move(callback)] {
        if (callback) callback();
      });
  Fade(0, 1, enterDuration);
}

void OffsetAnimationComp::PlayExitAnimation(std::function<void()> callback) {
  Init();
  Engine::Node& node = Owner();
  Engine::Tween::KillTarget(&node, true);
  Engine::Ref<Engine::Node> target(&node);
  // Copied so that the end action needs nothing from the component, only the node.
  const Engine::Vec3 rest = _restPosition;
  Engine::Tween::AnchorMove(target, _hiddenPosition.XY(), exitDuration)
      .OnComplete([target, rest, callback = std::move(callback)] {
        if (auto* live = target.Get()) {
          live->Rect().SetAnchoredPosition3D(rest);
          live->SetActive(false);
        }
        // Runs even when the node is gone.
        if (callback) callback();
      });
  Fade(1, 0, exitDuration);
}

void OffsetAnimationComp::UpdateBetterOutline() {
  const float alpha = _group ? _group->GetAlpha() : 1.0f;
  for (const auto& outline : _outlines) {
    if (auto* live = outline.Get()) {
      Engine::Color color = live->GetColor();
      color.a = alpha;
      live->SetColor(color);
    }
  }
}

}  // namespace Marigold
