/*
 * Supplies the hooks for three small popups, whose buttons close through CloseOnClick except the
 * hint offer's confirm, which opens the next popup before closing.
 */
#include "game/home/SmallPopups.h"

#include <any>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/Define.h"
#include "game/play/GameCollectHintsPopup.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

namespace Marigold {

using Loom::App;
using Loom::Utility::UIButton;

// A missing first argument, or one that isn't a std::string, leaves _str empty: the pointer form
// of any_cast gives null instead of throwing.
std::unique_ptr<Loom::BaseLogic> ToastPopup::CreateLogic(const Loom::ObjectArray& args) {
  if (!args.empty())
    if (const auto* text = std::any_cast<std::string>(&args[0])) _str = *text;
  return nullptr;
}

void ToastPopup::Start() {
  TranslatedView::Start();
  if (auto* text = FindChildComponent<Engine::Text>("root/img_bg/txt_toast")) text->SetText(_str);
}

void ToastPopup::AddEvent() { CloseOnClick("root/img_bg/btn_cancel"); }

void HintsPopup::AddEvent() {
  CloseOnClick("root/btn_close");
  UIButton::AddButtonListener(FindChild("root/btn_confirm"), [this] {
    // Opening comes before closing because OnDestroy looks this popup up, and raises the
    // completion event itself when it finds none.
    App::UI()->OpenSync<GameCollectHintsPopup>();
    CloseSelf();
  });
}

void HintsPopup::OnDestroy() {
  UIView::OnDestroy();
  auto* ui = App::UI();
  if (ui && !ui->GetUI<GameCollectHintsPopup>())
    if (auto* bus = App::Event()) bus->DispatchEvent(Define::Event::GameCollectHintsPopupComplete);
}

void NetWorkDisconnectPopup::AddEvent() {
  CloseOnClick("root/btn_close");
  CloseOnClick("root/btn_confirm");
}

}  // namespace Marigold
