/*
 * Opens and closes views through the app's UI kit; while there is no kit, opening the overlay does
 * nothing.
 */
#include "game/tools/CheckModeViews.h"

#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/tools/CheatView.h"
#include "game/tools/CheckLoadingView.h"

namespace Marigold {

void CheckModeViews::OpenLoading(std::function<void()> cancel) {
  if (auto* ui = Loom::App::UI())
    ui->OpenSync<CheckLoadingView>({std::any(CheckLoadingView::LoadingType::CanCancel), std::any(std::move(cancel))});
}

void CheckModeViews::CloseLoading() { CheckLoadingView::CloseLoading(nullptr); }

void CheckModeViews::CloseCheatView() {
  auto* ui = Loom::App::UI();
  // A view already closing is left alone, so a second request does not close it again.
  if (ui && ui->GetUI<CheatView>() && !ui->IsClosing(typeid(CheatView))) ui->Close<CheatView>({}, true);
}

}  // namespace Marigold
