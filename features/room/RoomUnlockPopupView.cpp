#include "features/room/RoomUnlockPopupView.h"

#include "features/common/ViewTexts.h"
#include "features/room/RoomTutorialMgr.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"

namespace RevadadIvi::Room {

using Loom::Utility::UIButton;

std::unique_ptr<Loom::BaseLogic> RoomUnlockPopupView::CreateLogic(const Loom::ObjectArray&) { return nullptr; }

void RoomUnlockPopupView::AddEvent() {
  UIButton::AddButtonListener(FindChild("root/btn_continue"), [] {
    if (auto* ui = Loom::App::UI()) ui->Close<RoomUnlockPopupView>();
    RoomTutorialMgr::Instance().StartTutorial();
  });
  UIButton::AddButtonListener(FindChild("root/btn_skip"), [] {
    if (auto* ui = Loom::App::UI()) ui->Close<RoomUnlockPopupView>();
  });
}

void RoomUnlockPopupView::Start() {
  UIView::Start();
  Common::TranslateTexts(Owner());
}

}  // namespace RevadadIvi::Room
