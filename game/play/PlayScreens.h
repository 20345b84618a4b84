#pragma once
// The screens the level controller opens and closes. The game root installs the real ones (the
// loading view, the play screen, the level popups); tests install their own.
#include <functional>
#include <string>

#include "framework/core/ObjectArray.h"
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
  // What the play screen opens: the result screen at the end of the success sequence, the
  // hard-level popups at the start and the end of a hard level, the settings panel.
  virtual void OpenGameSuccessView() = 0;
  virtual void OpenGameHardStartPopup() = 0;
  virtual void OpenGameHardEndPopup() = 0;
  virtual void OpenSettingView(bool fromLevel) = 0;
  // The check-mode list, where a reviewer leaves a level for; element 0 of args, when present,
  // the reviewer's name.
  virtual void EnterCheckMode(const Loom::ObjectArray& args) = 0;

  // Debug switches: a hint collects at once; patch hit areas are drawn.
  virtual bool IsQuickPatch() = 0;
  virtual bool IsShowRaycastArea() = 0;
};

// Stands in while no screens are installed: opens nothing and logs what would have opened; no
// debug switch is on. Tests derive from it to watch what they need.
class HeadlessPlayScreens : public IPlayScreens {
 public:
  void OpenLoadingView() override { Missing("LoadingView"); }
  void SetLoadingProgress(float) override {}
  void CloseLoadingView() override {}
  IGameScreen* OpenGameView() override {
    Missing("GameView");
    return nullptr;
  }
  void CloseGameView(std::function<void()> callback) override {
    if (callback) callback();
  }
  void OpenGameFailedPopup() override { Missing("GameFailedPopup"); }
  void OpenToastPopup(const std::string& text) override { Missing("ToastPopup: " + text); }
  void OpenGameSuccessView() override { Missing("GameSuccessView"); }
  void OpenGameHardStartPopup() override { Missing("GameHardStartPopup"); }
  void OpenGameHardEndPopup() override { Missing("GameHardEndPopup"); }
  void OpenSettingView(bool) override { Missing("SettingView"); }
  void EnterCheckMode(const Loom::ObjectArray&) override { Missing("ProcedureCheckMode"); }
  bool IsQuickPatch() override { return false; }
  bool IsShowRaycastArea() override { return false; }

 protected:
  static void Missing(const std::string& what);
};

}  // namespace Marigold
