#pragma once
// The hub's notification hubs, through which the outside services reach the game
// (ThirdSDK::Callbacks::Ads, ::Remote, ::SDK, ::App). Each event has its raise operation; the
// events whose comment says "never raised" have no sender in the game. Header-only, so that the
// service libraries under the hub raise them without linking it.
#include <string>

#include "services/common/Event.h"

namespace Third {

struct Callbacks {
  struct Ads {
    static inline Event<> OnAdsInitComplete;
    static inline Event<std::string> OnBannerADStartLoad;  // never raised
    static inline Event<> OnBannerADLoaded;
    static inline Event<std::string> OnInterstitialADStartLoad;  // never raised
    static inline Event<> OnInterstitialADLoaded;
    static inline Event<> OnInterstitialADFailed;
    static inline Event<> OnInterstitialADClosed;            // never raised
    static inline Event<std::string> OnRewardedADStartLoad;  // never raised
    static inline Event<> OnRewardedADLoaded;
    static inline Event<> OnRewardedADClosed;  // never raised
    static inline Event<> OnRewardADFailed;

    static void InvokeOnAdsInitComplete() { OnAdsInitComplete.Invoke(); }
    static void InvokeOnBannerADStartLoad(const std::string& adUnitId) { OnBannerADStartLoad.Invoke(adUnitId); }
    static void InvokeOnBannerADLoaded() { OnBannerADLoaded.Invoke(); }
    static void InvokeOnInterstitialADStartLoad(const std::string& adUnitId) {
      OnInterstitialADStartLoad.Invoke(adUnitId);
    }
    static void InvokeOnInterstitialADLoaded() { OnInterstitialADLoaded.Invoke(); }
    static void InvokeOnInterstitialADFailed() { OnInterstitialADFailed.Invoke(); }
    static void InvokeOnInterstitialADClosed() { OnInterstitialADClosed.Invoke(); }
    static void InvokeOnRewardedADStartLoad(const std::string& adUnitId) { OnRewardedADStartLoad.Invoke(adUnitId); }
    static void InvokeOnRewardedADLoaded() { OnRewardedADLoaded.Invoke(); }
    static void InvokeOnRewardADClosed() { OnRewardedADClosed.Invoke(); }
    static void InvokeOnRewardADFailed() { OnRewardADFailed.Invoke(); }
  };

  struct Remote {
    // Raised with true once the first fetch of the process has been activated.
    static inline Event<bool> OnRemoteFetchComplete;
    static void InvokeOnRemoteFetchComplete(bool success) { OnRemoteFetchComplete.Invoke(success); }
  };

  struct SDK {
    static inline Event<bool> OnPellardReady;
    static inline Event<> OnThirdServiceReady;            // never raised
    static inline Event<bool> OnDisplayDebugger;          // never raised
    static inline Event<bool> OnThirdUserAuthResult;      // never raised
    static inline Event<std::string> OnDeeplinkCallback;  // never raised
    // The provider's signed-in user is passed as its id.
    static inline Event<bool, std::string> OnPellardUserAuthResult;  // never raised

    static void InvokeOnPellardReady(bool success) { OnPellardReady.Invoke(success); }
    static void InvokeOnThirdServiceReady() { OnThirdServiceReady.Invoke(); }
    static void InvokeOnDebuggerDisplayed(bool success) { OnDisplayDebugger.Invoke(success); }
    static void InvokeOnThirdUserAuthResult(bool success) { OnThirdUserAuthResult.Invoke(success); }
    static void InvokeDeeplinkCallback(const std::string& deeplink) { OnDeeplinkCallback.Invoke(deeplink); }
    static void InvokeOnPellardAuthResult(bool success, const std::string& user) {
      OnPellardUserAuthResult.Invoke(success, user);
    }
  };

  struct App {
    static inline Event<bool> OnAppPaused;  // never raised
    static inline Event<> OnAppQuit;        // never raised
    static void InvokeOnAppPaused(bool isPaused) { OnAppPaused.Invoke(isPaused); }
    static void InvokeOnAppQuit() { OnAppQuit.Invoke(); }
  };

  // Drops every subscription (tests start each case afresh).
  static void ResetForTests() {
    Ads::OnAdsInitComplete.RemoveAllListeners();
    Ads::OnBannerADStartLoad.RemoveAllListeners();
    Ads::OnBannerADLoaded.RemoveAllListeners();
    Ads::OnInterstitialADStartLoad.RemoveAllListeners();
    Ads::OnInterstitialADLoaded.RemoveAllListeners();
    Ads::OnInterstitialADFailed.RemoveAllListeners();
    Ads::OnInterstitialADClosed.RemoveAllListeners();
    Ads::OnRewardedADStartLoad.RemoveAllListeners();
    Ads::OnRewardedADLoaded.RemoveAllListeners();
    Ads::OnRewardedADClosed.RemoveAllListeners();
    Ads::OnRewardADFailed.RemoveAllListeners();
    Remote::OnRemoteFetchComplete.RemoveAllListeners();
    SDK::OnPellardReady.RemoveAllListeners();
    SDK::OnThirdServiceReady.RemoveAllListeners();
    SDK::OnDisplayDebugger.RemoveAllListeners();
    SDK::OnThirdUserAuthResult.RemoveAllListeners();
    SDK::OnDeeplinkCallback.RemoveAllListeners();
    SDK::OnPellardUserAuthResult.RemoveAllListeners();
    App::OnAppPaused.RemoveAllListeners();
    App::OnAppQuit.RemoveAllListeners();
  }
};

}  // namespace Third
