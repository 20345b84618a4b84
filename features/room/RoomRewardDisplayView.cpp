/*
 * Shows how far a room is placed, as text and as a bar. CreateLogic stores the room from the open
 * arguments, and Start reads its progress once, so pieces placed later do not change an open view.
 */
#include "features/room/RoomRewardDisplayView.h"

#include <any>
#include <string>

#include "framework/core/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::Room {

std::unique_ptr<Loom::BaseLogic> RoomRewardDisplayView::CreateLogic(const Loom::ObjectArray& args) {
  // The pointer form of any_cast gives null for an argument of another type instead of throwing,
  // so the view then opens without a room.
  const auto* room = args.empty() ? nullptr : std::any_cast<RoomConfigPtr>(&args[0]);
  _roomConfigData = room ? *room : nullptr;
  return nullptr;
}

void RoomRewardDisplayView::Start() {
  TranslatedView::Start();
  const auto [placed, total] = _roomConfigData ? _roomConfigData->GetProgress() : std::pair<int, int>{0, 0};
  if (txt_progress) txt_progress->SetText(Loom::Format("{0}/{1}", {std::to_string(placed), std::to_string(total)}));
  // The cast comes before the division, which would otherwise drop the fraction: 3 of 12 pieces
  // give 0.25 x 660 = 165 units. A total of 0 gives width 0 and avoids dividing by zero.
  if (img_progress_bar)
    img_progress_bar->Rect().SetSizeDelta({total > 0 ? static_cast<float>(placed) / total * BarWidth : 0.f, BarHeight});
}

void RoomRewardDisplayView::AddEvent() {
  CloseOnClick(btn_close.Get());
  CloseOnClick(btn_continue.Get());
}

void RoomRewardDisplayView::ScriptGenerator() {
  auto image = [this](const char* path) { return Engine::Ref<Engine::Image>(FindChildComponent<Engine::Image>(path)); };
  auto text = [this](const char* path) { return Engine::Ref<Engine::Text>(FindChildComponent<Engine::Text>(path)); };
  img_bg = image("root/img_bg");
  img_contentbg = image("root/img_contentbg");
  img_content = image("root/img_content");
  btn_close = ChildRef("root/btn_close");
  txt_content = text("root/txt_content");
  txt_progress_title = text("root/txt_progress_title");
  btn_continue = ChildRef("root/btn_continue");
  txt_title = text("root/txt_title");
  obj_progress = ChildRef("root/obj_progress");
  img_progress_bar = ChildRef("root/obj_progress/img_progress_bar");
  txt_progress = text("root/obj_progress/txt_progress");
  txt_claim_num = text("root/obj_progress/txt_claim_num");
}

}  // namespace RevadadIvi::Room
