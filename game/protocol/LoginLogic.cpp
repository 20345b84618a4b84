/*
 * Listens for the login click from before the view starts; a click closes the view first and then
 * enters the player's current mainline level.
 */
#include "game/protocol/LoginLogic.h"

#include <typeinfo>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIKit.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/GameplayParam.h"
#include "game/data/PlayerDataManager.h"

namespace Marigold {

void LoginLogic::OnBeforeStart() {
  if (auto* bus = Loom::App::Event())
    bus->AddEvent(Define::UI::LOGINBTNCLICK, Loom::EventDelegate<>([this] { OnLoginBtnClick(); }), this);
  Loom::LogKit::I("LoginLogic BeforeStart");
}

void LoginLogic::OnEnter() { Loom::LogKit::I("LoginLogic OnEnter"); }

void LoginLogic::OnDestroy() {
  Loom::LogKit::I("LoginLogic OnDestory");
  BaseLogic::OnDestroy();
}

void LoginLogic::Close() {
  // Dereferencing the pointer inside typeid gives the class of the actual view object, so the
  // close request names that view and not UIBase.
  if (auto* ui = Loom::App::UI()) ui->Close(typeid(*_view));
}

void LoginLogic::OnLoginBtnClick() {
  Close();
  GameplayParam param{
      .isCheckMode = false, .levelIdx = PlayerDataManager::Instance().CurrMainlineLevel(), .levelConfig = nullptr};
  GoToLevel(param);
}

}  // namespace Marigold
