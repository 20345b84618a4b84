#pragma once
// The header-bidding channel: before the mediation SDK loads a unit, a bid is requested and the
// bid (or the bidding error) is handed to the mediation SDK as a local extra parameter of that
// unit. Banners bid on every request; interstitial and rewarded units only until their first
// successful bid.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/Corvane.h"

namespace Third {

struct AdSize {
  int width = 0;
  int height = 0;
};

class AdChanelCorvane : public std::enable_shared_from_this<AdChanelCorvane> {
 public:
  using RequestOver = std::function<void(bool success, bool firstLoad)>;

  static constexpr AdSize BannerSize{320, 50};
  static constexpr AdSize VideoSize{320, 480};
  static constexpr const char* ChanelName = "Corvane";
  // The local extra parameters of a unit that carry a bid or a bidding error.
  static constexpr const char* ResponseParameter = "corvane_bid_response";
  static constexpr const char* ErrorParameter = "corvane_bid_error";

  RequestOver OnBannerRequestOver;
  RequestOver OnInterstitialRequestOver;
  RequestOver OnRewardRequestOver;
  std::function<void(const std::string&)> OnRequestOver;  // never set or called

  std::shared_ptr<Engine::Sdk::BidRequest> bannerAdRequest;
  std::shared_ptr<Engine::Sdk::BidRequest> interstitialAdRequest;
  std::shared_ptr<Engine::Sdk::BidRequest> rewardedVideoAdRequest;

  // The identifiers of the settings ("sdk.corvane.*").
  static std::string CorvaneBannerSlotID728x90();
  static std::string CorvaneBannerSlotID320x50();
  static std::string CorvaneInterVideoSlotID();
  static std::string CorvaneRewardSlotID();
  static std::string CorvaneAppID();
  std::string Name() const { return ChanelName; }
  bool IsEnabled() const { return true; }

  void Initialize();
  void LoadBannerAD();
  void LoadInterstitialAD();
  void LoadRewardAD();

 private:
  // What a video unit's bid needs: its log label, slot and unit, where its bid goes, and its fields.
  struct VideoKind {
    const char* label;
    std::string slot;
    std::string adUnitId;
    void (*setParameter)(const std::string&, const std::string&, const nlohmann::json&);
    std::shared_ptr<Engine::Sdk::BidRequest> AdChanelCorvane::*request;
    bool AdChanelCorvane::*firstLoad;
    RequestOver AdChanelCorvane::*over;
  };
  void LoadVideo(const VideoKind& kind);

  bool _firstLoadBanner = true;
  bool _isFirstLoadInter = true;
  bool _firstLoadRewward = true;
};

}  // namespace Third
