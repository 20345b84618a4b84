/*
 * Turns the room feature's requests for screens into calls on the UI service, the home screens and
 * the cheat manager. The UI service is looked up on each call, and without one the open and update
 * requests do nothing. The loading calls find their overlay by type, so no pointer to it is kept
 * between them.
 */
#include "game/home/RoomViews.h"

#include <any>

#include "features/common/LoadingTopView.h"
#include "features/room/RoomList.h"
#include "features/room/RoomRewardDisplayView.h"
#include "features/room/RoomRewardsPopup.h"
#include "features/room/RoomUnlockPopupView.h"
#include "features/room/RoomView.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/home/HomeScreens.h"
#include "game/play/ConfirmPopup.h"
#include "game/tools/CheatManager.h"

namespace Marigold {

using Loom::App;
using RevadadIvi::Common::LoadingTopView;

namespace {
LoadingTopView* Loading() { return App::UI() ? App::UI()->GetUI<LoadingTopView>() : nullptr; }
}  // namespace

void RoomViews::OpenLoading(std::function<void()> closeAction) {
  // The action is attached once OpenSync has returned, so code that runs while the overlay opens
  // cannot count on it. If no overlay opens, the action is dropped without being run.
  if (auto* view = App::UI() ? App::UI()->OpenSync<LoadingTopView>() : nullptr)
    view->CloseAction = std::move(closeAction);
}

void RoomViews::SetLoadingCloseButtonVisible(bool visible) {
  if (auto* view = Loading()) view->SetCloseButtonVisible(visible);
}

void RoomViews::SetLoadingProgress(float progress) {
  if (auto* view = Loading()) view->SetProgress(progress);
}

void RoomViews::CloseLoading() {
  if (auto* ui = App::UI()) ui->Close<LoadingTopView>();
}

void RoomViews::OpenRoomView() {
  if (auto* ui = App::UI()) ui->OpenSync<RevadadIvi::Room::RoomView>();
}

void RoomViews::CloseRoomView(std::function<void()> callback) {
  // The callback is handed on in both cases: to Close when the room view is found, or run at once
  // when it is not, so a caller that continues from it is not left waiting.
  if (auto* ui = App::UI(); ui && ui->GetUI<RevadadIvi::Room::RoomView>())
    ui->Close<RevadadIvi::Room::RoomView>(std::move(callback), true);
  else if (callback)
    callback();
}

void RoomViews::EnterRoom() { IHomeScreens::Get().EnterRoom(); }

// The index is shared by all users of RoomList, so this reset is not limited to one list on
// screen.
void RoomViews::OnRoomInitialized() { RevadadIvi::Room::RoomList::CurrentRoomIndex = -1; }

void RoomViews::OpenRewardsPopup(const RevadadIvi::Room::RoomConfigPtr& room, const std::string& source) {
  // The popup receives its arguments by position, room first and source second. Each std::any
  // holds its own copy, and reading the source back takes exactly std::string.
  if (auto* ui = App::UI()) ui->OpenSync<RevadadIvi::Room::RoomRewardsPopup>({std::any(room), std::any(source)});
}

void RoomViews::OpenUnlockPopup() {
  if (auto* ui = App::UI()) ui->OpenSync<RevadadIvi::Room::RoomUnlockPopupView>();
}

void RoomViews::OpenRewardDisplay(const RevadadIvi::Room::RoomConfigPtr& room) {
  if (auto* ui = App::UI()) ui->OpenSync<RevadadIvi::Room::RoomRewardDisplayView>({std::any(room)});
}

void RoomViews::OpenFindMoreCoin() {
  if (auto* ui = App::UI()) ui->OpenSync<FindMoreCoinPopup>();
}

bool RoomViews::IsQuickPatch() { return CheatManager::Instance().IsQuickPatch(); }

}  // namespace Marigold
