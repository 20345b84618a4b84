/*
 * Plays haptics through the phone's haptic package, with every call wrapped in Quietly so that a
 * failure stays here. BuzzVibrationMgr checks its persisted switch first, while
 * VibrationController uses a switch of its own that is not stored.
 */
#include "framework/core/BuzzVibrationMgr.h"

#include "framework/core/App.h"
#include "platform/sdk/Haptics.h"

namespace Loom {
namespace {

using Engine::Sdk::Haptics;

// The package may throw (no haptic engine, a lost device); the caller never learns of it.
template <class F>
void Quietly(F&& call) {
  // Catches everything, including exceptions not derived from std::exception.
  try {
    call();
  } catch (...) {
  }
}

}  // namespace

void BuzzVibrationMgr::Initialize() {
  Quietly([] { Haptics::Prepare(); });
  auto* storage = App::LocalStorage();
  enable = (storage ? storage->GetData(VibrationKey, 1) : 1) == 1;
}

void BuzzVibrationMgr::Haptic(HapticKind type) {
  if (!enable) return;
  auto value = static_cast<int>(type);
  // Rejects values cast from outside the enum; Selection and HeavyImpact must stay its lowest and
  // highest members.
  if (value < static_cast<int>(HapticKind::Selection) || value > static_cast<int>(HapticKind::HeavyImpact)) return;
  int played = type == HapticKind::HeavyImpact ? value : value + 1;
  Quietly([played] { Haptics::Play(static_cast<Haptics::Kind>(played)); });
}

void BuzzVibrationMgr::SetEnable(bool value) {
  enable = value;
  // The switch already applies by now; without storage the choice lasts only for this run.
  if (auto* storage = App::LocalStorage()) storage->SetData(VibrationKey, value ? 1 : 0);
}

}  // namespace Loom

namespace Carrow::Tumbleloop::Vibration {

VibrationController* VibrationController::instance = nullptr;

void VibrationController::Awake() {
  instance = this;
  Loom::Quietly([] { Engine::Sdk::Haptics::Prepare(); });
}

void VibrationController::OnDestroy() {
  // If a newer controller has replaced this one, instance must keep pointing to the newer one.
  if (instance == this) instance = nullptr;
  Loom::Quietly([] { Engine::Sdk::Haptics::Release(); });
}

void VibrationController::Impact() {
  if (_vibrate) Loom::Quietly([] { Engine::Sdk::Haptics::Play(Engine::Sdk::Haptics::Kind::LightImpact); });
}

}  // namespace Carrow::Tumbleloop::Vibration
