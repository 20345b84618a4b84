#pragma once
// Wiring of every button: one listener per button that runs the process-wide pre-click hook
// (which plays the click sound and haptic the game installs on it) and then the button's action,
// plus a press effect.
#include <cstdint>
#include <functional>

#include "platform/ui/EventTrigger.h"
#include "platform/ui/UiEvent.h"

namespace Engine {
class Button;
class Node;
}  // namespace Engine

namespace Loom::Utility {

enum class BtnEffectType : std::int32_t { None = 0, Scale = 1, ScaleInner = 2 };
enum class BtnSoundType : std::int32_t { None = 0, NormalClick = 1 };
enum class BtnVibrationType : std::int32_t { None = 0, LightImpact = 1 };

class UIButton {
 public:
  using PreCallback = Engine::UiEvent<BtnSoundType, BtnVibrationType>;
  // Runs before every action wired by AddButtonListener.
  static PreCallback BtnClickPreCallback;
  // Runs before every action wired by AddEventTriggerListener (nothing subscribes to it).
  static PreCallback BtnTriggerPreCallback;

  // Replaces the listeners code added to the button by one that runs the hook, then the action;
  // swaps the press effect. Wiring a button again replaces its action and effect.
  static void AddButtonListener(Engine::Button* btn, std::function<void()> action,
                                BtnEffectType effectType = BtnEffectType::Scale,
                                BtnSoundType soundType = BtnSoundType::NormalClick,
                                BtnVibrationType vibrationType = BtnVibrationType::LightImpact);
  static void AddButtonListener(Engine::Node* go, std::function<void()> action,
                                BtnEffectType effectType = BtnEffectType::Scale,
                                BtnSoundType soundType = BtnSoundType::NormalClick,
                                BtnVibrationType vibrationType = BtnVibrationType::LightImpact);
  // Appends one pointer-event entry (earlier entries stay) and swaps the press effect.
  static void AddEventTriggerListener(Engine::Node* go, std::function<void()> action,
                                      Engine::EventTriggerType eventTriggerType,
                                      BtnEffectType effectType = BtnEffectType::Scale,
                                      BtnSoundType soundType = BtnSoundType::NormalClick,
                                      BtnVibrationType vibrationType = BtnVibrationType::LightImpact);
  // Removes both press effects at once, then adds the one asked for.
  static void ChangeClickHandler(Engine::Node* obj, BtnEffectType effectType);
};

}  // namespace Loom::Utility
