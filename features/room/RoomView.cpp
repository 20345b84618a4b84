/*
 * Draws the current room's state into the screen's widgets and turns button taps into board
 * operations. ScriptGenerator finds the board, and AddEvent and Start rely on it, so it has to run
 * before them. The view stores no counts or prices: RefreshInfo recomputes them from the room
 * config and the handler after a pop or a placement. The pop methods are coroutines and may resume
 * after the view is gone, so they check a reference to its node before they touch it.
 */
#include "features/room/RoomView.h"

#include <algorithm>

#include "features/common/ViewTexts.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomGateway.h"
#include "features/room/RoomMainBody.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomModel.h"
#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Tween.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/analytics/Analytics.h"

namespace RevadadIvi::Room {

using Loom::Utility::UIButton;

namespace {

int CountOf(const std::vector<std::string>* list) { return list ? static_cast<int>(list->size()) : 0; }

// Null while the manager has no model; callers test for it before they read the room.
RoomConfigPtr CurrentRoom() {
  auto model = RoomMgr::Instance().GetRoomModel();
  return model ? model->GetRoomConfigData() : nullptr;
}

bool QuickPatch() {
  auto views = RoomMgr::Instance().GetViews();
  return views && views->IsQuickPatch();
}

}  // namespace

// The board component is added if the prefab's node lacks it. Without the node _board stays empty,
// and the methods here then skip their board work.
void RoomView::ScriptGenerator() {
  if (Engine::Node* room = FindChild("root/m_item_obj_room"))
    _board = Engine::Ref<RoomMainBody>(room->GetOrAddComponent<RoomMainBody>());
}

void RoomView::AddEvent() {
  // A path missing from the prefab is skipped, so the other buttons are still wired.
  auto wire = [this](const char* path, std::function<void()> action,
                     Loom::Utility::BtnEffectType effect = Loom::Utility::BtnEffectType::Scale) {
    if (Engine::Node* button = FindChild(path)) UIButton::AddButtonListener(button, std::move(action), effect);
  };
  wire("root/obj_bottom/btn_back", [] {
    if (auto handler = RoomMgr::Instance().GetRoomHandler()) handler->CloseRoom(false);
  });
  wire(
      "root/btn_pop", [this] { PopPatch(false, false).Forget(); }, Loom::Utility::BtnEffectType::ScaleInner);
  wire("root/obj_bottom/btn_complete", [this] { PopAllPatch(false).Forget(); });
  wire("root/obj_bottom/btn_complete_quick", [this] { PopAllPatch(true).Forget(); });
  wire("root/obj_top/obj_progress/btn_gift", [this] {
    if (Engine::Node* gift = FindChild("root/obj_top/obj_progress/obj_gift")) gift->SetActive(!gift->ActiveSelf());
  });
  wire("root/obj_bottom/btn_zoom", [this] {
    if (_board) _board->AutoPinchZoom();
  });
  // The trailing `this` is the target under which OnDestroy removes the listener again.
  if (auto* bus = Loom::App::Event())
    bus->AddEvent(Define::Event::ROOM_ONE_PATCH_COMPLETE, Loom::EventDelegate(this, &RoomView::OnRoomOnePatchComplete),
                  this);
  if (_board)
    _board->SetZoomAction([this](float scale) {
      Loom::LogKit::I(Loom::Format("scale: {0}", {Loom::LogKit::ToText(scale)}));
      // One of the two icons shows at a time, and the boundary belongs to zoom-in: at 1.2 zoom-in
      // shows, at 1.3 zoom-out.
      SetShown("root/obj_bottom/btn_zoom/img_zoomin", scale <= 1.2f);
      SetShown("root/obj_bottom/btn_zoom/img_zoomout", scale > 1.2f);
    });
}

void RoomView::Start() {
  UIView::Start();
  Common::TranslateTexts(*GetNode());
  RoomConfigPtr room = CurrentRoom();
  Third::Analytics::Track("qv_roomlevel_open", {{"level_name", room ? room->assetId : ""}});
  if (auto* storage = Loom::App::LocalStorage()) storage->SetData(Define::LocalStorage::ROOM_ENTERED, 1);
  // The completion check comes last and runs on opening too, not just after a placement.
  if (_board) _board->LoadRoom();
  RefreshInfo();
  RoomMgr::Instance().CheckCurrentRoomComplete();
}

void RoomView::SetText(const char* path, const std::string& text) const {
  if (auto* label = FindChildComponent<Engine::Text>(path)) label->SetText(text);
}

void RoomView::SetShown(const char* path, bool shown) const {
  if (Engine::Node* node = FindChild(path)) node->SetActive(shown);
}

// Needs both a high enough room level and an unplaced patch. With a threshold of 3, a level 3 room
// with 4 of 10 placed offers it, with 10 of 10 it does not.
bool RoomView::OffersCompleteAll(int roomLevel, int placed, int total) {
  return roomLevel >= RoomGateway::Current()->one_key_complete_level && placed < total;
}

// With 3 placed, 2 loose and 5 remaining patches, a price of 10 and 35 tokens, the total is 10,
// the badge shows 3, complete-all costs 50 and the bar moves to 0.3. Loose patches count towards
// the total but not towards the progress.
void RoomView::RefreshInfo() {
  RoomConfigPtr room = CurrentRoom();
  auto handler = RoomMgr::Instance().GetRoomHandler();
  if (!room) return;
  int placed = CountOf(room->GetCompletedPatches()), loose = CountOf(room->GetWaitPatches());
  int remaining = CountOf(room->GetRemainPatches());
  int total = placed + loose + remaining;
  int tokens = handler ? handler->GetRoomPatchToken() : 0;
  int price = room->price;

  SetText("root/btn_pop/img_popbg/txt_cost", std::to_string(price));
  // A price of zero or less would break the division, so everything remaining then counts as
  // affordable.
  int affordable = price <= 0 ? remaining : tokens / price;
  int buyable = std::min(remaining, affordable);
  SetText("root/btn_pop/img_buynumbg/txt_buynum", std::to_string(buyable));
  SetShown("root/btn_pop/img_buynumbg", buyable > 0);
  SetText("root/obj_bottom/btn_complete/imgbg/img_popallbg/txt_cost_all", std::to_string(price * remaining));
  // The two box pictures exclude each other: the first shows only until a patch has left the box.
  SetShown("root/btn_pop/inner/img_pop_box_2", placed + loose == 0);
  SetShown("root/btn_pop/inner/obj_guanka_box_21", placed + loose != 0);
  SetText("root/obj_top/obj_token/txt_token_num", std::to_string(tokens));
  SetText("root/obj_top/obj_progress/txt_progress",
          Loom::Format("{0}/{1}", {std::to_string(placed), std::to_string(total)}));
  if (auto* fill = FindChildComponent<Engine::Image>("root/obj_top/obj_progress/sld_hint_progress/img_fill")) {
    // The tween runs for half a second and may outlast the image, so its callbacks hold a checked
    // reference instead of the raw pointer.
    Engine::Ref<Engine::Image> bar(fill);
    // The cast applies before the division, which keeps the fraction; an empty room gives 0.
    float to = total > 0 ? static_cast<float>(placed) / total : 0;
    Engine::Tween::To([bar] { return bar ? bar->FillAmount() : 0.f; },
                      [bar](float v) {
                        if (bar) bar->SetFillAmount(v);
                      },
                      to, 0.5f, GetNode()->AsRef());
  }
  SetShown("root/obj_bottom/btn_complete", OffersCompleteAll(room->level, placed, total));
  SetShown("root/obj_bottom/btn_complete_quick", QuickPatch());
  SetShown("root/btn_pop", remaining > 0);
  SetText("root/obj_top/obj_progress/obj_gift/Image/txt_reward_num", "x" + std::to_string(room->reward1_num));
}

// World position a little above the pop box, where popped patches start. Without the box it is the
// origin raised by 0.7.
Engine::Vec2 RoomView::PopBoxPosition() const {
  Engine::Node* box = FindChild("root/btn_pop");
  Engine::Vec3 p = box ? box->Rect().Position() : Engine::Vec3{};
  return {p.x, p.y + 0.7f};
}

Engine::Task<bool> RoomView::PopPatch(bool isCompleted, bool isFree) {
  // Taken before the await, because the view can be destroyed while the pop runs.
  Engine::Ref<Engine::Node> self = GetNode()->AsRef();
  RoomConfigPtr room = CurrentRoom();
  if (!_board || !room) co_return false;
  // Read before the pop, which changes these counts; it picks the animation for a room's first
  // patch.
  bool first = CountOf(room->GetWaitPatches()) == 0 && CountOf(room->GetCompletedPatches()) == 0;
  SetShown("root/btn_pop/inner/img_pop_box_2", false);
  SetShown("root/btn_pop/inner/obj_guanka_box_21", true);
  if (auto* box = FindChildComponent<Engine::ClipAnimation>("root/btn_pop/inner/obj_guanka_box_21"))
    box->Play(first ? "VFX_guanka_box_21_01" : "VFX_guanka_box_21_02");
  auto pop = _board->PopPatch(isCompleted, PopBoxPosition(), isFree);
  bool popped = co_await std::move(pop);
  if (popped && self) RefreshInfo();
  co_return popped;
}

// Refreshes whatever the outcome, since the board reports no result here.
Engine::Task<void> RoomView::PopAllPatch(bool isFree) {
  Engine::Ref<Engine::Node> self = GetNode()->AsRef();
  if (!_board) co_return;
  auto all = _board->PopAllPatch(PopBoxPosition(), isFree);
  co_await std::move(all);
  if (self) RefreshInfo();
}

// The patch itself is not needed, as RefreshInfo recounts everything. A finished room locks the
// board against further operation.
void RoomView::OnRoomOnePatchComplete(RoomPatchPtr) {
  RefreshInfo();
  if (RoomMgr::Instance().CheckCurrentRoomComplete() && _board) _board->SetCanOperate(false);
}

RoomMainBody* RoomView::GetBoard() const { return _board.Get(); }

Engine::Node* RoomView::GetRoomMainBodyTransform() const { return FindChild("root/m_item_obj_room"); }

void RoomView::OnDestroy() {
  UIView::OnDestroy();
  if (auto* bus = Loom::App::Event()) {
    // Sent before this view's own listeners are removed.
    bus->DispatchEvent("OUYROOM");
    bus->RemoveEventTarget(this);
  }
}

}  // namespace RevadadIvi::Room
