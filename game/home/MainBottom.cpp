/*
 * Drives the home screen's tab bar: it finds the widgets, reacts to the tab buttons and room
 * events, and announces tab changes. Awake resolves the children, and Start attaches the listeners
 * and restores the tab kept in the static index. Each selection ends in the node overload of
 * SetSelected, which raises the tab's delegate and then restyles marker, icons and labels. The
 * home tab opens only from the room open level on, the same limit that UpdateView uses for the
 * lock.
 */
#include "game/home/MainBottom.h"

#include "features/room/RoomDefine.h"
#include "features/room/RoomGateway.h"
#include "features/room/RoomMgr.h"
#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/HomeScreens.h"
#include "game/home/HomeTexts.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "services/analytics/Analytics.h"

namespace Marigold {

using Loom::App;

namespace {

// The source tells apart the two ways to the room list: "roomlevel" for a restored tab,
// "qv_mainpage" for a press on the home tab.
void TrackRoomListOpen(const char* source) {
  Third::Analytics::Track("qv_roomlist_open", Third::Params{{"source", source}});
}

}  // namespace

// Without a gateway the limit is 0, so a level of 0 or more counts as unlocked.
int RoomOpenLevel() {
  auto gateway = RevadadIvi::Room::RoomGateway::Current();
  return gateway ? gateway->GetRoomOpenLevel() : 0;
}

std::string RoomOpenText() { return Loom::Format(Translate("Level_N_Open"), {std::to_string(RoomOpenLevel())}); }

// Binding happens here and not in Start, so that the widget references exist before any selection
// or refresh uses them.
void MainBottom::Awake() { Bind(); }

// UpdateView, SetSelected and PlaceIcon test these references before use, so a template lacking
// one of those widgets loses only that part.
void MainBottom::Bind() {
  auto find = [this](const char* path) { return Engine::Ref<Engine::Node>(Loom::UIBase::FindChild(&Owner(), path)); };
  btn_home = find("btn_home");
  btn_play = find("btn_play");
  btn_daily = find("btn_daily");
  obj_selected = find("obj_selected");
  img_home = find("btn_home/img_home");
  img_home_reddot = find("btn_home/img_home_reddot");
  img_home_lock = find("btn_home/img_home_lock");
  img_play = find("btn_play/img_play");
  img_daily = find("btn_daily/img_daily");
  txt_home = find("btn_home/txt_home");
  txt_play = find("btn_play/txt_play");
}

void MainBottom::Start() {
  using Loom::Utility::UIButton;
  UIButton::AddButtonListener(
      btn_home.Get(), [this] { BtnHomeCallback(); }, Loom::Utility::BtnEffectType::None);
  UIButton::AddButtonListener(
      btn_play.Get(), [this] { BtnPlayCallback(); }, Loom::Utility::BtnEffectType::None);
  UIButton::AddButtonListener(
      btn_daily.Get(), [this] { BtnDailyCallback(); }, Loom::Utility::BtnEffectType::None);
  // Both handlers are registered with this as their target, which is what lets OnDestroy remove
  // them together.
  if (auto* bus = App::Event()) {
    bus->AddEvent(RevadadIvi::Room::Define::Event::ROOM_INITIALIZE_SUCCESS,
                  Loom::EventDelegate<>([this] { UpdateView(); }), this);
    bus->AddEvent(RevadadIvi::Room::Define::Event::ROOM_REWARD_COLLECTED,
                  Loom::EventDelegate<>([this] { UpdateView(); }), this);
  }
  UpdateView();
  // Raises the home or play delegate for the restored tab, unless that tab was already selected
  // through an earlier call.
  SetSelected(selectBtnIndex);
  if (selectBtnIndex == 0) TrackRoomListOpen("roomlevel");
}

// The handlers capture this and must be gone before the object is. The bus itself may already be
// gone.
void MainBottom::OnDestroy() {
  if (auto* bus = App::Event()) bus->RemoveEventTarget(this);
}

// With an open level of 5, level 4 shows the lock and a grey icon, and level 5 a white icon
// without lock. The red dot depends only on unclaimed rewards, not on the lock.
void MainBottom::UpdateView() {
  const bool locked = PlayerDataManager::Instance().CurrMainlineLevel() < RoomOpenLevel();
  if (auto* icon = img_home ? img_home->GetComponent<Engine::Image>() : nullptr)
    icon->SetColor(locked ? Engine::Color{0.6f, 0.6f, 0.6f, 1} : Engine::Color{1, 1, 1, 1});
  if (img_home_lock) img_home_lock->SetActive(locked);
  if (img_home_reddot) img_home_reddot->SetActive(RevadadIvi::Room::RoomMgr::Instance().GetUnclaimRewardCount() > 0);
}

// The index is stored before the node overload can return early, so it is remembered even if the
// button is missing or already selected. Calling the node overload directly leaves the stored
// index as it was.
void MainBottom::SetSelected(int index) {
  selectBtnIndex = index;
  SetSelected(index == 0 ? btn_home.Get() : index == 2 ? btn_daily.Get() : btn_play.Get());
}

void MainBottom::SetSelected(Engine::Node* button) {
  // Selecting the current tab again raises no event and moves nothing.
  if (!button || button == _currentSelected.Get()) return;
  // Set before the delegates run, so a listener that asks IsHomeSelected gets the new tab.
  _currentSelected = Engine::Ref<Engine::Node>(button);
  if (button == btn_home.Get()) OnHomeClickButtonDelegate.Invoke(button);
  if (button == btn_play.Get()) OnPlayClickButtonDelegate.Invoke(button);
  if (obj_selected) {
    Engine::Vec2 at = obj_selected->Rect().AnchoredPosition();
    // Only the marker's x follows the button; its height stays as placed.
    obj_selected->Rect().SetAnchoredPosition({button->Rect().AnchoredPosition().x, at.y});
  }
  PlaceIcon(img_home.Get(), button == btn_home.Get(), 1.0f, 0.8f, true);
  PlaceIcon(img_play.Get(), button == btn_play.Get(), 1.0f, 0.8f, false);
  PlaceIcon(img_daily.Get(), button == btn_daily.Get(), 1.1f, 1.0f, false);
  if (txt_home) txt_home->SetActive(button == btn_home.Get());
  if (txt_play) txt_play->SetActive(button == btn_play.Get());
}

// A mirrored icon gets a negative x scale, which flips it. The home icon is therefore (-1, 1, 1)
// when selected and (-0.8, 0.8, 0.8) when idle. Only y and scale change, so the icon keeps its own
// x.
void MainBottom::PlaceIcon(Engine::Node* icon, bool selected, float selectedScale, float idleScale, bool mirrored) {
  if (!icon) return;
  auto& rect = icon->Rect();
  rect.SetAnchoredPosition({rect.AnchoredPosition().x, selected ? SelectedIconY : IdleIconY});
  const float s = selected ? selectedScale : idleScale;
  rect.SetLocalScale({mirrored ? -s : s, s, s});
}

// Checks the level at the time of the press, not the lock last drawn. Below the open level the
// selection stays and a toast names the level needed.
void MainBottom::BtnHomeCallback() {
  if (PlayerDataManager::Instance().CurrMainlineLevel() >= RoomOpenLevel()) {
    SetSelected(0);
    TrackRoomListOpen("qv_mainpage");
    return;
  }
  IHomeScreens::Get().ShowToast(RoomOpenText(), 2.0f, HomeToastPosition::MiddleCenter);
}

void MainBottom::BtnPlayCallback() { SetSelected(1); }

// Leaves the selected tab as it is; only SetSelected(2) marks the daily tab.
void MainBottom::BtnDailyCallback() {
  IHomeScreens::Get().ShowToast(Translate("coming_soon"), 2.0f, HomeToastPosition::MiddleCenter);
}

}  // namespace Marigold
