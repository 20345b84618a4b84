#pragma once
// Fluent operations on UI objects: 0.2-second fades of a node (through its canvas group) or of a
// graphic's colour, alpha, interactable flags, fill amounts, toggle listeners and sprites. Fades
// belong to the node they change and die with it.
#include <concepts>
#include <functional>
#include <memory>

#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace Marigold {

inline constexpr float kFadeSeconds = 0.2f;

namespace EntityExtension {
// Gets or adds a canvas group, activates the node and fades the group from 0 to 1.
Engine::Node* FadeShow(Engine::Node* node);
// Gets or adds a canvas group and fades it from 1 to 0, then deactivates the node; returns at once.
Engine::Node* FadeHide(Engine::Node* node);
}  // namespace EntityExtension

namespace GraphicExtension {

Engine::Tween FadeGraphic(Engine::Graphic* graphic, float from, float to, std::function<void()> onComplete);

template <std::derived_from<Engine::Graphic> T>
T* ColorAlpha(T* graphic, float alpha) {
  graphic->SetAlpha(alpha);
  return graphic;
}
// Activates the graphic's node and fades its colour alpha from 0 to 1.
template <std::derived_from<Engine::Graphic> T>
T* FadeShow(T* graphic) {
  graphic->GetNode()->SetActive(true);
  FadeGraphic(graphic, 0, 1, {});
  return graphic;
}
// Fades the colour alpha from 1 to 0, then deactivates the node; returns at once.
template <std::derived_from<Engine::Graphic> T>
T* FadeHide(T* graphic) {
  Engine::Ref<Engine::Node> node(graphic->GetNode());
  FadeGraphic(graphic, 1, 0, [node] {
    if (auto* live = node.Get()) live->SetActive(false);
  });
  return graphic;
}

}  // namespace GraphicExtension

namespace SelectableExtension {
template <std::derived_from<Engine::Selectable> T>
T* EnableInteract(T* selectable) {
  selectable->SetInteractable(true);
  return selectable;
}
template <std::derived_from<Engine::Selectable> T>
T* DisableInteract(T* selectable) {
  selectable->SetInteractable(false);
  return selectable;
}
}  // namespace SelectableExtension

namespace ImageExtension {
inline Engine::Image* FillAmount(Engine::Image* image, float amount) {
  image->SetFillAmount(amount);
  return image;
}
}  // namespace ImageExtension

namespace ToggleExtension {
inline void RegOnValueChangedEvent(Engine::Toggle* toggle, std::function<void(bool)> action) {
  toggle->OnValueChanged().AddListener(std::move(action));
}
}  // namespace ToggleExtension

namespace TextureExtensions {
// A sprite over the whole texture with its pivot at the centre.
inline std::shared_ptr<Engine::Sprite> CreateSprite(std::shared_ptr<Engine::Texture> texture) {
  return Engine::Sprite::Create(std::move(texture));
}
}  // namespace TextureExtensions

}  // namespace Marigold
