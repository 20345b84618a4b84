/*
 * Fades a node's canvas group or a single graphic by tweening its alpha over kFadeSeconds. The
 * node forms share FadeGroup, while FadeGraphic serves the graphic templates in the header.
 * Lambdas hold Engine::Ref handles, so a step that runs after the target is gone changes nothing.
 */
#include "game/data/GraphicExtension.h"

#include "platform/ui/Canvas.h"

namespace Marigold {

namespace {

Engine::Tween FadeGroup(Engine::Node* node, float from, float to, std::function<void()> onComplete) {
  Engine::Ref<Engine::CanvasGroup> group(node->GetOrAddComponent<Engine::CanvasGroup>());
  // Set before the tween is built, because the tween receives no start value except what its
  // getter reads.
  group->SetAlpha(from);
  auto tween = Engine::Tween::To([group] { return group ? group->GetAlpha() : 0.0f; },
                                 [group](float alpha) {
                                   if (auto* live = group.Get()) live->SetAlpha(alpha);
                                 },
                                 to, kFadeSeconds, Engine::Ref<Engine::Node>(node));
  // An empty callback is not registered, so FadeShow can pass {}.
  if (onComplete) tween.OnComplete(std::move(onComplete));
  return tween;
}

}  // namespace

Engine::Node* EntityExtension::FadeShow(Engine::Node* node) {
  node->SetActive(true);
  FadeGroup(node, 0, 1, {});
  return node;
}

Engine::Node* EntityExtension::FadeHide(Engine::Node* node) {
  Engine::Ref<Engine::Node> target(node);
  // The group is left at alpha 0 afterwards, so SetActive(true) alone would bring the node back
  // invisible; FadeShow raises the alpha again.
  FadeGroup(node, 1, 0, [target] {
    if (auto* live = target.Get()) live->SetActive(false);
  });
  return node;
}

Engine::Tween GraphicExtension::FadeGraphic(Engine::Graphic* graphic, float from, float to,
                                            std::function<void()> onComplete) {
  Engine::Ref<Engine::Graphic> target(graphic);
  graphic->SetAlpha(from);
  auto tween = Engine::Tween::To([target] { return target ? target->GetAlpha() : 0.0f; },
                                 [target](float alpha) {
                                   if (auto* live = target.Get()) live->SetAlpha(alpha);
                                 },
                                 to, kFadeSeconds, Engine::Ref<Engine::Node>(graphic->GetNode()));
  if (onComplete) tween.OnComplete(std::move(onComplete));
  return tween;
}

}  // namespace Marigold
