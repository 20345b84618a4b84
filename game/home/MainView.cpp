/*
 * Runs the home screen in its three layouts, chosen by a number from the remote config: 0 shows
 * simple page A, 1 the normal play page, 2 simple page B. Widgets are looked up by path at each
 * use, and the buttons of all layouts are wired at once. UpdateView writes the player's and room
 * data into every layout, so switching only changes which page is active. The tab bar reports its
 * changes through delegates, which swap the play page and the room list. Events from the bus
 * refresh just the room, hint or coin part.
 */
#include "game/home/MainView.h"

#include <any>
#include <cmath>
#include <string>

#include "features/room/IRoomHandler.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomConfigData.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomModel.h"
#include "features/room/RoomTutorialMgr.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/ConfigDefine.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/GameplayParam.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/GameFlow.h"
#include "game/home/LoadingView.h"
#include "game/home/HomeScreens.h"
#include "game/home/HomeTexts.h"
#include "game/home/MainBottom.h"
#include "game/home/SettingView.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayManager.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "services/analytics/Analytics.h"
#include "services/hub/ThirdSDK.h"
#include "services/remote/GameConfigs.h"

namespace Marigold {

using Loom::App;
using RevadadIvi::Room::RoomMgr;

namespace {

// Joins without adding a separator, so the page prefix has to end with its own slash.
std::string PagePath(const char* page, std::string_view path) { return std::string(page) + std::string(path); }

const char* const HintsGuideNormal = "root/obj_play_page/obj_TutorialHintsRewardPopup";
const char* const HintsGuideA = "root/obj_simple_A_play_page/obj_TutorialHintsRewardPopup_a";
// Shared by AddEvent, SetHintsLayer and TryResetHintsLayer, which must all reach the same node.
const char* const HintButton = "root/obj_play_page/obj_right_btns/btn_hints";
const char* const PlayButton = "root/obj_play_page/obj_btn_group/btn_play";
const char* const PlayButtonA = "root/obj_simple_A_play_page/obj_btn_group_a/btn_play_a";

}  // namespace

MainBottom* MainView::Bottom() const { return _bottom.Get(); }

// Asks for the config at each call, so two calls can differ if the config changes in between. The
// key has to stay spelled as it is here; another spelling would ask for another entry. Without a
// config the normal layout is used.
int MainView::MainViewTypeNow() {
  auto config = Third::ThirdSDK::GetRemoteConfig<MainViewConfig>("mian_view_config");
  return config ? config->GetMainViewType() : static_cast<int>(MainViewType::Normal);
}

// One of four at a full width of 200 gives 50, raised to MinBarWidth if that is larger. A total of
// 0 gives 0 instead of dividing, and no progress gives exactly 0, which SetBar relies on to hide
// the bar.
float MainView::RoomBarWidth(int done, int total, float fullWidth) {
  const float ratio = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
  const float width = ratio * fullWidth;
  if (std::fabs(width) <= 0.000001f) return 0.0f;
  return width < MinBarWidth ? MinBarWidth : width;
}

std::unique_ptr<Loom::BaseLogic> MainView::CreateLogic(const Loom::ObjectArray& args) {
  if (!args.empty()) {
    // The pointer form of any_cast gives null for another type instead of throwing, so an
    // unexpected argument leaves bottomIndex unchanged.
    if (const int* index = std::any_cast<int>(&args[0])) bottomIndex = *index;
  }
  return nullptr;
}

// Only logs a missing play page and carries on, since each later lookup copes with a missing node.
// _bottom has to be set here before AddEvent subscribes to it and Start selects a tab.
void MainView::ScriptGenerator() {
  if (!FindChild("root/obj_play_page")) Loom::LogKit::E("MainView: the template has no play page");
  _bottom = Engine::Ref<MainBottom>(FindChildComponent<MainBottom>(BottomMenu));
  mainBottomMenu = ChildRef(BottomMenu);
}

void MainView::Start() {
  UIView::Start();
  // Hides both faces of the hint buttons, the progress one and the claim one; UpdateHintStateView,
  // reached through UpdateView below, turns on the one that applies.
  for (const char* path :
       {"root/obj_play_page/obj_right_btns/btn_hints/img_btn", "root/obj_play_page/obj_right_btns/btn_hints/img_claim",
        "root/obj_simple_A_play_page/right_btns/btn_hints_a/img_btn_a",
        "root/obj_simple_A_play_page/right_btns/btn_hints_a/img_claim_a"})
    Show(path, false);
  // Restarts the shine of both play buttons.
  for (const char* path : {PlayButton, PlayButtonA}) {
    if (Engine::Node* button = FindChild(path)) {
      for (auto* shine : button->GetComponentsInChildren<Engine::ShineEffect>()) {
        shine->SetEnabled(false);
        shine->SetEnabled(true);
      }
    }
  }
  // Covers the labels whose text is fixed. Those that contain numbers, names or a state are
  // written by UpdateView and the methods it calls.
  TranslateLabels(
      &Owner(),
      {{"root/m_item_bottom/btn_home/txt_home", "home"},
       {"root/m_item_bottom/btn_play/txt_play", "play"},
       {"root/obj_home_page/img_title/txt_title", "room_list"},
       {"root/obj_home_page/txt_roomlist", "room_list_desc"},
       {"root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_daily_sign/txt_daily", "daily"},
       {"root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_room_B_lock/txt_room_name_lock", "room"},
       {"root/obj_play_page/obj_TutorialHintsRewardPopup/img_hints_bg/txt_parent/txt_hints",
        "tutorial_hintsreward_desc"},
       {"root/obj_simple_A_play_page/obj_TutorialHintsRewardPopup_a/img_hints_bg/txt_parent/txt_hints",
        "tutorial_hintsreward_desc"}});
  // The layout comes first and the tab after it: OnRefreshView activates a play page, which would
  // otherwise appear again together with an already opened room list.
  OnCheckMainViewMode();
  UpdateView();
  // -1 means that the opener asked for no particular tab, and the bar keeps the one it remembers.
  if (bottomIndex != -1 && _bottom) _bottom->SetSelected(bottomIndex);
  // The tab bar may have selected the room list before this view listened to it.
  if (_bottom && _bottom->IsHomeSelected()) OnBottomHomeClickButton();
  ShowHintsRewardGuide();
}

// Shows the hint reward popup once: not during a room tutorial, not after it was completed, and
// not without unclaimed hints. It is marked complete as soon as it is shown, without waiting for
// the player to react.
void MainView::ShowHintsRewardGuide() {
  if (RevadadIvi::Room::RoomTutorialMgr::Instance().IsTutorialing() ||
      GameGuideManager::GetOrSetHintsRewardGuideComplete() || PlayerDataManager::Instance().UnclaimedHintsNumber() <= 0)
    return;
  // Both popups are activated, but each sits inside its own page, so only the one on the active
  // page can be seen.
  Show(HintsGuideNormal, true);
  Show(HintsGuideA, true);
  GameGuideManager::GetOrSetHintsRewardGuideComplete(true);
}

void MainView::OnCheckMainViewMode() {
  const int type = MainViewTypeNow();
  Loom::LogKit::I(" 云控最新当前的主界面类型是 " + std::to_string(type));
  OnRefreshView(type);
}

// The pages exclude each other, and a type other than 0, 1 or 2 hides all three. The tab bar
// belongs to types 1 and 2 only.
void MainView::OnRefreshView(int type) {
  if (mainBottomMenu) mainBottomMenu->SetActive(type == 1 || type == 2);
  Show("root/obj_play_page", type == 1);
  Show("root/obj_simple_A_play_page", type == 0);
  Show("root/obj_simple_B_play_page", type == 2);
  // No hints button is wired for page B, so unclaimed hints are offered there by opening the popup
  // directly.
  if (type == 2 && PlayerDataManager::Instance().UnclaimedHintsNumber() > 0)
    IHomeScreens::Get().OpenCollectHintsPopup();
}

// A path that is not in the template is skipped, so one list of paths can serve every layout.
void MainView::Wire(std::string_view path, std::function<void()> action) {
  if (Engine::Node* button = FindChild(path)) Loom::Utility::UIButton::AddButtonListener(button, std::move(action));
}

// Wires the buttons of inactive pages as well, so a later change of layout needs no new listeners.
void MainView::AddEvent() {
  Wire(PlayButton, [this] { OnPlay(); });
  Wire(PlayButtonA, [this] { OnPlay(); });
  for (const char* path :
       {"root/obj_play_page/obj_right_btns/btn_setting", "root/obj_simple_A_play_page/right_btns/btn_setting_a",
        "root/obj_simple_B_play_page/top/btn_setting_b"})
    Wire(path, [this] { OpenSettings(); });
  for (const char* path : {"root/obj_play_page/obj_btn_group/btn_room",
                           "root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_room_B"})
    Wire(path, [] { IHomeScreens::Get().EnterRoom(); });
  Wire(HintButton, [this] { OnHints(); });
  Wire("root/obj_simple_A_play_page/right_btns/btn_hints_a", [this] { OnHints(); });
  Wire("root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_daily_sign",
       [] { IHomeScreens::Get().ShowToast(Translate("coming_soon"), 2.0f, HomeToastPosition::MiddleCenter); });
  // This button and btn_room_B share one place in page B's header; UpdateView shows the one that
  // fits the player's level.
  Wire("root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_room_B_lock",
       [] { IHomeScreens::Get().ShowToast(RoomOpenText(), 2.0f, HomeToastPosition::MiddleCenter); });

  auto* bus = App::Event();
  // The bus handlers carry this as their target, so that OnDestroy can drop them with one call.
  bus->AddEvent(RevadadIvi::Room::Define::Event::ROOM_INITIALIZE_SUCCESS,
                Loom::EventDelegate<>([this] { UpdateRoomView(); }), this);
  bus->AddEvent(Define::Event::GameCollectHintsPopupComplete, Loom::EventDelegate<>([this] { UpdateHintStateView(); }),
                this);
  bus->AddEvent(Define::Event::CoinChanged, Loom::EventDelegate<>([this] { UpdateCoin(); }), this);
  // The delegates fire only for the home and play tabs. A selection made before this point is not
  // replayed, which is why Start checks IsHomeSelected itself.
  if (_bottom) {
    _bottom->OnHomeClickButtonDelegate.AddListener([this](Engine::Node*) { OnBottomHomeClickButton(); });
    _bottom->OnPlayClickButtonDelegate.AddListener([this](Engine::Node*) { OnBottomPlayClickButton(); });
  }
}

void MainView::LateUpdate() {
  if (Engine::Input::GetKeyDown(Engine::KeyCode::A)) Third::ThirdSDK::ShowBanner();
}

// Tweens bound to this object and handlers that capture this are ended here, so neither runs on a
// destroyed view.
void MainView::OnDestroy() {
  UIView::OnDestroy();
  Engine::Tween::KillTarget(&Owner());
  if (App::Event()) App::Event()->RemoveEventTarget(this);
}

// Page A is left out because the tab bar is hidden in that layout.
void MainView::OnBottomHomeClickButton() {
  Show(HomePage, true);
  Show("root/obj_simple_B_play_page", false);
  Show("root/obj_play_page", false);
}

void MainView::OnBottomPlayClickButton() {
  Show(HomePage, false);
  // The tab bar does not know the layout, so the page to return to is worked out from the config
  // again.
  const bool gridPage = MainViewTypeNow() == 2;
  Show("root/obj_simple_B_play_page", gridPage);
  Show("root/obj_play_page", !gridPage);
}

// Writes to all layouts, whichever is active. Coins, rooms and hints have methods of their own
// because events also refresh them one at a time.
void MainView::UpdateView() {
  auto& player = PlayerDataManager::Instance();
  const int level = player.CurrMainlineLevel();
  const std::string unclaimed = std::to_string(player.UnclaimedHintsNumber());
  SetText(PagePath(PlayPage, "obj_right_btns/btn_hints/btn_red/txt_red"), unclaimed);
  SetText(PagePath(PageA, "right_btns/btn_hints_a/btn_red_a/txt_red_a"), unclaimed);
  // A level without config data lies past the available content. If the config ends at level 40, a
  // player at 41 reads "coming_soon" on the button, and OnPlay refuses to start by the same test.
  const bool known = ConfigManager::Instance().GetLevelConfigData(level, LevelType::Mainline) != nullptr;
  const std::string label = known ? Translate("level") + " " + std::to_string(level) : Translate("coming_soon");
  SetText(PagePath(PlayPage, "obj_btn_group/btn_play/txt_play"), label);
  SetText(PagePath(PageA, "obj_btn_group_a/btn_play_a/txt_play_a"), label);
  const bool hard = GamePlayManager::Instance().IsHardLevel(level);
  // Turns on both hard markers of the normal page's button. UpdateRoomView further down then hides
  // the one that does not fit the button's width, so it has to run after these lines.
  Show(PagePath(PlayPage, "obj_btn_group/btn_play/img_hard_short"), hard);
  Show(PagePath(PlayPage, "obj_btn_group/btn_play/img_hard_long"), hard);
  Show(PagePath(PageA, "obj_btn_group_a/btn_play_a/img_hard_long_a"), hard);
  UpdateCoin();
  const int openLevel = RoomOpenLevel();
  const auto& handler = RoomMgr::Instance().GetRoomHandler();
  // Prefers the level reported by the room handler and falls back to the player's own. With an
  // open level of 5, level 4 is locked and level 5 is not.
  const bool roomLocked = (handler ? handler->GetMainlineLevel() : level) < openLevel;
  const std::string header = PagePath(PageB, "GridView/Viewport/obj_topview/");
  // Exactly one of the two room buttons is visible.
  Show(header + "btn_room_B_lock", roomLocked);
  Show(header + "btn_room_B", !roomLocked);
  SetText(header + "btn_room_B_lock/txt_level_condition", RoomOpenText());
  UpdateRoomView();
  UpdateHintStateView();
}

// Page A gets no coin text here; only the normal page and page B are written.
void MainView::UpdateCoin() {
  const std::string coins = std::to_string(PlayerDataManager::Instance().Coin());
  SetText(PagePath(PlayPage, "obj_right_btns/item_coin/txt_coin"), coins);
  SetText(PagePath(PageB, "top/item_coin_B/txt_coin_B"), coins);
}

// Runs as part of UpdateView and again when the rooms finish initialising. Numbers and bars are
// written first for both layouts; the rest decides whether the normal page shows its room button
// and how wide the play button is.
void MainView::UpdateRoomView() {
  auto& rooms = RoomMgr::Instance();
  const int canOperate = rooms.GetCanOperationPatchNum();
  const std::string header = PagePath(PageB, "GridView/Viewport/obj_topview/btn_room_B/");
  const std::string roomButton = PagePath(PlayPage, "obj_btn_group/btn_room");
  SetText(roomButton + "/img_reddot_bg/txt_tipsnum", std::to_string(canOperate));
  SetText(header + "img_reddot_bg_B/txt_tipsnum_B", std::to_string(canOperate));
  // The badge disappears at 0, although its number has been written.
  Show(roomButton + "/img_reddot_bg", canOperate > 0);
  Show(header + "img_reddot_bg_B", canOperate > 0);
  const auto [done, total] = rooms.GetProgress();
  const std::string progress = std::to_string(done) + "/" + std::to_string(total);
  SetText(roomButton + "/img_room_progress_bg/txt_room_progress", progress);
  SetText(header + "img_room_progress_bg_B/txt_room_progress_B", progress);
  SetBar(roomButton + "/img_room_progress_bg/img_room_progress", done, total, BarWidth, BarHeight);
  SetBar(header + "img_room_progress_bg_B/img_room_progress_B", done, total, BarWidthB, BarHeightB);

  const int level = PlayerDataManager::Instance().CurrMainlineLevel();
  // The room button is withdrawn while the level is too low, or when the rooms are neither ready
  // nor being prepared. During initialisation it goes on, and the success event refreshes the view
  // afterwards. Without the room button the play button takes the long form.
  if (level < RoomOpenLevel() || (!rooms.IsInitialized() && !rooms.IsInitializing())) {
    Show(roomButton, false);
    AdjustBtnPlaySize(false);
    return;
  }
  // Once every room is complete the button has nowhere to lead, so it goes and the play button
  // widens.
  const bool roomsLeft = !rooms.IsCompleteAllRoom();
  Show(roomButton, roomsLeft);
  AdjustBtnPlaySize(roomsLeft);
  // Page B shows the room's own name, the normal page the translated area word with a number, such
  // as area 3 for a room of level 3. Without a model or its config the earlier texts stay.
  if (const auto& model = rooms.GetRoomModel(); model && model->GetRoomConfigData()) {
    const auto& room = *model->GetRoomConfigData();
    SetText(header + "txt_room_name_B", room.GetName());
    SetText(roomButton + "/txt_room_name", Translate("room_area") + " " + std::to_string(room.level));
  }
}

// An empty bar gets height 0 as well as width 0, so nothing of its image remains. The comparison
// with 0 is exact because RoomBarWidth returns a plain 0 in that case.
void MainView::SetBar(std::string_view path, int done, int total, float fullWidth, float height) const {
  if (Engine::Node* bar = FindChild(path))
    bar->Rect().SetSizeDelta(
        {RoomBarWidth(done, total, fullWidth), RoomBarWidth(done, total, fullWidth) == 0 ? 0 : height});
}

// The short form leaves room for the room button beside it. This only hides the marker of the
// other width and never shows one; whether the level is hard is decided in UpdateView.
void MainView::AdjustBtnPlaySize(bool isShort) {
  if (Engine::Node* play = FindChild(PlayButton))
    play->Rect().SetSizeDelta({isShort ? PlayWidthShort : PlayWidthLong, PlayHeight});
  Show(PagePath(PlayPage, isShort ? "obj_btn_group/btn_play/img_hard_long" : "obj_btn_group/btn_play/img_hard_short"),
       false);
}

// Puts the hint buttons of the normal page and page A into one of two states: claim, with a full
// ring and a badge, or progress towards the next hint reward. Both branches set both faces, so it
// can be called in any state.
void MainView::UpdateHintStateView() {
  auto& player = PlayerDataManager::Instance();
  Loom::LogKit::I(" UpdateHintStateView UnclaimedHintsNumber" + std::to_string(player.UnclaimedHintsNumber()));
  const std::string normal = PagePath(PlayPage, "obj_right_btns/btn_hints/"),
                    a = PagePath(PageA, "right_btns/btn_hints_a/");
  auto* fill = FindChildComponent<Engine::Image>(normal + "img_filled");
  auto* fillA = FindChildComponent<Engine::Image>(a + "img_filled_a");
  auto setFill = [&](float amount) {
    if (fill) fill->SetFillAmount(amount);
    if (fillA) fillA->SetFillAmount(amount);
  };
  // Without local storage the count is 0 and the button shows progress. The key must match the
  // stored one letter for letter, or the default 0 is read.
  const int unclaimed = App::LocalStorage() ? App::LocalStorage()->GetData("UncliamHintsNum", 0) : 0;
  // The red badge counts hints waiting to be claimed: with none waiting it has nothing to say.
  Show(normal + "btn_red", unclaimed > 0);
  Show(a + "btn_red_a", unclaimed > 0);
  if (unclaimed > 0) {
    Loom::LogKit::E(" 有未领取得提示");
    Show(normal + "img_btn", false);
    Show(a + "img_btn_a", false);
    Show(normal + "img_claim", true);
    Show(a + "img_claim_a", true);
    setFill(1);
    SetText(normal + "img_claim/txt_claim", Translate("claim"));
    SetText(a + "img_claim_a/txt_claim_a", Translate("claim"));
    return;
  }
  Show(normal + "img_btn", true);
  Show(a + "img_btn_a", true);
  Show(normal + "img_claim", false);
  Show(a + "img_claim_a", false);
  const int cur = player.HintCurLevel(), max = player.HintCurMaxLevel();
  int number = 0, maxNumber = 0;
  GetLevelPassRewardProcess(number, maxNumber);
  // Reaching the maximum starts the display over for the next reward. 3 of 5 fills 0.6 and reads
  // "3/5"; 5 of 5 empties the ring and reads "0/10" if the next reward takes 10 levels.
  const bool atEnd = cur == max;
  // The max <= 0 test keeps the division from running with a zero or negative maximum.
  setFill(atEnd || max <= 0 ? 0.0f : static_cast<float>(cur) / static_cast<float>(max));
  const std::string text = atEnd ? "0/" + std::to_string(maxNumber) : std::to_string(cur) + "/" + std::to_string(max);
  SetText(normal + "img_btn/txt_hints", text);
  SetText(a + "img_btn_a/txt_hints_a", text);
}

void MainView::GetLevelPassRewardProcess(int& number, int& maxNumber) const {
  auto progress = ConfigDefine::GetLevelPassRewardProgress(PlayerDataManager::Instance().CurrMainlineLevel());
  number = progress.number;
  maxNumber = progress.maxNumber;
}

// Lifts the hints button out of its page's drawing order with a canvas of its own, at order 10 in
// "BaseLayer". Components already present are reused, so repeated calls do not stack them.
// TryResetHintsLayer undoes it.
void MainView::SetHintsLayer() {
  Engine::Node* button = FindChild(HintButton);
  if (!button) return;
  if (!button->GetComponent<Engine::GraphicRaycaster>()) button->AddComponent<Engine::GraphicRaycaster>();
  auto* canvas = button->GetComponent<Engine::Canvas>();
  if (!canvas) canvas = button->AddComponent<Engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName("BaseLayer");
  canvas->SetSortingOrder(10);
}

// Does nothing for components that are absent, so it may be called without a preceding
// SetHintsLayer.
void MainView::TryResetHintsLayer() {
  Engine::Node* button = FindChild(HintButton);
  if (!button) return;
  if (auto* raycaster = button->GetComponent<Engine::GraphicRaycaster>()) button->RemoveComponent(raycaster);
  if (auto* canvas = button->GetComponent<Engine::Canvas>()) button->RemoveComponent(canvas);
  // The helper is recognised by its type name, so no header for its class is needed here; renaming
  // that type would make this test miss it.
  for (auto* helper : button->GetComponents<Engine::Component>())
    if (helper->TypeName() == "SortingOrderHelper") button->RemoveComponent(helper);
}

void MainView::SetEffectShow(bool isShow) { Show(PagePath(PlayPage, "obj_btn_group/btn_play/obj_effect"), isShow); }

// A missing label is ignored, which lets UpdateView write to every layout without asking which
// widgets the template has.
void MainView::SetText(std::string_view path, const std::string& text) const {
  if (auto* label = FindChildComponent<Engine::Text>(path)) label->SetText(text);
}

void MainView::Show(std::string_view path, bool show) const {
  if (Engine::Node* node = FindChild(path)) node->SetActive(show);
}

// Looks the level up again at the press instead of trusting the label. The start is tracked only
// for a level that exists, and before GoToLevel leaves for it.
void MainView::OnPlay() {
  const int level = PlayerDataManager::Instance().CurrMainlineLevel();
  if (!ConfigManager::Instance().GetLevelConfigData(level, LevelType::Mainline)) {
    IHomeScreens::Get().ShowToast(Translate("coming_soon"), 2.0f, HomeToastPosition::MiddleCenter);
    return;
  }
  Third::Analytics::Track("qv_clickstart", Third::Params{{"level", level}});
  GameplayParam param;
  param.levelIdx = level;
  GoToLevel(param);
}

// Unclaimed hints lead to the popup that hands them out, and a count of 0 to the other one.
void MainView::OnHints() {
  if (PlayerDataManager::Instance().UnclaimedHintsNumber() > 0)
    IHomeScreens::Get().OpenCollectHintsPopup();
  else
    IHomeScreens::Get().OpenCollectHintsNofullPopup();
}

void MainView::OpenSettings() {
  if (auto* ui = App::UI()) ui->OpenSync<SettingView>();
}

}  // namespace Marigold
