/*
 * Shows a loading overlay that can offer a delayed cancel button. CreateLogic takes the kind and
 * the cancel action from the open arguments, and Start and AddEvent then use them. Both the button
 * and outside callers close it through the static CloseLoading.
 */
#include "game/tools/CheckLoadingView.h"

#include <cstdio>

#include "framework/core/App.h"
#include "framework/core/UtilityTimer.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/tools/ToolText.h"

namespace Marigold {

std::unique_ptr<Loom::BaseLogic> CheckLoadingView::CreateLogic(const Loom::ObjectArray& args) {
  if (!args.empty()) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // argument leaves the default kind.
    if (const auto* type = std::any_cast<LoadingType>(&args[0])) _loadingType = *type;
  }
  if (args.size() > 1) {
    // The argument must hold exactly a std::function<void()>; a bare lambda inside the std::any is
    // not recognised.
    if (const auto* cancel = std::any_cast<std::function<void()>>(&args[1])) _onCancel = *cancel;
  }
  return nullptr;
}

void CheckLoadingView::Start() {
  UIView::Start();
  ToolText::SetLabels(&Owner(), {{"root/txt_loading", "loading_no_dot"}, {"root/btn_cancle/txt_cancle", "qa_cancel"}});
  Engine::Node* cancel = FindChild("root/btn_cancle");
  if (!cancel) return;
  cancel->SetActive(false);
  if (_loadingType != LoadingType::CanCancel) return;
  // The timer holds a Ref and tests it before use, because the button may be gone when the three
  // seconds are over.
  Engine::Ref<Engine::Node> button(cancel);
  Loom::Utility::Timer::SetTimeout(
      CancelDelayMs,
      [button] {
        if (button) button->SetActive(true);
      },
      Owner().DestroyToken());
}

void CheckLoadingView::AddEvent() {
  Loom::Utility::UIButton::AddButtonListener(FindChild("root/btn_cancle"), [this] { CloseLoading(_onCancel); });
}

// The callback is taken by value, so it outlives the view whose member it was copied from.
void CheckLoadingView::CloseLoading(std::function<void()> callback) {
  auto* ui = Loom::App::UI();
  // Closing is skipped when the overlay is not open or is already closing, but the callback still
  // runs.
  if (ui && ui->GetUI<CheckLoadingView>() && !ui->IsClosing(typeid(CheckLoadingView)))
    ui->Close<CheckLoadingView>({}, true);
  if (callback) callback();
}

void CheckLoadingView::SetProgress(float progress) {
  char buffer[32];
  // A progress of 0.256 gives "25.60 %"; the doubled percent sign prints one.
  std::snprintf(buffer, sizeof buffer, "%.2f %%", static_cast<double>(progress) * 100.0);
  ToolText::SetText(&Owner(), "root/txt_loading", buffer);
}

}  // namespace Marigold
