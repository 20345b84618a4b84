#include "features/room/RoomRewardsPopup.h"

#include <any>

#include "features/common/ViewTexts.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomMgr.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/ui/Text.h"
#include "services/analytics/Analytics.h"

namespace RevadadIvi::Room {

std::unique_ptr<Loom::BaseLogic> RoomRewardsPopup::CreateLogic(const Loom::ObjectArray& args) {
  if (!args.empty()) {
    if (auto* room = std::any_cast<RoomConfigPtr>(&args[0])) _roomConfigData = *room;
  }
  if (args.size() > 1) {
    if (auto* from = std::any_cast<std::string>(&args[1])) _from = *from;
  }
  return nullptr;
}

void RoomRewardsPopup::AddEvent() {
  if (Engine::Node* claim = FindChild("root/btn_claim"))
    Loom::Utility::UIButton::AddButtonListener(claim, [this] { Claim(1); });
  // Claiming twice as much goes through a rewarded ad, which this build does not show.
  if (Engine::Node* multiple = FindChild("root/btn_claim_multiple")) multiple->SetActive(false);
}

void RoomRewardsPopup::OnEnter() {
  UIView::OnEnter();
  Common::TranslateTexts(*GetNode());
  auto handler = RoomMgr::Instance().GetRoomHandler();
  if (auto* text = FindChildComponent<Engine::Text>("root/img_reward/img_reward_bg/txt_reward"))
    text->SetText("x" + std::to_string(_roomConfigData ? _roomConfigData->reward1_num : 0));
  if (auto* text = FindChildComponent<Engine::Text>("root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red"))
    text->SetText(std::to_string(handler ? handler->GetRoomCompleteRewardNum() : 0));
}

bool RoomRewardsPopup::Claim(int multiple) {
  auto& mgr = RoomMgr::Instance();
  auto handler = mgr.GetRoomHandler();
  bool granted = false;
  if (_roomConfigData && handler && mgr.IsRewardAvailable(*_roomConfigData)) {
    auto* storage = Loom::App::LocalStorage();
    if (storage) storage->SetData(RoomMgr::RewardCollectedKey(_roomConfigData->assetId), 1);
    handler->EarnRoomCompleteReward(_roomConfigData->reward1_num * multiple);
    if (storage) storage->Save();
    Third::Analytics::Track("room_reward", {{"level_name", _roomConfigData->assetId}, {"num", _roomConfigData->reward1_num * multiple}});
    if (auto* bus = Loom::App::Event()) bus->DispatchEvent(Define::Event::ROOM_REWARD_COLLECTED);
    granted = true;
  }
  std::string from = _from;
  if (auto* ui = Loom::App::UI()) ui->Close<RoomRewardsPopup>();
  if (from == "room_view" && handler) handler->CloseRoom(true);
  return granted;
}

}  // namespace RevadadIvi::Room
