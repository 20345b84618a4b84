/*
 * Wires the popup's two buttons; the step after CloseSelf goes to the tutorial manager's singleton
 * and uses nothing of the closed popup.
 */
#include "features/room/RoomUnlockPopupView.h"

#include "features/room/RoomTutorialMgr.h"
#include "framework/ui/UtilityUIButton.h"

namespace RevadadIvi::Room {

using Loom::Utility::UIButton;

void RoomUnlockPopupView::AddEvent() {
  UIButton::AddButtonListener(FindChild("root/btn_continue"), [this] {
    CloseSelf();
    RoomTutorialMgr::Instance().StartTutorial();
  });
  CloseOnClick("root/btn_skip");
}

}  // namespace RevadadIvi::Room
