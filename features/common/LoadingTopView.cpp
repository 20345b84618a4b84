/*
 * Keeps a loading line current: each frame adds the frame time, turns it into ticks and rebuilds
 * the label from the translated text, the tick and the last progress set. The text is looked up in
 * OnEnter, so a language change shows at the next enter.
 */
#include "features/common/LoadingTopView.h"

#include "features/common/ViewTexts.h"

#include <cmath>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::Common {

namespace {
constexpr float TickSeconds = 0.2f;
}  // namespace

void LoadingTopView::AddEvent() {
  if (Engine::Node* close = FindChild("root/btn_close"))
    Loom::Utility::UIButton::AddButtonListener(close, [this] {
      // The action is copied out first, so running it after Close reads nothing from the view.
      auto action = CloseAction;
      if (auto* ui = Loom::App::UI()) ui->Close<LoadingTopView>();
      if (action) action();
    });
}

void LoadingTopView::OnEnter() {
  UIView::OnEnter();
  _text = Translate("room_loading");
  ShowText();
}

void LoadingTopView::Update() {
  UIView::Update();
  auto* runtime = Engine::Runtime::Current();
  _elapsed += runtime ? runtime->DeltaTime() : 0;
  // The remainder carries over: a 0.5 s frame gives two ticks and keeps about 0.1 s for the next.
  while (_elapsed >= TickSeconds) {
    _elapsed -= TickSeconds;
    ++_tick;
  }
  ShowText();
}

void LoadingTopView::ShowText() {
  if (auto* text = FindChildComponent<Engine::Text>("root/txt_loading"))
    text->SetText(FormatLoading(_text, _tick, _progress));
}

void LoadingTopView::SetCloseButtonVisible(bool visible) {
  if (Engine::Node* close = FindChild("root/btn_close")) close->SetActive(visible);
}

std::string LoadingTopView::FormatLoading(const std::string& text, int tick, float progress) {
  double rounded = std::nearbyint(static_cast<double>(progress) * 10000.0) / 10000.0;  // ties to even
  // Tick 6 gives two dots, and progress 0.25 is passed on as 25.
  return Loom::Format("{0}{1} {2}%", {text, std::string(static_cast<size_t>(tick % 4), '.'),
                                      Loom::LogKit::ToText(static_cast<float>(rounded * 100))});
}

}  // namespace RevadadIvi::Common
