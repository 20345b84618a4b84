#pragma once
// The game's answers to the room feature: room tokens are the player's coins, the room reward is
// hints, the level is the mainline level, leaving a room goes home, and the room tutorial is the
// twelve-step script that walks a new player from the result screen into the first room.
#include "features/room/IRoomHandler.h"

namespace Marigold {

class RoomHandler : public RevadadIvi::Room::IRoomHandler {
 public:
  void CloseRoom(bool isToRoomList) override;
  RevadadIvi::Common::GatewayMode GetGatewayMode() override;
  int GetRoomPatchToken() override;
  void CostRoomPatchToken(int cost) override;
  int GetMainlineLevel() override;
  RevadadIvi::Room::RoomTutorialConfigPtr GetTutorialConfig(int step) override;
  void EarnRoomCompleteReward(int num) override;
  int GetRoomCompleteRewardNum() override;

  // The home screen's room button for a home layout type; "" for a layout without one.
  static const char* RoomButtonPath(int mainViewType);
};

}  // namespace Marigold
