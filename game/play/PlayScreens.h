#pragma once
// The screens the level controller opens and closes. The game root installs the real ones (the
// loading view, the play screen, the level popups); tests install their own.
#include <functional>
#include <string>

#include "game/play/GamePlayModel.h"

namespace Marigold {

class IPlayScreens {
 public:
  virtual ~IPlayScreens() = default;
  virtual void OpenLoadingView() = 0;
  // Download progress as a fraction 0..1.
  virtual void SetLoadingProgress(float progress) = 0;
  virtual void CloseLoadingView() = 0;
  // The play screen, valid until CloseGameView's callback; null when it cannot open.
  virtual IGameScreen* OpenGameView() = 0;
  // Closes the play screen at once; the callback runs when it is gone.
  virtual void CloseGameView(std::function<void()> callback) = 0;
  virtual void OpenGameFailedPopup() = 0;
  virtual void OpenToastPopup(const std::string& text) = 0;
  // The first-level guide has ended (true while there is no guide).
  virtual bool IsGuideComplete() = 0;
};

}  // namespace Marigold
