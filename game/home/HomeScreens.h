#pragma once
// What the home screens open that lives above them or is built elsewhere: the room screen, the
// hint reward popups, the replay popup, the debug menu, the check-mode list and the toast. The
// game root installs the one implementation at start-up; while none is installed (tests that
// install nothing) each request is logged and dropped.
#include <string>

#include "game/data/LevelConfigData.h"

namespace Marigold {

enum class HomeToastPosition { BottomCenter, MiddleCenter };

class IHomeScreens {
 public:
  virtual ~IHomeScreens() = default;
  // The room procedure, no arguments.
  virtual void EnterRoom() = 0;
  // The check-mode procedure, no arguments.
  virtual void EnterCheckMode() = 0;
  virtual void OpenCollectHintsPopup() = 0;
  virtual void OpenCollectHintsNofullPopup() = 0;
  // The replay popup of a level already played.
  virtual void OpenLvPlayedPopup(const LevelConfigPtr& level) = 0;
  virtual void OpenCheatView() = 0;
  // A black toast; duration in seconds.
  virtual void ShowToast(const std::string& text, float duration, HomeToastPosition position) = 0;
  // Whether the result screen of a won level is open.
  virtual bool IsGameSuccessViewOpen() = 0;

  // The installed screens, or the logging stand-in.
  static IHomeScreens& Get();
  // Installs the screens (null puts the stand-in back); the caller keeps them alive.
  static void Install(IHomeScreens* screens);
};

}  // namespace Marigold
