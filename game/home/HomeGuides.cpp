/*
 * Runs the guide overlays and the home screen's fades. Enabling an overlay raises the home
 * screen's hint layer and hides its effect, and disabling it undoes both, so every way of closing
 * only has to deactivate the object. The animation class starts its fades and reports completion
 * without waiting for them.
 */
#include "game/home/HomeGuides.h"

#include "framework/core/App.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUI.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/home/HomeScreens.h"
#include "game/home/MainView.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Marigold {

using Loom::App;
using Loom::UIBase;

// ---- hint-reward guide overlays ------------------------------------------------------------------

MainView* TutorialHintsRewardPopup::FindMainView() const { return App::UI() ? App::UI()->GetUI<MainView>() : nullptr; }

// Unlike the base version, this opens the home screen when it is not open yet.
MainView* TutorialRoomPopup::FindMainView() const { return App::UI() ? App::UI()->OpenSync<MainView>() : nullptr; }

void TutorialHintsRewardPopup::OnEnable() {
  if (MainView* home = FindMainView()) {
    home->SetHintsLayer();
    home->SetEffectShow(false);
  }
  // The bubble's layout is refreshed from the text's parent, on each enabling.
  if (Engine::Node* text = UIBase::FindChild(&Owner(), "img_hints_bg/txt_parent/txt_hints"))
    Loom::Utility::UI::RefreshLayout(text->Parent());
  // The handlers below can run after the overlay is gone, so they hold a checked reference instead
  // of this.
  Engine::Ref<Engine::Node> self(&Owner());
  using Loom::Utility::UIButton;
  if (auto* mask = UIBase::FindChildComponent<Engine::CanvasGroup>(&Owner(), "cg_mask")) {
    // The last closing tap faded the mask to 0; without this reset a reopened overlay would show
    // no darkening.
    mask->SetAlpha(1);
    UIButton::AddButtonListener(&mask->Owner(), [self, mask] {
      Engine::Tween::Fade(mask, 0.0f, FadeSeconds).OnComplete([self] {
        if (self) self->SetActive(false);
      });
    });
  }
  UIButton::AddButtonListener(UIBase::FindChild(&Owner(), "btn_up"), [self] {
    if (self) self->SetActive(false);
    IHomeScreens::Get().OpenCollectHintsPopup();
  });
}

// Looks the home screen up directly instead of through FindMainView, whose override in
// TutorialRoomPopup would open the home screen while the overlay is being hidden.
void TutorialHintsRewardPopup::OnDisable() {
  MainView* home = App::UI() ? App::UI()->GetUI<MainView>() : nullptr;
  if (!home) return;
  home->TryResetHintsLayer();
  home->SetEffectShow(true);
}

// ---- home animation ------------------------------------------------------------------------------

Engine::Node* MainViewAnimation::Logo() const { return UIBase::FindChild(&Owner(), "root/obj_play_page/img_logo"); }

Engine::Node* MainViewAnimation::Effect() const {
  return UIBase::FindChild(&Owner(), "root/obj_play_page/obj_btn_group/btn_play/obj_effect");
}

void MainViewAnimation::PlayEnterAnimation(std::function<void()> callback) {
  if (auto* logo = Logo() ? Logo()->GetComponent<Engine::Image>() : nullptr) {
    logo->SetAlpha(0);
    Engine::Tween::Fade(logo, 1.0f, FadeSeconds);
  }
  // Called right after the fade starts, so the callback does not wait the 0.2 seconds, and it is
  // reached even when the logo is missing.
  FinishEnter(callback);
}

void MainViewAnimation::PlayExitAnimation(std::function<void()> callback) {
  if (Engine::Node* effect = Effect()) effect->SetActive(false);
  if (auto* logo = Logo() ? Logo()->GetComponent<Engine::Image>() : nullptr) {
    logo->SetAlpha(1);
    Engine::Tween::Fade(logo, 0.0f, FadeSeconds);
  }
  FinishExit(callback);
}

}  // namespace Marigold
