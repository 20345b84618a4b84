/*
 * Two popups around the player's hints. The first learns at creation whether it was opened from a
 * won level, then either offers two claim buttons or credits all unclaimed hints at once. Both
 * ways lead into one coroutine that flies an icon per hint into a counter and closes the popup.
 * The stock is changed through PlayRules before that coroutine starts, so the two hint counts kept
 * here merely drive the display. The second popup draws a progress bar with its label and has no
 * state of its own.
 */
#include "game/play/GameCollectHintsPopup.h"

#include <algorithm>
#include <any>
#include <string>

#include "features/common/ViewTexts.h"
#include "framework/core/App.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/EventKit.h"
#include "framework/ui/BezierUtility.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "framework/core/UtilityTimer.h"
#include "game/data/AudioExtension.h"
#include "game/data/ConfigDefine.h"
#include "game/data/Define.h"
#include "game/data/OffsetAnimationComp.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/PlayRules.h"
#include "services/ads/RewardedAd.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/analytics/AnalyticsManager.h"

namespace Marigold {
namespace {

using Loom::App;

// Null while no play model exists, which the analytics call receives as it is. The pointer owns
// nothing, so it is passed straight on and not kept.
const LevelConfigData* RunningLevel() {
  auto* model = GamePlayManager::Instance().GetGamePlayModel();
  return model ? model->GetLevelData().get() : nullptr;
}

// Takes the claimed hints out of the unclaimed ones and adds `gained` to the stock.
void Credit(int gained) { PlayRules::ClaimHints(GameCollectHintsPopup::ClaimedHints, gained); }

}  // namespace

std::unique_ptr<Loom::BaseLogic> GameCollectHintsPopup::CreateLogic(const Loom::ObjectArray& args) {
  // The pointer form of any_cast yields null on a different type instead of throwing, so a missing
  // or foreign argument leaves the popup in its home mode.
  if (!args.empty())
    if (const bool* fromResult = std::any_cast<bool>(&args[0])) _isLevelSuccess = *fromResult;
  return nullptr;
}

void GameCollectHintsPopup::ScriptGenerator() {
  img_reward_template = ChildRef("root/img_reward_template");
  img_reward = ChildRef("root/img_reward_glow/img_reward");
  img_reward_bg = ChildRef("root/img_reward_glow/img_reward/img_reward_bg");
  txt_reward = Engine::Ref<Engine::Text>(
      FindChildComponent<Engine::Text>("root/img_reward_glow/img_reward/img_reward_bg/txt_reward"));
  cg_hints_bg_parent =
      Engine::Ref<Engine::CanvasGroup>(FindChildComponent<Engine::CanvasGroup>("root/cg_hints_bg_parent"));
  img_hints_bg = ChildRef("root/cg_hints_bg_parent/img_hints_bg");
  img_red = ChildRef("root/cg_hints_bg_parent/img_hints_bg/img_red");
  txt_red = Engine::Ref<Engine::Text>(
      FindChildComponent<Engine::Text>("root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red"));
  obj_hints_target = ChildRef("root/obj_hints_target");
  btn_claim_multiple = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_claim_multiple"));
  btn_claim = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_claim"));
  obj_bezier_control_point = ChildRef("root/obj_bezier_control_point");
}

// The shown stock is read before anything is credited. In home mode the claim further down raises
// the real stock at once, so reading it afterwards would start the counter at the final number and
// the flight would then count past it.
void GameCollectHintsPopup::Start() {
  TranslatedView::Start();
  AudioExtension::PlayEffect(App::Audio(), OpenSound);
  auto& player = PlayerDataManager::Instance();
  _hintsNumber = player.HintsNumber();
  if (_isLevelSuccess) {
    if (btn_claim_multiple)
      _claimMultipleOffsetAnimationComp =
          Engine::Ref<OffsetAnimationComp>(btn_claim_multiple->Owner().GetOrAddComponent<OffsetAnimationComp>());
    if (btn_claim)
      _claimOffsetAnimationComp =
          Engine::Ref<OffsetAnimationComp>(btn_claim->Owner().GetOrAddComponent<OffsetAnimationComp>());
    if (auto* multiple = _claimMultipleOffsetAnimationComp.Get()) multiple->PlayEnterAnimation();
    if (btn_claim) btn_claim->Owner().SetActive(false);
    // The timer gets its own weak reference instead of `this`, and the node's destroy token calls
    // it off with the popup. The plain claim button thus enters later than the ad button.
    Engine::Ref<OffsetAnimationComp> claim = _claimOffsetAnimationComp;
    Loom::Utility::Timer::SetTimeout(
        500,
        [claim] {
          if (auto* live = claim.Get()) live->PlayEnterAnimation();
        },
        Owner().DestroyToken());
  } else {
    // Replaces the default of 2 with the number really credited. If that is 0, the animation
    // launches no icon and goes on to close the popup.
    _unclaimedHintsNumber = PlayRules::ClaimAllUnclaimedHints();
    if (btn_claim_multiple) btn_claim_multiple->Owner().SetActive(false);
    if (btn_claim) btn_claim->Owner().SetActive(false);
  }
  ShowReward();
  if (txt_red) txt_red->SetText(std::to_string(_hintsNumber));
  if (cg_hints_bg_parent) cg_hints_bg_parent->Owner().SetActive(!_isLevelSuccess);
  // The curve is worked out once and shared by all icons. Without a control point the target
  // stands in for it, so the popup still works with a simpler path.
  if (img_reward && img_red)
    _path = Loom::BezierUtility::GetBezierPointList(
        img_reward->Rect().Position(),
        obj_bezier_control_point ? obj_bezier_control_point->Rect().Position() : img_red->Rect().Position(),
        img_red->Rect().Position(), 10);
  if (!_isLevelSuccess) PlayRewardAnimation().Forget();
}

void GameCollectHintsPopup::AddEvent() {
  using Loom::Utility::UIButton;
  UIButton::AddButtonListener(btn_claim.Get(), [this] { OnClaim(); });
  UIButton::AddButtonListener(btn_claim_multiple.Get(), [this] { OnClaimMultiple(); });
}

void GameCollectHintsPopup::OnDestroy() {
  UIView::OnDestroy();
  // Sent from destruction, not from the end of the animation, so listeners hear of the popup's end
  // however it was closed.
  if (auto* bus = App::Event()) bus->DispatchEvent(Define::Event::GameCollectHintsPopupComplete);
}

void GameCollectHintsPopup::ShowReward() const {
  if (txt_reward) txt_reward->SetText("x" + std::to_string(_unclaimedHintsNumber));
}

void GameCollectHintsPopup::HideClaimButtons() {
  if (auto* multiple = _claimMultipleOffsetAnimationComp.Get()) multiple->PlayExitAnimation();
  if (auto* claim = _claimOffsetAnimationComp.Get()) claim->PlayExitAnimation();
  if (cg_hints_bg_parent) cg_hints_bg_parent->Owner().SetActive(true);
}

// The flag makes the claim one-shot: a second tap, or an ad that ends after this claim, finds it
// set and credits nothing.
void GameCollectHintsPopup::OnClaim() {
  if (_claimed) return;
  _claimed = true;
  Credit(ClaimedHints);
  HideClaimButtons();
  PlayRewardAnimation().Forget();
}

// The flag is not set here, because the reward is not earned yet. If the ad brings none, both
// buttons still work and the player can take the plain claim.
void GameCollectHintsPopup::OnClaimMultiple() {
  if (_claimed) return;
  ShowRewardAdFor("double_hint_rv", Engine::Ref<Engine::Component>(this), [this] { OnClaimMultipleDismissed(); });
}

// Checks the flag again, since the plain claim may have been taken while the ad was pending. The 2
// waiting hints are credited first and 2 more are granted on top, 4 in all. Doubling the display
// count from 2 to 4 keeps the number of flying icons equal to that.
void GameCollectHintsPopup::OnClaimMultipleDismissed() {
  if (_claimed) return;
  _claimed = true;
  Credit(ClaimedHints);
  AnalyticsManager::Instance().EarnVirtualCurrency("show_ad", ClaimedHints, RunningLevel());
  PlayRules::GrantHints(ClaimedHints);
  HideClaimButtons();
  _unclaimedHintsNumber *= 2;
  // The flight is chained to the label's pulse, so without a label it has to be started directly
  // or the popup would never close.
  if (!txt_reward) {
    PlayRewardAnimation().Forget();
    return;
  }
  Engine::Ref<Engine::Node> reward(&txt_reward->Owner());
  Engine::Ref<GameCollectHintsPopup> self(this);
  // The label swells, changes from x2 to x4 at its largest, and shrinks back before the flight
  // begins. The callbacks hold references, not `this`, because a tween may finish after the popup
  // has gone.
  Engine::Tween::Scale(reward, 1.5f, 0.3f).OnComplete([reward, self] {
    if (auto* popup = self.Get()) popup->ShowReward();
    Engine::Tween::Scale(reward, 1.0f, 0.3f).OnComplete([self] {
      if (auto* popup = self.Get()) popup->PlayRewardAnimation().Forget();
    });
  });
}

// Expects the hints to be credited already and the counter to be visible. Each icon takes 0.6 s,
// so 2 hints last 1.5 + 2 * 0.6 + 0.3 = 3 s and 4 hints 4.2 s. The waits carry the node's destroy
// token because the code after them uses members.
Engine::Task<void> GameCollectHintsPopup::PlayRewardAnimation() {
  Engine::CancellationToken token = Owner().DestroyToken();
  co_await Engine::Delay(1.5, false, token);
  Engine::Node* root = FindChild("root");
  // The count is copied before the loop since the body lowers the member. A missing template, icon
  // or root skips the flight, yet the closing steps below still run.
  for (int count = _unclaimedHintsNumber; count > 0 && img_reward_template && img_reward && root; --count) {
    Engine::NodePtr copy = Engine::Instantiate(*img_reward_template, root);
    copy->SetActive(true);
    copy->Rect().SetPosition(img_reward->Rect().Position());
    // Both numbers move at launch, while the counter's text waits for the landing. With a stock of
    // 5 and 2 hints, the reward label goes x1, x0 and the counter later 6, 7.
    --_unclaimedHintsNumber;
    ++_hintsNumber;
    ShowReward();
    if (_unclaimedHintsNumber == 0 && img_reward_bg) img_reward_bg->SetActive(false);
    Engine::Ref<Engine::Node> flying(copy.get());
    Engine::Ref<GameCollectHintsPopup> self(this);
    // Captured by value, so each landing writes the number belonging to its own icon whatever the
    // member holds by then.
    const int shown = _hintsNumber;
    Engine::Tween::Scale(flying, 0.2f, 0.5f);
    Engine::Tween::Path(flying, _path, 0.5f, Engine::PathType::CatmullRom).OnComplete([self, shown] {
      auto* popup = self.Get();
      if (!popup) return;
      AudioExtension::PlayEffect(App::Audio(), ArriveSound);
      Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::LightImpact);
      if (popup->txt_red) popup->txt_red->SetText(std::to_string(shown));
      if (Engine::Ref<Engine::Node> red = popup->img_red) {
        Engine::Tween::Scale(red, 1.5f, 0.3f).OnComplete([red] { Engine::Tween::Scale(red, 1.0f, 0.3f); });
      }
    });
    // The fade starts 0.3 s into the 0.5 s flight and ends at 0.6 s. The icon therefore lands half
    // faded, and the next one starts after the landing.
    co_await Engine::Delay(0.3, false, token);
    if (auto* image = copy->GetComponent<Engine::Image>()) Engine::Tween::Fade(image, 0.0f, 0.3f);
    co_await Engine::Delay(0.3, false, token);
    copy->SetActive(false);
  }
  if (img_hints_bg && obj_hints_target) Engine::Tween::Move(img_hints_bg, obj_hints_target->Rect().Position(), 0.2f);
  if (auto* group = cg_hints_bg_parent.Get()) Engine::Tween::Fade(group, 0.0f, 0.2f);
  // Slightly longer than the 0.2 s slide and fade started above, so both finish before the popup
  // closes.
  co_await Engine::Delay(0.3, false, token);
  App::UI()->Close<GameCollectHintsPopup>();
}

void GameCollectHintsNofullPopup::Start() {
  TranslatedView::Start();
  auto& player = PlayerDataManager::Instance();
  const int cur = player.HintCurLevel(), max = player.HintCurMaxLevel();
  float target = 0;
  std::string text;
  // A full segment is shown as the start of a new one: the bar runs to 0 and the text gives the
  // segment length from the config, such as 0/5. Otherwise 3 of 5 gives 3/5 and a target of 0.6.
  if (cur == max) {
    int number = 0, maxNumber = 0;
    GetLevelPassRewardProcess(number, maxNumber);
    text = "0/" + std::to_string(maxNumber);
  } else {
    // The casts avoid integer division, which would turn 3/5 into 0. The test on max keeps a zero
    // maximum from being divided by.
    target = max > 0 ? static_cast<float>(cur) / static_cast<float>(max) : 0.0f;
    text = std::to_string(cur) + "/" + std::to_string(max);
  }
  if (auto* label = FindChildComponent<Engine::Text>("root/obj_progress/txt_progress")) label->SetText(text);
  if (auto* slider = FindChildComponent<Engine::Slider>("root/obj_progress/sld_hint_progress")) {
    Engine::Ref<Engine::Slider> bar(slider);
    // The tween starts from the value the slider already has. Both lambdas go through the
    // reference, so a slider destroyed within the half second is simply left alone.
    Engine::Tween::To([bar] { return bar ? bar->Value() : 0.0f; },
                      [bar](float value) {
                        if (auto* live = bar.Get()) live->SetValue(value);
                      },
                      target, 0.5f);
  }
}

void GameCollectHintsNofullPopup::AddEvent() {
  CloseOnClick("root/btn_close");
  CloseOnClick("root/btn_continue");
}

// Works from the mainline level and the config, not from the stored hint counters that Start
// compares.
void GameCollectHintsNofullPopup::GetLevelPassRewardProcess(int& number, int& maxNumber) {
  const auto progress = ConfigDefine::GetLevelPassRewardProgress(PlayerDataManager::Instance().CurrMainlineLevel());
  number = progress.number;
  maxNumber = progress.maxNumber;
}

}  // namespace Marigold
