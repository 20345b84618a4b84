#pragma once
// The completion reward of a room: the room's reward count of the host's reward item, or twice as
// many after a rewarded ad. A claim stores the claim with the reward in one save, reports it,
// announces "ROOM_REWARD_COLLECTED", flies one icon per item onto the item counter, then closes;
// from the room screen the game then returns to the home screen's room list. A reward already
// claimed grants nothing. Open arguments: [0] the room (RoomConfigPtr), [1] the source
// ("room_view", "room_list").
#include <memory>
#include <string>

#include "features/room/RoomConfigData.h"
#include "framework/ui/UIView.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

namespace RevadadIvi::Room {

class RoomRewardsPopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/RevadadIvi/Room/Bundles/Prefab/UI/Popup/RoomRewardsPopup.prefab"};
  static constexpr const char* DoubleRewardPlacement = "double_hint_rv";
  static constexpr float FlySeconds = 0.5f;
  static constexpr double FlyIntervalSeconds = 0.3;
  static constexpr double CloseDelaySeconds = 0.6;

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void ScriptGenerator() override;
  void AddEvent() override;
  void OnEnter() override;

  void UpdateView();
  // The claim, doubled after a rewarded ad; false when there was nothing to claim.
  bool EarnReward(bool isDouble);
  Engine::Task<void> PlayAnimation(int claimNum);
  Engine::Task<void> PlayFlyAnimation();

  // The input without every character that is not a decimal digit.
  static std::string ExtractNumbers(const std::string& input);

 private:
  void OnClaimMultiple();
  // Closes the popup; from the room screen the game goes on to the room list.
  void Leave();

  Engine::Ref<Engine::Node> obj_trail;
  Engine::Ref<Engine::Node> img_reward;
  Engine::Ref<Engine::Node> img_reward_bg;
  Engine::Ref<Engine::Text> txt_reward;
  Engine::Ref<Engine::CanvasGroup> cg_hints_bg_parent;
  Engine::Ref<Engine::Text> txt_red;
  Engine::Ref<Engine::Node> btn_claim_multiple;
  Engine::Ref<Engine::Node> btn_claim;
  Engine::Ref<Engine::Node> flyFrom;
  Engine::Ref<Engine::Node> flyTarget;
  RoomConfigPtr _roomConfigData;
  std::string _from;
  bool _claimed = false;
};

}  // namespace RevadadIvi::Room
