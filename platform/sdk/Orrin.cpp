/*
 * Simulates an ad mediation SDK as a small state machine per ad unit. A load moves a unit from
 * Idle through Loading to Ready, or back to Idle on failure; a full-screen show moves it from
 * Ready to Showing, and closing returns it to Idle. Delayed steps go through Deliver and carry a
 * token, so that a step which has been overtaken does nothing when it runs. One full-screen ad can
 * show at a time across all units, while banners only keep a shown flag. Loads and shows do not
 * check that initialization has finished.
 */
#include "platform/sdk/Orrin.h"

#include <cstdint>
#include <deque>
#include <map>
#include <random>

#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/sdk/AdPlaceholderView.h"
#include "platform/sdk/Network.h"
#include "platform/ui/UiSystem.h"

namespace Engine::Sdk {
namespace {

constexpr const char* kSdk = "orrin";
constexpr int kNotReadyCode = -24;
constexpr int kNoNetworkCode = -1009;

enum class Phase { Idle, Loading, Ready, Showing };

struct Unit {
  AdFormat format = AdFormat::Banner;
  Phase phase = Phase::Idle;
  std::deque<LoadOutcome> scriptedLoads;
  std::deque<ShowOutcome> scriptedShows;
  AdInfo ad;
  // Number of the newest load. StartLoad raises it, and an answer with another number is dropped.
  std::uint64_t loadToken = 0;
  // Banners only.
  bool shown = false;
  // Whether revenue was already reported for the ad now held; each successful load clears it.
  bool impressed = false;
  std::uint64_t refreshToken = 0;
};

struct State {
  OrrinEvents events;
  bool initStarted = false;
  bool initialized = false;
  std::map<std::string, Unit> units;
  // Seeded when the state is created, so the same seed repeats the same sequence of fill draws.
  std::mt19937 random{static_cast<std::uint32_t>(Knob(kSdk, "seed", 1))};
  std::shared_ptr<IAdPresenter> presenter;
  // The unit whose full-screen ad has been accepted for showing; empty when there is none. It is
  // set before the display delay, so a second show in that gap fails.
  std::string showingUnit;
  bool displayed = false;
  double displayedAt = 0;
  // Raised by each accepted show and each close, which cancels pending display and auto-close
  // steps.
  std::uint64_t showToken = 0;
};

State& Current() { return EpochState<State>(); }

// The presenter a test set, else the placeholder view while a UI system runs.
IAdPresenter* Presenter() {
  auto& state = Current();
  if (state.presenter) return state.presenter.get();
  // One view serves every call, so the view that opened an ad is also the one asked to close it.
  static AdPlaceholderView view;
  return UiSystem::Current() ? &view : nullptr;
}

// Without a runtime the clock stands at 0, so no time passes between display and close.
double Now() { return Runtime::Current() ? Runtime::Current()->UnscaledTime() : 0.0; }

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
  }
  return "";
}

double KnobRevenue(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return Knob(kSdk, "revenue_banner", 0.000002);
    case AdFormat::Interstitial: return Knob(kSdk, "revenue_interstitial", 0.0123);
    case AdFormat::Rewarded: return Knob(kSdk, "revenue_rewarded", 0.05);
  }
  return 0;
}

AdInfo MakeAd(const std::string& adUnitId, AdFormat format, double revenue) {
  AdInfo ad;
  ad.adUnitId = adUnitId;
  ad.adFormat = FormatName(format);
  ad.networkName = KnobString(kSdk, "network_name", "StandInNetwork");
  ad.networkPlacement = "stand-in";
  // A negative revenue means "use the knob for this format"; 0 is a real value and is kept.
  ad.revenue = revenue >= 0 ? revenue : KnobRevenue(format);
  return ad;
}

Unit& UnitOf(const std::string& adUnitId, AdFormat format) {
  // Creates the unit on first use. Map references stay valid when other units are added, so
  // callers can hold on to the result.
  auto& unit = Current().units[adUnitId];
  unit.format = format;
  return unit;
}

void Record(std::string_view op, const std::string& adUnitId, nlohmann::json extra = nlohmann::json::object()) {
  extra["adUnitId"] = adUnitId;
  Journal::Record(kSdk, op, std::move(extra));
}

LoadOutcome NextLoad(Unit& unit) {
  // Checked before the script, so a load made offline fails without using up a scripted outcome.
  if (!Network::IsReachable())
    return {.fill = false, .latency = 0, .errorCode = kNoNetworkCode, .message = "No network"};
  if (!unit.scriptedLoads.empty()) {
    auto outcome = unit.scriptedLoads.front();
    unit.scriptedLoads.pop_front();
    return outcome;
  }
  double rate = Knob(kSdk, "fill_rate", 1.0);
  // Draws a random number only for rates strictly between 0 and 1. A rate of 0.25 fills about one
  // load in four; 1 always fills, 0 never does, and neither advances the generator.
  bool fill = rate >= 1 || (rate > 0 && std::bernoulli_distribution(rate)(Current().random));
  return {.fill = fill};
}

void Impression(const std::string& adUnitId, Unit& unit) {
  // Set before the event, so a handler that calls ShowBanner does not report the same ad twice.
  unit.impressed = true;
  Current().events.revenuePaid.Invoke(adUnitId, unit.ad);
}

void FinishLoad(const std::string& adUnitId, const LoadOutcome& outcome) {
  auto& unit = Current().units[adUnitId];
  auto& events = Current().events;
  if (!outcome.fill) {
    // The phase changes before the event goes out, so a handler can start the next load straight
    // from the failure.
    unit.phase = Phase::Idle;
    AdError error{outcome.errorCode, outcome.message, "stand-in: no mediated network filled"};
    switch (unit.format) {
      case AdFormat::Banner: events.bannerLoadFailed.Invoke(adUnitId, error); break;
      case AdFormat::Interstitial: events.interstitialLoadFailed.Invoke(adUnitId, error); break;
      case AdFormat::Rewarded: events.rewardedLoadFailed.Invoke(adUnitId, error); break;
    }
    return;
  }
  unit.phase = Phase::Ready;
  unit.ad = MakeAd(adUnitId, unit.format, outcome.revenue);
  unit.impressed = false;
  switch (unit.format) {
    case AdFormat::Banner:
      events.bannerLoaded.Invoke(adUnitId, unit.ad);
      // Covers a banner shown while it was still loading, or reloaded while on screen. The flag is
      // tested again after bannerLoaded because a handler of that event may have called
      // ShowBanner, which reports the impression itself.
      if (unit.shown && !unit.impressed) Impression(adUnitId, unit);
      break;
    case AdFormat::Interstitial: events.interstitialLoaded.Invoke(adUnitId, unit.ad); break;
    case AdFormat::Rewarded: events.rewardedLoaded.Invoke(adUnitId, unit.ad); break;
  }
}

void StartLoad(const std::string& adUnitId, Unit& unit) {
  unit.phase = Phase::Loading;
  // The outcome is fixed when the load starts; losing the network during the latency does not
  // change it.
  auto outcome = NextLoad(unit);
  double latency = outcome.latency >= 0 ? outcome.latency : Knob(kSdk, "load_latency", 1.0);
  auto token = ++unit.loadToken;
  Deliver(latency, [adUnitId, outcome, token] {
    // A unit that is missing by now is created here with token 0, which cannot match, since issued
    // tokens start at 1.
    if (Current().units[adUnitId].loadToken == token) FinishLoad(adUnitId, outcome);
  });
}

// Full-screen loads: ignored while the unit is busy or already holds an ad.
void LoadFullScreen(std::string_view op, const std::string& adUnitId, AdFormat format) {
  auto& unit = UnitOf(adUnitId, format);
  // Loading, Ready and Showing all count as busy. The call is journaled either way, with the
  // result under "ignored".
  bool busy = unit.phase != Phase::Idle;
  Record(op, adUnitId, {{"ignored", busy}});
  if (!busy) StartLoad(adUnitId, unit);
}

void RaiseDisplayFailed(const std::string& adUnitId, AdFormat format, const AdError& error, const AdInfo& ad) {
  auto& events = Current().events;
  if (format == AdFormat::Rewarded)
    events.rewardedDisplayFailed.Invoke(adUnitId, error, ad);
  else
    events.interstitialDisplayFailed.Invoke(adUnitId, error, ad);
}

void ShowFullScreen(std::string_view op, const std::string& adUnitId, AdFormat format) {
  auto& state = Current();
  auto& unit = UnitOf(adUnitId, format);
  Record(op, adUnitId);
  auto outcome = ShowOutcome::Display;
  // A scripted show is used up by every call, even one that fails because the ad is not ready.
  if (!unit.scriptedShows.empty()) {
    outcome = unit.scriptedShows.front();
    unit.scriptedShows.pop_front();
  }
  double delay = Knob(kSdk, "show_delay", 0.1);
  // Three cases fail: no ad is ready, another ad is showing, or the script says so. A ready unit
  // blocked by another ad reports "Display failed" but stays Ready and can be shown later; a
  // scripted failure uses the ad up and returns the unit to Idle.
  if (unit.phase != Phase::Ready || !state.showingUnit.empty() || outcome == ShowOutcome::DisplayFail) {
    bool ready = unit.phase == Phase::Ready;
    AdError error{kNotReadyCode, ready ? "Display failed" : "Ad not ready", ""};
    // With no ad loaded there is still an ad record to report, made up with revenue 0.
    AdInfo ad = ready ? unit.ad : MakeAd(adUnitId, format, 0);
    if (ready && outcome == ShowOutcome::DisplayFail) unit.phase = Phase::Idle;
    Deliver(delay, [adUnitId, format, error, ad] { RaiseDisplayFailed(adUnitId, format, error, ad); });
    return;
  }
  unit.phase = Phase::Showing;
  state.showingUnit = adUnitId;
  state.displayed = false;
  auto token = ++state.showToken;
  Deliver(delay, [adUnitId, format, token] {
    auto& state = Current();
    // A close during the delay has raised the token, so the display is dropped and neither its
    // event nor its revenue is raised.
    if (state.showToken != token || state.showingUnit != adUnitId) return;
    // Copied, so handlers that change the unit do not alter what the later events and the
    // presenter receive.
    auto ad = state.units[adUnitId].ad;
    state.displayed = true;
    state.displayedAt = Now();
    if (format == AdFormat::Rewarded)
      state.events.rewardedDisplayed.Invoke(adUnitId, ad);
    else
      state.events.interstitialDisplayed.Invoke(adUnitId, ad);
    state.events.revenuePaid.Invoke(adUnitId, ad);
    double rewardSeconds = format == AdFormat::Rewarded ? Knob(kSdk, "reward_seconds", 5.0) : 0.0;
    if (auto* presenter = Presenter()) presenter->Open(ad, rewardSeconds);
    double autoClose = Knob(kSdk, "auto_close_seconds", 0.0);
    // At the default of 0 the ad stays open until CloseAd is called.
    if (autoClose > 0) {
      Deliver(autoClose, [token] {
        // Keeps a late timer from closing a newer ad: if this show had token 3 and was closed, the
        // token is at least 4 by now.
        if (Current().showToken == token) Orrin::CloseAd();
      });
    }
  });
}

void SetLocalExtra(std::string_view op, const std::string& adUnitId, const std::string& key,
                   const nlohmann::json& value) {
  Record(op, adUnitId, {{"key", key}, {"value", value}});
}

}  // namespace

OrrinEvents& Orrin::Events() { return Current().events; }

void Orrin::InitializeSdk() {
  auto& state = Current();
  Journal::Record(kSdk, "InitializeSdk");
  // Repeated calls are journaled but raise no second sdkInitialized event.
  if (state.initStarted) return;
  state.initStarted = true;
  Deliver(Knob(kSdk, "init_delay", 0.5), [] {
    auto& state = Current();
    // Set before the event, so handlers already see IsInitialized return true.
    state.initialized = true;
    SdkConfiguration configuration;
    configuration.countryCode = "US";
    state.events.sdkInitialized.Invoke(configuration);
  });
}

bool Orrin::IsInitialized() { return Current().initialized; }

void Orrin::SetUserId(const std::string& userId) { Journal::Record(kSdk, "SetUserId", {{"userId", userId}}); }

void Orrin::SetVerboseLogging(bool enabled) { Journal::Record(kSdk, "SetVerboseLogging", {{"enabled", enabled}}); }

void Orrin::SetMuted(bool muted) { Journal::Record(kSdk, "SetMuted", {{"muted", muted}}); }

void Orrin::ShowMediationDebugger() { Journal::Record(kSdk, "ShowMediationDebugger"); }

bool Orrin::IsTablet() { return Settings::GetBool("stand_ins.device.is_tablet", false); }

void Orrin::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  auto& unit = UnitOf(adUnitId, AdFormat::Banner);
  Record("CreateBanner", adUnitId, {{"position", position == BannerPosition::TopCenter ? "top" : "bottom"}});
  // A load under way is left to finish; a banner that already holds an ad starts a new load.
  if (unit.phase != Phase::Loading) StartLoad(adUnitId, unit);
}

void Orrin::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
  Record("SetBannerExtraParameter", adUnitId, {{"key", key}, {"value", value}});
}

void Orrin::SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const nlohmann::json& value) {
  SetLocalExtra("SetBannerLocalExtraParameter", adUnitId, key, value);
}

void Orrin::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  Record("SetBannerBackgroundColor", adUnitId, {{"color", {color.r, color.g, color.b, color.a}}});
}

void Orrin::ShowBanner(const std::string& adUnitId) {
  auto& unit = UnitOf(adUnitId, AdFormat::Banner);
  Record("ShowBanner", adUnitId);
  unit.shown = true;
  // Pays at once for an ad already loaded. While a load is running nothing is reported here, and
  // FinishLoad does it on arrival. Hiding and showing the same ad again does not pay twice.
  if (unit.phase == Phase::Ready && !unit.impressed) Impression(adUnitId, unit);
}

void Orrin::HideBanner(const std::string& adUnitId) {
  Record("HideBanner", adUnitId);
  UnitOf(adUnitId, AdFormat::Banner).shown = false;
}

bool Orrin::IsBannerShown(const std::string& adUnitId) {
  // Uses find and not the index operator, so that asking about an unknown unit does not create it.
  auto it = Current().units.find(adUnitId);
  return it != Current().units.end() && it->second.shown;
}

void Orrin::StartBannerAutoRefresh(const std::string& adUnitId) {
  Record("StartBannerAutoRefresh", adUnitId);
  auto token = ++UnitOf(adUnitId, AdFormat::Banner).refreshToken;
  // One refresh chain per start; a stop or a new start ends the old chain.
  auto tick = std::make_shared<std::function<void()>>();
  *tick = [adUnitId, token, weak = std::weak_ptr<std::function<void()>>(tick)] {
    auto& unit = Current().units[adUnitId];
    if (unit.refreshToken != token) return;
    // A tick that meets a running load skips its own but keeps the chain going. With the default
    // of 30 seconds the ticks come at 30, 60, 90 and so on, and a failed load is tried again at
    // the next one.
    if (unit.phase != Phase::Loading) StartLoad(adUnitId, unit);
    // The function refers to itself weakly, since a strong reference would be a cycle that is
    // never freed. The pending delivery holds the strong one, so the chain lives just as long as a
    // tick is scheduled.
    if (auto next = weak.lock()) Deliver(Knob(kSdk, "banner_refresh", 30.0), [next] { (*next)(); });
  };
  Deliver(Knob(kSdk, "banner_refresh", 30.0), [tick] { (*tick)(); });
}

void Orrin::StopBannerAutoRefresh(const std::string& adUnitId) {
  Record("StopBannerAutoRefresh", adUnitId);
  // Nothing is removed from the schedule; the pending tick finds a newer token and ends there.
  ++UnitOf(adUnitId, AdFormat::Banner).refreshToken;
}

void Orrin::LoadInterstitial(const std::string& adUnitId) {
  LoadFullScreen("LoadInterstitial", adUnitId, AdFormat::Interstitial);
}

bool Orrin::IsInterstitialReady(const std::string& adUnitId) {
  auto it = Current().units.find(adUnitId);
  return it != Current().units.end() && it->second.phase == Phase::Ready;
}

void Orrin::ShowInterstitial(const std::string& adUnitId) {
  ShowFullScreen("ShowInterstitial", adUnitId, AdFormat::Interstitial);
}

void Orrin::SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const nlohmann::json& value) {
  SetLocalExtra("SetInterstitialLocalExtraParameter", adUnitId, key, value);
}

void Orrin::LoadRewardedAd(const std::string& adUnitId) {
  LoadFullScreen("LoadRewardedAd", adUnitId, AdFormat::Rewarded);
}

// Readiness depends on the phase alone and not on the format, so both formats share one check.
bool Orrin::IsRewardedAdReady(const std::string& adUnitId) { return IsInterstitialReady(adUnitId); }

void Orrin::ShowRewardedAd(const std::string& adUnitId) {
  ShowFullScreen("ShowRewardedAd", adUnitId, AdFormat::Rewarded);
}

void Orrin::SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                             const nlohmann::json& value) {
  SetLocalExtra("SetRewardedAdLocalExtraParameter", adUnitId, key, value);
}

bool Orrin::IsShowing() { return !Current().showingUnit.empty(); }

void Orrin::ClickAd() {
  auto& state = Current();
  // Between the show call and the display the ad is not yet on screen, so a click then is dropped
  // without a journal entry.
  if (state.showingUnit.empty() || !state.displayed) return;
  // A copy, because the showing unit's name may be cleared before the delivery runs.
  auto adUnitId = state.showingUnit;
  auto& unit = state.units[adUnitId];
  Record("ClickAd", adUnitId);
  auto ad = unit.ad;
  auto format = unit.format;
  Deliver(0, [adUnitId, ad, format] {
    auto& events = Current().events;
    if (format == AdFormat::Rewarded)
      events.rewardedClicked.Invoke(adUnitId, ad);
    else
      events.interstitialClicked.Invoke(adUnitId, ad);
  });
}

void Orrin::CloseAd() {
  auto& state = Current();
  if (state.showingUnit.empty()) return;
  auto adUnitId = state.showingUnit;
  auto& unit = state.units[adUnitId];
  Record("CloseAd", adUnitId);
  // The reward needs a rewarded ad that was displayed for long enough. The small tolerance absorbs
  // rounding in the clock: with 5 seconds required, closing after 4.9999995 seconds still earns
  // it.
  bool earned = unit.format == AdFormat::Rewarded && state.displayed &&
                Now() - state.displayedAt >= Knob(kSdk, "reward_seconds", 5.0) - 1e-6;
  auto ad = unit.ad;
  auto format = unit.format;
  // The unit and the shared state are released before the hidden event is scheduled, so its
  // handlers can load or show the next ad.
  unit.phase = Phase::Idle;
  state.showingUnit.clear();
  ++state.showToken;
  if (auto* presenter = Presenter()) presenter->Close();
  Deliver(0, [adUnitId, ad, format, earned] {
    auto& events = Current().events;
    if (format == AdFormat::Rewarded) {
      // The reward comes before the hidden event, so a listener already knows the result when the
      // ad goes away.
      if (earned) events.rewardedReceivedReward.Invoke(adUnitId, AdReward{"reward", 1}, ad);
      events.rewardedHidden.Invoke(adUnitId, ad);
    } else {
      events.interstitialHidden.Invoke(adUnitId, ad);
    }
  });
}

void Orrin::SetPresenter(std::shared_ptr<IAdPresenter> presenter) { Current().presenter = std::move(presenter); }

void Orrin::ScriptLoads(const std::string& adUnitId, std::vector<LoadOutcome> outcomes) {
  // Goes to the map directly, so a script can be queued before the unit is first used; the format
  // is filled in by the first load or show.
  auto& unit = Current().units[adUnitId];
  unit.scriptedLoads.insert(unit.scriptedLoads.end(), outcomes.begin(), outcomes.end());
}

void Orrin::ScriptShows(const std::string& adUnitId, std::vector<ShowOutcome> outcomes) {
  auto& unit = Current().units[adUnitId];
  unit.scriptedShows.insert(unit.scriptedShows.end(), outcomes.begin(), outcomes.end());
}

}  // namespace Engine::Sdk
