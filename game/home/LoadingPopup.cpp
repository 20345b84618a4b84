/*
 * Waits for an ad and tells the caller how the wait ended. CreateLogic stores the arguments and
 * has to run before Start, which reads the kind and sets a timer and, if no ad is ready, the
 * ad-loaded listeners. Timer, signal and cancel button compete to end the wait; _finished lets
 * only the first one act.
 */
#include "game/home/LoadingPopup.h"

#include <any>
#include <string>
#include <utility>

#include "features/common/ViewTexts.h"
#include "framework/core/App.h"
#include "framework/core/UtilityTimer.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/home/SmallPopups.h"
#include "platform/core/Node.h"
#include "services/ads/ADSDK.h"
#include "services/common/Callbacks.h"
#include "services/hub/ThirdSDK.h"

namespace Marigold {

using Loom::App;
using Ads = Third::Callbacks::Ads;

std::unique_ptr<Loom::BaseLogic> LoadingPopup::CreateLogic(const Loom::ObjectArray& args) {
  // The casts need the exact types: a bare lambda in the second place is ignored, and without a
  // kind the view waits for a reward ad.
  if (!args.empty())
    if (const auto* type = std::any_cast<LoadingType>(&args[0])) _loadingType = *type;
  if (args.size() > 1)
    if (const auto* callback = std::any_cast<std::function<void(bool)>>(&args[1])) _adLoadingCallback = *callback;
  return nullptr;
}

void LoadingPopup::Start() {
  TranslatedView::Start();
  const bool reward = _loadingType == LoadingType::ShowRewardAd;
  const bool ready = reward ? Third::ThirdSDK::IsRewardAdReady() : Third::ThirdSDK::IsInterstitialAdReady();
  Engine::Ref<LoadingPopup> self(this);
  if (ready) {
    Loom::Utility::Timer::SetTimeout(
        ReadyPauseMs,
        [self] {
          if (auto* view = self.Get()) view->Finish(true);
        },
        Owner().DestroyToken());
    return;
  }
  Loom::Utility::Timer::SetTimeout(
      GiveUpMs,
      [self] {
        if (auto* view = self.Get()) view->GiveUp();
      },
      Owner().DestroyToken());
  if (reward)
    Third::ADSDK::Instance().RequestRewardedAD();
  else
    Third::ADSDK::Instance().RequestInterstitialAD();
  _rewardedToken = Ads::OnRewardedADLoaded.AddListener([self] {
    if (auto* view = self.Get()) view->OnADLoaded();
  });
  _interstitialToken = Ads::OnInterstitialADLoaded.AddListener([self] {
    if (auto* view = self.Get()) view->OnADLoaded();
  });
}

// Cancel sets _finished itself, so a pending timer or signal finds the wait over and the callback
// is never called.
void LoadingPopup::AddEvent() {
  Engine::Ref<LoadingPopup> self(this);
  Loom::Utility::UIButton::AddButtonListener(FindChild("root/img_bg/btn_cancel"), [self] {
    if (auto* view = self.Get(); view && !std::exchange(view->_finished, true)) CloseView();
  });
}

void LoadingPopup::OnDestroy() {
  UIView::OnDestroy();
  // Also covers closing by cancel, which leaves the listeners in place.
  Unsubscribe();
}

void LoadingPopup::OnADLoaded() { Finish(false); }

void LoadingPopup::Finish(bool ready) {
  if (std::exchange(_finished, true)) return;
  Unsubscribe();
  // The callback may close the view, so a copy is called, and what follows is static and uses no
  // member.
  if (auto callback = _adLoadingCallback) callback(ready);
  CloseView();
}

void LoadingPopup::GiveUp() {
  if (std::exchange(_finished, true)) return;
  Unsubscribe();
  CloseView();
  App::UI()->OpenSync<ToastPopup>({std::any(RevadadIvi::Common::Translate("ad_load_failed"))});
}

void LoadingPopup::CloseView() {
  auto* ui = App::UI();
  // The view may be closed already or on its way out when this runs, for instance from inside the
  // callback; both cases are skipped.
  if (ui && ui->GetUI<LoadingPopup>() && !ui->IsClosing(typeid(LoadingPopup))) ui->Close<LoadingPopup>();
}

void LoadingPopup::Unsubscribe() {
  Ads::OnRewardedADLoaded.RemoveListener(_rewardedToken);
  Ads::OnInterstitialADLoaded.RemoveListener(_interstitialToken);
  _rewardedToken = _interstitialToken = 0;
}

void LoadingPopupWaitView::Open(AdWaitType type, std::function<void(bool)> onAdReady) {
  // Both values are wrapped in exactly the types CreateLogic casts to. An empty function is
  // accepted, as Finish checks it before calling.
  if (auto* ui = App::UI()) ui->OpenSync<LoadingPopup>({std::any(type), std::any(std::move(onAdReady))});
}

void LoadingPopupWaitView::Close() { LoadingPopup::CloseView(); }

}  // namespace Marigold
