/*
 * Requests bids from Corvane and attaches each answer to the matching Orrin unit, then tells the
 * owner through the request-over callbacks. Banners have their own path, while interstitial and
 * rewarded units share LoadVideo, which reaches their separate fields through member pointers.
 * Answers arrive asynchronously, so the handlers hold weak pointers, and the object must be owned
 * by a shared_ptr for them to do anything. Initialize has to run before the loads.
 */
#include "services/ads/AdChanelCorvane.h"

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "platform/core/Numbers.h"
#include "platform/core/Settings.h"
#include "platform/sdk/Orrin.h"
#include "services/ads/ADSDK.h"

namespace Third {
namespace {

using Engine::Sdk::BidError;
using Engine::Sdk::BidResponse;
using Engine::Sdk::Orrin;
using Loom::LogKit;

// Fills {0} with the error code and {1} with its message. The pattern may have a label joined into
// it, so labels must not contain braces.
std::string FailText(std::string_view pattern, const BidError& error) {
  return Loom::Format(pattern, {Engine::FormatInt(error.code), error.message});
}

}  // namespace

std::string AdChanelCorvane::CorvaneBannerSlotID728x90() {
  return Engine::Settings::GetString("sdk.corvane.banner_728x90");
}
std::string AdChanelCorvane::CorvaneBannerSlotID320x50() {
  return Engine::Settings::GetString("sdk.corvane.banner_320x50");
}
std::string AdChanelCorvane::CorvaneInterVideoSlotID() {
  return Engine::Settings::GetString("sdk.corvane.interstitial_video");
}
std::string AdChanelCorvane::CorvaneRewardSlotID() { return Engine::Settings::GetString("sdk.corvane.rewarded_video"); }
std::string AdChanelCorvane::CorvaneAppID() { return Engine::Settings::GetString("sdk.corvane.app_id"); }

void AdChanelCorvane::Initialize() {
  Engine::Sdk::Corvane::Initialize(CorvaneAppID());
  Engine::Sdk::Corvane::DeclareConsumer("Orrin");
  Engine::Sdk::Corvane::SetLogging(false);
}

void AdChanelCorvane::LoadBannerAD() {
  LogKit::I("--- Corvane banner start load ---");
  // The previous banner request is shut down before its pointer is replaced, since banners bid
  // anew on each load.
  if (bannerAdRequest) bannerAdRequest->DestroyFetchManager();
  bool tablet = Orrin::IsTablet();
  bannerAdRequest =
      tablet ? Engine::Sdk::Corvane::BannerRequest(728, 90, CorvaneBannerSlotID728x90())
             : Engine::Sdk::Corvane::BannerRequest(BannerSize.width, BannerSize.height, CorvaneBannerSlotID320x50());
  std::weak_ptr<AdChanelCorvane> weak = weak_from_this();
  bannerAdRequest->Fetch([weak](const std::optional<BidResponse>& bid, const std::optional<BidError>& error) {
    auto self = weak.lock();
    if (!self) return;
    auto unit = ADSDK::GetBannerID();
    if (bid) {
      LogKit::I("--- Corvane Banner Load Success ---");
      Orrin::SetBannerLocalExtraParameter(unit, ResponseParameter, bid->ToJson());
      if (self->OnBannerRequestOver) self->OnBannerRequestOver(true, self->_firstLoadBanner);
      self->_firstLoadBanner = false;
    } else {
      // Reading the error without a check relies on Fetch passing an error whenever it passes no
      // bid.
      LogKit::I(FailText("--- Corvane Banner Load Fail: [{0}] {1}", *error));
      Orrin::SetBannerLocalExtraParameter(unit, ErrorParameter, error->ToJson());
      if (self->OnBannerRequestOver) self->OnBannerRequestOver(false, self->_firstLoadBanner);
    }
  });
}

void AdChanelCorvane::LoadInterstitialAD() {
  // The description ties the unit's slot, setter, request, first-load flag and callback together.
  // All of them must belong to the same unit, or a bid would end up on the other one.
  LoadVideo({"INTER", CorvaneInterVideoSlotID(), ADSDK::GetInterstitialID(), &Orrin::SetInterstitialLocalExtraParameter,
             &AdChanelCorvane::interstitialAdRequest, &AdChanelCorvane::_isFirstLoadInter,
             &AdChanelCorvane::OnInterstitialRequestOver});
}

void AdChanelCorvane::LoadRewardAD() {
  LoadVideo({"Reward", CorvaneRewardSlotID(), ADSDK::GetRewardedVideoID(), &Orrin::SetRewardedAdLocalExtraParameter,
             &AdChanelCorvane::rewardedVideoAdRequest, &AdChanelCorvane::_firstLoadRewward,
             &AdChanelCorvane::OnRewardRequestOver});
}

// A video unit bids until its first successful bid; later loads only report at once.
void AdChanelCorvane::LoadVideo(const VideoKind& kind) {
  // After the first successful bid no request is made; the callback gets (true, false), which
  // tells the owner not to load again.
  if (!(this->*kind.firstLoad)) {
    if (this->*kind.over) (this->*kind.over)(true, false);
    return;
  }
  std::string label = kind.label;
  LogKit::I("--- Corvane " + label + " start load ---");
  auto& request = this->*kind.request;
  request = Engine::Sdk::Corvane::VideoRequest(VideoSize.width, VideoSize.height, kind.slot);
  std::weak_ptr<AdChanelCorvane> weak = weak_from_this();
  // `kind` is captured by copy because the caller's temporary is gone by the time the answer
  // arrives.
  request->Fetch([weak, kind, label](const std::optional<BidResponse>& bid, const std::optional<BidError>& error) {
    auto self = weak.lock();
    if (!self) return;
    auto& over = (*self).*kind.over;
    if (bid) {
      LogKit::I("--- Corvane " + label + " Load Success ---");
      // The bid must be attached before the callback runs, because the owner loads the unit from
      // inside it.
      kind.setParameter(kind.adUnitId, ResponseParameter, bid->ToJson());
      // The first-load flag is still true during this call, so the callback must not request a bid
      // again; it would start a second fetch.
      if (over) over(true, true);
      (*self).*kind.firstLoad = false;
    } else {
      LogKit::I(FailText("--- Corvane " + label + " Load Fail: [{0}] {1}", *error));
      kind.setParameter(kind.adUnitId, ErrorParameter, error->ToJson());
      // A failed bid leaves the flag set, so the next load bids again.
      if (over) over(false, true);
    }
  });
}

}  // namespace Third
