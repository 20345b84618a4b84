/*
 * Attaches actions to buttons and event triggers, wrapping each so that a shared pre-callback
 * hears the sound and vibration types before the action runs. Both routes also set the node's
 * click scale effect through ChangeClickHandler.
 */
#include "framework/ui/UtilityUIButton.h"

#include "framework/ui/UIButtonClickScaleEffect.h"
#include "platform/ui/Selectable.h"

namespace Loom::Utility {

// Static, so a handler set here hears the clicks of all buttons wired through AddButtonListener.
UIButton::PreCallback UIButton::BtnClickPreCallback;
UIButton::PreCallback UIButton::BtnTriggerPreCallback;

void UIButton::AddButtonListener(Engine::Button* btn, std::function<void()> action, BtnEffectType effectType,
                                 BtnSoundType soundType, BtnVibrationType vibrationType) {
  if (!btn) return;
  ChangeClickHandler(btn->GetNode(), effectType);
  // A repeated call replaces the earlier action, along with listeners added elsewhere.
  btn->OnClick().RemoveAllListeners();
  btn->OnClick().AddListener([soundType, vibrationType, action = std::move(action)] {
    // Invoked even when action is empty, so a button with no action still reports its click.
    BtnClickPreCallback.Invoke(soundType, vibrationType);
    if (action) action();
  });
}

void UIButton::AddButtonListener(Engine::Node* go, std::function<void()> action, BtnEffectType effectType,
                                 BtnSoundType soundType, BtnVibrationType vibrationType) {
  if (!go) return;
  AddButtonListener(go->GetComponent<Engine::Button>(), std::move(action), effectType, soundType, vibrationType);
}

void UIButton::AddEventTriggerListener(Engine::Node* go, std::function<void()> action,
                                       Engine::EventTriggerType eventTriggerType, BtnEffectType effectType,
                                       BtnSoundType soundType, BtnVibrationType vibrationType) {
  if (!go) return;
  auto* trigger = go->GetOrAddComponent<Engine::EventTrigger>();
  // Nothing is removed first, so calling twice for one event type adds a second listener.
  trigger->AddListener(eventTriggerType,
                       [soundType, vibrationType, action = std::move(action)](Engine::PointerEventData&) {
                         BtnTriggerPreCallback.Invoke(soundType, vibrationType);
                         if (action) action();
                       });
  ChangeClickHandler(go, effectType);
}

void UIButton::ChangeClickHandler(Engine::Node* obj, BtnEffectType effectType) {
  if (!obj) return;
  while (auto* effect = obj->GetComponent<UIButtonClickScaleEffect>()) obj->RemoveComponent(effect);
  while (auto* effect = obj->GetComponent<UIButtonClickScaleInnerEffect>()) obj->RemoveComponent(effect);
  // The loops above removed both kinds, so going from Scale to ScaleInner leaves just the inner
  // effect, and a type that is neither leaves none.
  if (effectType == BtnEffectType::Scale) obj->AddComponent<UIButtonClickScaleEffect>();
  if (effectType == BtnEffectType::ScaleInner) obj->AddComponent<UIButtonClickScaleInnerEffect>();
}

}  // namespace Loom::Utility
