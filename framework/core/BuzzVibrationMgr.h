#pragma once
// Haptic feedback. BuzzVibrationMgr is the game's service: the player's on/off choice lives under
// the storage key "VIBRATION" (int, 1 on), read once by Initialize; Haptic plays a short haptic of
// a kind while it is on. The kind handed to the phone is one step stronger than the one asked for
// (LightImpact plays as MediumImpact, MediumImpact as HeavyImpact; HeavyImpact stays), which is how
// the game's feedback has always felt. A haptic that cannot be played is skipped silently.
//
//   BuzzVibrationMgr::Instance().Haptic(HapticKind::LightImpact);
//
// VibrationController is a small component with its own switch and one light impact, played as
// asked; nothing in the game places it. Main thread only.
#include "framework/core/HapticKind.h"
#include "framework/core/Singleton.h"
#include "platform/core/Component.h"

namespace Loom {

class BuzzVibrationMgr : public Singleton<BuzzVibrationMgr> {
 public:
  static constexpr const char* VibrationKey = "VIBRATION";

  // Prepares the phone's haptic engine, then reads the switch (on unless "VIBRATION" holds
  // something other than 1).
  void Initialize() override;
  // Does nothing.
  void Dispose() override {}

  void Haptic(HapticKind type);
  // Stores 1 or 0 under "VIBRATION" at once.
  void SetEnable(bool enable);
  bool GetEnable() const { return enable; }

  // Off until Initialize.
  bool enable = false;

 private:
  friend class Singleton<BuzzVibrationMgr>;
  BuzzVibrationMgr() = default;
};

}  // namespace Loom

namespace Carrow::Tumbleloop::Vibration {

class VibrationController : public Engine::Component {
 public:
  // The last one created, or null once it is gone.
  static VibrationController* instance;

  bool vibrate() const { return _vibrate; }
  void SetVibrate(bool vibrate) { _vibrate = vibrate; }
  // A light impact, when switched on.
  void Impact();

  // Creation prepares the phone's haptic engine; destruction releases it.
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _vibrate = false;
};

}  // namespace Carrow::Tumbleloop::Vibration
