#pragma once
// The logic objects of the login view and the home view.
//
// LoginLogic (made by LoginView when it opens): waits for "LOGIN_1001", then closes its view with
// the exit animation and enters the level procedure at the current mainline level. Nothing in the
// game raises "LOGIN_1001"; the login view opens only on a socket disconnect, which the game's
// flow does not start.
// MainLogic: the home view's logic object; it does nothing, and nothing makes one.
#include "framework/ui/BaseLogic.h"

namespace Loom {
class UIBase;
}

namespace Marigold {

class LoginLogic : public Loom::BaseLogic {
 public:
  explicit LoginLogic(Loom::UIBase& view) : _view(&view) {}

  void OnBeforeStart() override;
  void OnEnter() override;
  void OnRefresh() override {}
  void OnExit() override {}
  void OnDestroy() override;

  // Closes the login view (its own class), with its exit animation.
  void Close();
  void OnLoginBtnClick();

 private:
  Loom::UIBase* _view;
};

class MainLogic : public Loom::BaseLogic {
 public:
  explicit MainLogic(Loom::UIBase& view) : _view(&view) {}

  void OnBeforeStart() override {}
  void OnEnter() override {}
  void OnRefresh() override {}
  void OnUpdate() override {}
  void OnExit() override {}

  Loom::UIBase* View() const { return _view; }

 private:
  Loom::UIBase* _view;
};

}  // namespace Marigold
