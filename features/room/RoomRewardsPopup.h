#pragma once
// The completion reward of a room: the room's reward count of the host's reward item. Claiming
// stores the claim with the reward in one save, announces "ROOM_REWARD_COLLECTED", closes, and
// from the room screen returns to the home screen's room list. A reward already claimed grants
// nothing. Open arguments: [0] the room (RoomConfigPtr), [1] the source ("room_view", "room_list").
#include <memory>
#include <string>

#include "features/room/RoomConfigData.h"
#include "framework/ui/UIView.h"

namespace RevadadIvi::Room {

class RoomRewardsPopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/RevadadIvi/Room/Bundles/Prefab/UI/Popup/RoomRewardsPopup.prefab"};

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void AddEvent() override;
  void OnEnter() override;

  // Grants `multiple` times the room's reward once; false when there is nothing to claim.
  bool Claim(int multiple);

 private:
  RoomConfigPtr _roomConfigData;
  std::string _from;
};

}  // namespace RevadadIvi::Room
