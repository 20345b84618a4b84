#pragma once
// The room feature's screens as the game opens them: the loading overlay, the room screen (also
// from the room list's go button), the reward, reward display and room-unlocked popups; the coin shortage (the
// game's find-more-coins popup) and the debug quick-complete switch answered by the game.
#include "features/room/RoomMgr.h"

namespace Marigold {

class RoomViews : public RevadadIvi::Room::IRoomViews {
 public:
  void OpenLoading(std::function<void()> closeAction) override;
  void SetLoadingCloseButtonVisible(bool visible) override;
  void SetLoadingProgress(float progress) override;
  void CloseLoading() override;
  void OpenRoomView() override;
  void CloseRoomView(std::function<void()> callback) override;
  void OpenRewardsPopup(const RevadadIvi::Room::RoomConfigPtr& room, const std::string& source) override;
  void OpenUnlockPopup() override;
  void OpenRewardDisplay(const RevadadIvi::Room::RoomConfigPtr& room) override;
  void OnRoomInitialized() override;
  void EnterRoom() override;
  void OpenFindMoreCoin() override;
  bool IsQuickPatch() override;
};

}  // namespace Marigold
