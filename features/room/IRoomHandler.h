#pragma once
// What the room feature asks of the host game: currencies, level, environment, leaving the room
// screen and the tutorial script. The host hands one to RoomMgr::InitializeWithHandler.
#include "features/room/GatewayMode.h"
#include "features/room/RoomTutorialConfig.h"

namespace RevadadIvi::Room {

class IRoomHandler {
 public:
  virtual ~IRoomHandler() = default;
  // Leaves the room screen; with isToRoomList the host shows its room list.
  virtual void CloseRoom(bool isToRoomList) = 0;
  virtual Common::GatewayMode GetGatewayMode() = 0;
  virtual int GetRoomPatchToken() = 0;
  virtual void CostRoomPatchToken(int cost) = 0;
  virtual int GetMainlineLevel() = 0;
  // Step 1, 2, ...; null after the last.
  virtual RoomTutorialConfigPtr GetTutorialConfig(int step) = 0;
  virtual void EarnRoomCompleteReward(int num) = 0;
  virtual int GetRoomCompleteRewardNum() = 0;
};

}  // namespace RevadadIvi::Room
