#pragma once
// The ad wait view: put over everything by the ad placement policy before an ad is shown. With the
// ad loaded it stays a second and reports true; otherwise it asks for the ad, reports false at the
// first ad-loaded signal (of either kind), and gives up after five seconds with the
// "ad_load_failed" popup, reporting nothing. Cancel closes it without a report.
//
// Open arguments: [0] the kind (LoadingPopup::LoadingType), [1] optional std::function<void(bool)>.
#include <functional>
#include <memory>

#include "features/common/TranslatedView.h"
#include "services/ads/AdManager.h"

namespace Marigold {

class LoadingPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::TopLayer, "Assets/Marigold/Bundles/Prefab/UI/Common/LoadingPopup.prefab"};
  using LoadingType = AdWaitType;
  static constexpr int ReadyPauseMs = 1000;
  static constexpr int GiveUpMs = 5000;

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void Start() override;
  void AddEvent() override;
  void OnDestroy() override;

  // Either kind's ad-loaded signal.
  void OnADLoaded();
  // Closes the open view unless it is closing already (the policy may close it from inside the
  // callback).
  static void CloseView();

 private:
  // Reports once (when a callback was given) and closes.
  void Finish(bool ready);
  void GiveUp();
  void Unsubscribe();

  LoadingType _loadingType = LoadingType::ShowRewardAd;
  std::function<void(bool)> _adLoadingCallback;
  bool _finished = false;
  int _rewardedToken = 0;
  int _interstitialToken = 0;
};

// The policy's handle on the view; the game root installs it once.
class LoadingPopupWaitView : public IAdWaitView {
 public:
  void Open(AdWaitType type, std::function<void(bool)> onAdReady) override;
  void Close() override;
};

}  // namespace Marigold
