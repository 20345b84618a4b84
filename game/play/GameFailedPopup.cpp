/*
 * Runs the choice after a lost level. Reviving goes through a rewarded ad, and its callback
 * restores the hearts in PlayRules before a coroutine shows them flying into the play screen and
 * closes the popup. Restarting and leaving close the popup themselves and then switch screens. The
 * level and the found patches come from the current play model, which may be absent, so the
 * helpers have fallbacks for that. One flag keeps a revive from being carried out twice.
 */
#include "game/play/GameFailedPopup.h"

#include <vector>

#include "features/common/ViewTexts.h"
#include "framework/core/App.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/LogKit.h"
#include "framework/ui/BezierUtility.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/GameplayParam.h"
#include "game/play/GamePlayManager.h"
#include "game/play/PlayRules.h"
#include "game/play/GameView.h"
#include "game/play/HistoryData.h"
#include "services/ads/RewardedAd.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/ads/AdManager.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsManager.h"

namespace Marigold {
namespace {

using Loom::App;
using Loom::LogKit;

GamePlayModel* Model() { return GamePlayManager::Instance().GetGamePlayModel(); }
// Returned as an owning pointer, so a caller can keep the level while the popup closes and the
// screen changes.
LevelConfigPtr Level() { return Model() ? Model()->GetLevelData() : nullptr; }

int FoundCount() { return Model() ? static_cast<int>(Model()->GetRemovedPatchNameList().size()) : 0; }

}  // namespace

void GameFailedPopup::ScriptGenerator() {
  img_bg = ChildRef("root/img_bg");
  img_hint_bg = ChildRef("root/img_hint_bg");
  obj_heart_uncomplete = ChildRef("root/img_hint_bg/obj_heart_uncomplete");
  obj_heart_fly_template = ChildRef("root/img_hint_bg/obj_heart_fly_template");
  obj_heart_complete = ChildRef("root/img_hint_bg/obj_heart_complete");
  txt_title = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/txt_title"));
  btn_confirm = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_confirm"));
  img_get = ChildRef("root/btn_confirm/img_get");
  txt_confirm = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/btn_confirm/txt_confirm"));
  btn_restart = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_restart"));
  txt_restart = Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>("root/btn_restart/txt_restart"));
  btn_close = Engine::Ref<Engine::Button>(FindChildComponent<Engine::Button>("root/btn_close"));
  obj_bezier_control_point = ChildRef("root/obj_bezier_control_point");
}

// The odd spelling of the fallback matches the one Start sends, so reports without a level share
// one name.
std::string GameFailedPopup::LevelName() const {
  auto level = Level();
  return level ? level->assetId : "unknow";
}

// The search goes on behind the inserted number, not at it. With a maximum of 3 or 13 the new text
// itself contains a 3, and searching from the same spot would never end. For a maximum of 5, "Get
// 3 lives" becomes "Get 5 lives". The digit is matched anywhere, so a 30 in the text would turn
// into 50.
std::string GameFailedPopup::ReviveLabel(std::string translated, int maxHp) {
  const std::string hearts = std::to_string(maxHp);
  for (std::size_t at = translated.find('3'); at != std::string::npos; at = translated.find('3', at + hearts.size()))
    translated.replace(at, 1, hearts);
  return translated;
}

void GameFailedPopup::Start() {
  TranslatedView::Start();
  // The open event is sent in either case, with placeholders when there is no level. Found patches
  // are joined by commas without a leading one, such as a,b, and the step is their number.
  if (Model() && Level()) {
    std::string found;
    for (const auto& name : Model()->GetRemovedPatchNameList()) found += (found.empty() ? "" : ",") + name;
    Third::Analytics::Track("qv_revivepage_open",
                            {{"level_name", LevelName()}, {"find_item", found}, {"step", FoundCount()}});
  } else {
    Third::Analytics::Track("qv_revivepage_open", {{"level_name", "unknow"}, {"find_item", "unknow"}, {"step", 0}});
  }
  AudioExtension::PlayEffect(App::Audio(), FailureSound);
  if (obj_heart_uncomplete) obj_heart_uncomplete->SetActive(true);
  if (obj_heart_complete) obj_heart_complete->SetActive(false);
  const std::string label = RevadadIvi::Common::Translate("get_3lives");
  // The translated text has a fixed 3 in it, so the real maximum is put in. An empty translation
  // leaves the label as it was.
  if (!label.empty() && txt_confirm) txt_confirm->SetText(ReviveLabel(label, PlayRules::MaxHearts()));
}

void GameFailedPopup::AddEvent() {
  using Loom::Utility::UIButton;
  UIButton::AddButtonListener(btn_confirm.Get(), [this] { OnRevive(); });
  UIButton::AddButtonListener(btn_restart.Get(), [this] { OnRestart(); });
  UIButton::AddButtonListener(btn_close.Get(), [this] { OnLeave(); });
}

// Each press is tracked, even when no reward follows. The flag stays clear until the ad has paid
// out, so the player can try again after an ad that gave nothing.
void GameFailedPopup::OnRevive() {
  if (_revived) return;
  Third::Analytics::Track("qv_revivepage_revive", {{"level_name", LevelName()}});
  ShowRewardAdFor("restart_rv", Engine::Ref<Engine::Component>(this), [this] { OnReviveDismissed(); });
}

// The flag is set first, so a repeated callback can neither raise the revive count nor start a
// second flight. Confirm and restart are disabled because the popup stays open during the flight.
void GameFailedPopup::OnReviveDismissed() {
  if (_revived) return;
  _revived = true;
  AnalyticsManager::Instance().ReviveTimes += 1;
  if (btn_confirm) btn_confirm->SetInteractable(false);
  if (btn_restart) btn_restart->SetInteractable(false);
  if (obj_heart_uncomplete) obj_heart_uncomplete->SetActive(false);
  if (obj_heart_complete) obj_heart_complete->SetActive(true);
  AudioExtension::PlayEffect(App::Audio(), ReviveSound);
  // The revive takes effect before the flight starts, so the game state does not wait for the
  // animation. The flight then just recounts the hearts on screen.
  PlayRules::Revive();
  PlayAnimation().Forget();
}

// The level pointer is fetched once at the top and kept, because it is still needed after the
// popup has closed. The ad is not waited for: its callback merely logs, and the restart goes on at
// once. Without a level there is no ad and nothing to restart, so the player goes home.
void GameFailedPopup::OnRestart() {
  Third::Analytics::Track("qv_revivepage_restart", {{"level_name", LevelName()}});
  LevelConfigPtr level = Level();
  if (level)
    AdManager::Instance().ShowInterstitialAd(level->levelType, level->levelIdx, "level_end_restart",
                                             [] { LogKit::I("Dissmiss"); });
  AnalyticsManager::Instance().LevelEnd("fail", level.get(), FoundCount());
  App::UI()->Close<GameFailedPopup>();
  if (!level) {
    GoHome();
    return;
  }
  // The saved progress has to go before the level is entered again, or the restart could pick up
  // the lost attempt.
  HistoryManager::Instance().DeleteHistoryData(*level);
  GameplayParam param;
  param.levelConfig = level;
  param.levelIdx = level->levelIdx;
  param.isCheckMode = App::GetData<bool>(Define::Const::ISCHECKMODE);
  GoToLevel(param);
}

// Check mode is read once up front and decides two things: a level left in that mode is not
// reported as failed, and the way back leads to the check mode screen instead of home.
void GameFailedPopup::OnLeave() {
  const bool checkMode = App::GetData<bool>(Define::Const::ISCHECKMODE);
  if (!checkMode) AnalyticsManager::Instance().LevelEnd("fail", Level().get(), FoundCount());
  App::UI()->Close<GameFailedPopup>();
  if (checkMode)
    GamePlayManager::Instance().Screens().EnterCheckMode({});
  else
    GoHome();
}

// Every heart of the maximum flies from the popup into the play screen's heart bar, lifted above
// the popup meanwhile, and the counter counts them in one by one.
Engine::Task<void> GameFailedPopup::PlayAnimation() {
  Engine::CancellationToken token = Owner().DestroyToken();
  // Without a play screen or a heart template there is nowhere to fly to or nothing to fly, and
  // the popup closes right away.
  auto* view = App::UI()->GetUI<GameView>();
  if (view && obj_heart_fly_template) {
    view->SetHeartLayer();
    Engine::Node* heart = view->GetHeart();
    // If the heart bar offers no heart, the flight ends at the template's own position. A missing
    // control point is replaced by the end point.
    const Engine::Vec3 end = heart ? heart->Rect().Position() : obj_heart_fly_template->Rect().Position();
    const Engine::Vec3 start = obj_heart_fly_template->Rect().Position();
    const std::vector<Engine::Vec3> path = Loom::BezierUtility::GetBezierPointList(
        start, obj_bezier_control_point ? obj_bezier_control_point->Rect().Position() : end, end, 10);
    // The bar is emptied for show, so that the landings can fill it again from 1 up to the
    // maximum.
    view->UpdateHp(0);
    Engine::Ref<GameView> screen(view);
    const int maxHp = PlayRules::MaxHearts();
    // Launches are 0.3 s apart and a flight takes 0.8 s, so several hearts are in the air
    // together. Each callback holds its own copy of i and sets the bar to i + 1, in launch order.
    for (int i = 0; i < maxHp; ++i) {
      Engine::NodePtr copy = Engine::Instantiate(*obj_heart_fly_template, obj_heart_fly_template->Parent());
      copy->SetActive(true);
      Engine::Ref<Engine::Node> flying(copy.get());
      Engine::Tween::Scale(flying, 0.39f, 0.8f);
      Engine::Tween::Path(flying, path, 0.8f, Engine::PathType::CatmullRom, 10).OnComplete([flying, screen, i] {
        if (GameView* live = screen.Get()) live->UpdateHp(i + 1);
        if (auto* f = flying.Get()) f->SetActive(false);
        Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::LightImpact);
      });
      co_await Engine::Delay(0.3, false, token);
    }
    // Lets the last heart land before the layer is put back. With 3 hearts the launches are at 0,
    // 0.3 and 0.6 s, the last landing is at 1.4 s, and this wait ends at 1.7 s.
    co_await Engine::Delay(0.8, false, token);
    if (GameView* live = screen.Get()) live->TryResetHeartLayer();
  }
  App::UI()->Close<GameFailedPopup>();
}

}  // namespace Marigold
