/*
 * Grants a room's completion reward once and plays the icons that carry it to the counter. Both
 * buttons end in EarnReward, the multiple one by way of a rewarded ad; it checks the claim, stores
 * it and starts PlayAnimation, which runs one flight per item and then calls Leave. The grant is
 * stored before the animation starts, so closing the popup early costs the player nothing. The two
 * number labels serve as the animation's counters, and each landing icon moves them by one.
 */
#include "features/room/RoomRewardsPopup.h"

#include <any>

#include "features/common/ViewTexts.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomView.h"
#include "framework/core/App.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/LogKit.h"
#include "framework/ui/BezierUtility.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "platform/core/Numbers.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/ads/RewardedAd.h"
#include "services/analytics/Analytics.h"

namespace RevadadIvi::Room {

using Loom::Utility::UIButton;

std::unique_ptr<Loom::BaseLogic> RoomRewardsPopup::CreateLogic(const Loom::ObjectArray& args) {
  if (!args.empty()) {
    // An argument of another type is skipped, which leaves the room null; EarnReward then grants
    // nothing and closes the popup.
    if (auto* room = std::any_cast<RoomConfigPtr>(&args[0])) _roomConfigData = *room;
  }
  if (args.size() > 1) {
    if (auto* from = std::any_cast<std::string>(&args[1])) _from = *from;
  }
  return nullptr;
}

void RoomRewardsPopup::ScriptGenerator() {
  auto text = [this](const char* path) { return Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>(path)); };
  obj_trail = ChildRef("root/obj_trail");
  img_reward = ChildRef("root/img_reward");
  img_reward_bg = ChildRef("root/img_reward/img_reward_bg");
  txt_reward = text("root/img_reward/img_reward_bg/txt_reward");
  cg_hints_bg_parent =
      Engine::Ref<Engine::CanvasGroup>(FindChildComponent<Engine::CanvasGroup>("root/cg_hints_bg_parent"));
  txt_red = text("root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red");
  btn_claim_multiple = ChildRef("root/btn_claim_multiple");
  btn_claim = ChildRef("root/btn_claim");
  flyFrom = ChildRef("root/obj_fly_from");
  flyTarget = ChildRef("root/cg_hints_bg_parent/obj_fly_target");
}

void RoomRewardsPopup::AddEvent() {
  UIButton::AddButtonListener(btn_claim.Get(), [this] { EarnReward(false); });
  UIButton::AddButtonListener(btn_claim_multiple.Get(), [this] { OnClaimMultiple(); });
}

void RoomRewardsPopup::OnEnter() {
  UIView::OnEnter();
  Common::TranslateTexts(Owner());
  UpdateView();
  Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::MediumImpact);
}

void RoomRewardsPopup::UpdateView() {
  auto handler = RoomMgr::Instance().GetRoomHandler();
  if (txt_reward) txt_reward->SetText("x" + std::to_string(_roomConfigData ? _roomConfigData->reward1_num : 0));
  if (txt_red) txt_red->SetText(std::to_string(handler ? handler->GetRoomCompleteRewardNum() : 0));
}

void RoomRewardsPopup::OnClaimMultiple() {
  // After a claim the button must not start another ad, since its reward would be refused anyway.
  if (_claimed) return;
  Marigold::ShowRewardAdFor(DoubleRewardPlacement, Engine::Ref<Engine::Component>(this), [this] { EarnReward(true); });
}

// The false result covers a repeated call, which changes nothing, as well as a missing or
// unavailable reward, which also closes the popup.
bool RoomRewardsPopup::EarnReward(bool isDouble) {
  if (_claimed) return false;
  // Set before anything else, so that a plain claim and an ad's callback arriving later cannot
  // both grant. It is not reset, so one popup handles one claim.
  _claimed = true;
  auto& mgr = RoomMgr::Instance();
  auto handler = mgr.GetRoomHandler();
  if (!_roomConfigData || !handler || !mgr.IsRewardAvailable(*_roomConfigData)) {
    Loom::LogKit::W("[room] 房间奖励已领取或不存在");
    Leave();
    return false;
  }
  // A reward of 3 gives 3, or 6 when doubled; the same amount is reported, granted, shown and used
  // as the number of icons.
  const int amount = _roomConfigData->reward1_num * (isDouble ? 2 : 1);
  Third::Analytics::Track("room_rewardclaim", {{"level_name", _roomConfigData->assetId},
                                               {"source", _from},
                                               {"claimoption", isDouble ? "mutli" : "regular"},
                                               {"claim_num", amount}});
  // The claim mark and the reward reach the preference file in one save.
  auto* storage = Loom::App::LocalStorage();
  if (storage) storage->SetData(RoomMgr::RewardCollectedKey(_roomConfigData->assetId), 1);
  handler->EarnRoomCompleteReward(amount);
  if (storage) storage->Save();
  // The label has to show the final amount before the flights begin, because they count it down
  // from its text.
  if (txt_reward) txt_reward->SetText("x" + std::to_string(amount));
  if (btn_claim) btn_claim->SetActive(false);
  if (btn_claim_multiple) btn_claim_multiple->SetActive(false);
  PlayAnimation(amount).Forget();
  // Sent without waiting for the icons, so listeners hear of the claim while the popup is still
  // open.
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent(Define::Event::ROOM_REWARD_COLLECTED);
  return true;
}

// Flights start 0.3 s apart but last 0.5 s, so they overlap. With 4 items they start at 0, 0.3,
// 0.6 and 0.9 s, the last lands at about 1.4 s and the popup closes at about 1.8 s.
Engine::Task<void> RoomRewardsPopup::PlayAnimation(int claimNum) {
  // The token ties the delays to the popup's node, so destroying the node cancels them.
  Engine::CancellationToken token = Owner().DestroyToken();
  if (auto* group = cg_hints_bg_parent.Get()) Engine::Tween::Fade(group, 1.0f, 0.2f);
  for (int i = 0; i < claimNum; ++i) {
    auto flight = PlayFlyAnimation();
    co_await std::move(flight);
  }
  co_await Engine::Delay(CloseDelaySeconds, false, token);
  Leave();
}

// Launches one icon and returns after the interval, not after the landing. When a needed node is
// missing, the interval still passes but the labels stay as they are.
Engine::Task<void> RoomRewardsPopup::PlayFlyAnimation() {
  Engine::CancellationToken token = Owner().DestroyToken();
  Engine::Node* root = FindChild("root");
  if (obj_trail && root && flyFrom && flyTarget) {
    Engine::NodePtr icon = Engine::Instantiate(*obj_trail, root);
    icon->SetActive(true);
    const Engine::Vec3 from = flyFrom->Rect().Position();
    const Engine::Vec3 to = flyTarget->Rect().Position();
    icon->Rect().SetPosition(from);
    // The midpoint moved 2 units along x bends the path sideways instead of letting it run
    // straight to the target.
    const Engine::Vec3 control = (from + to) * 0.5f + Engine::Vec3{2, 0, 0};
    Engine::Ref<Engine::Node> flying(icon.get());
    // The landing callback may run after the popup is gone, so it holds a reference to check
    // rather than a bare this.
    Engine::Ref<RoomRewardsPopup> self(this);
    Engine::Tween::Scale(flying, {0.6f, 0.6f, 1}, FlySeconds).SetEase(Engine::Ease::Linear);
    Engine::Tween::Path(flying, Loom::BezierUtility::GetBezierPointList(from, control, to, 4), FlySeconds,
                        Engine::PathType::CatmullRom)
        .OnComplete([self, flying] {
          auto* popup = self.Get();
          if (!popup) return;
          Marigold::AudioExtension::PlayEffect(Loom::App::Audio(), Marigold::AudioPath::REWARD_GET);
          Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::MediumImpact);
          if (auto* red = popup->txt_red.Get())
            if (auto count = Engine::ParseInt(red->GetText())) red->SetText(std::to_string(*count + 1));
          if (auto* reward = popup->txt_reward.Get()) {
            // The label reads like "x2", so the digits are taken out before parsing; text without
            // digits leaves it unchanged.
            if (auto left = Engine::ParseInt(ExtractNumbers(reward->GetText()))) {
              reward->SetText("x" + std::to_string(*left - 1));
              // The old value 1 means this icon was the last: the label goes from "x1" to "x0" and
              // its background is hidden.
              if (*left == 1 && popup->img_reward_bg) popup->img_reward_bg->SetActive(false);
            }
          }
          if (flying) flying->SetActive(false);
        });
  }
  co_await Engine::Delay(FlyIntervalSeconds, false, token);
}

// Signs and separators vanish too, so "x1,200" becomes "1200" and "-5" becomes "5".
std::string RoomRewardsPopup::ExtractNumbers(const std::string& input) {
  std::string digits;
  for (char c : input)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

void RoomRewardsPopup::Leave() {
  auto* ui = Loom::App::UI();
  // The room screen is open only while the game is in its room procedure.
  const bool inRoom = ui && ui->GetUI<RoomView>();
  // The room screen was looked up before this close. The check avoids a second close of a popup
  // already on its way out.
  if (ui && !ui->IsClosing(typeid(RoomRewardsPopup))) ui->Close<RoomRewardsPopup>();
  if (!inRoom) return;
  if (auto handler = RoomMgr::Instance().GetRoomHandler()) handler->CloseRoom(true);
}

}  // namespace RevadadIvi::Room
