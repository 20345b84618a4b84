/*
 * Turns game activity into remote-configured analytics events. Bus events for play time, retained
 * days, levels, ads, items and ad revenue reach the handlers, which update a stored counter or
 * list and then call TrackEvent. That checks the custom event rules naming the action, sends those
 * that are met and allowed, and passes the action to TrackRevenue, which sends and zeroes the
 * revenue gathered per rule. Counters have to be updated before TrackEvent, because the conditions
 * read them. Initialize has to run first: it subscribes, starts the activity timer and loads what
 * earlier runs stored.
 */
#include "services/analytics/CustomeEventMgr.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "framework/core/UtilityTime.h"
#include "framework/core/UtilityTimer.h"
#include "game/data/PlayerDataManager.h"
#include "platform/core/Numbers.h"
#include "platform/core/Settings.h"
#include "services/common/BusEvent.h"
#include "services/common/Callbacks.h"
#include "services/common/GameDefine.h"
#include "services/common/TimeUtil.h"
#include "services/remote/RemoteConfigManager.h"

namespace Third {
namespace {

using Loom::LogKit;
using Marigold::CustomEventConfig;
using Marigold::CustomEventConfigData;
using Marigold::CustomRevenue;
using Ids = GameDefine::Event;

// When this is null, the helpers below read zero or an empty list and drop their writes.
Loom::LocalStorageKit* Storage() { return Loom::App::LocalStorage(); }

int GetInt(const char* key) {
  auto* storage = Storage();
  return storage ? storage->GetData(key, 0) : 0;
}
void SetInt(const char* key, int value) {
  if (auto* storage = Storage()) storage->SetData(key, value);
}
float GetFloat(const std::string& key) {
  auto* storage = Storage();
  return storage ? storage->GetData(key, 0.0f) : 0.0f;
}
void SetFloat(const std::string& key, float value) {
  if (auto* storage = Storage()) storage->SetData(key, value);
}
// Adds 1 to a stored count.
void Increment(const char* key) { SetInt(key, GetInt(key) + 1); }

// A stored JSON array of strings; empty when absent, empty or unreadable.
std::vector<std::string> LoadList(const char* key) {
  auto* storage = Storage();
  if (!storage) return {};
  std::string text = storage->GetData(key, std::string_view(""));
  if (text.empty()) return {};
  // Unreadable text restarts the list as empty; for the list of sent events this means that a
  // once-ever rule can go out again.
  return Loom::Utility::Json::TryDeserialize<std::vector<std::string>>(text).value_or(std::vector<std::string>{});
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Runs one event handler; what it throws is logged with the handler's name.
template <class F>
void Guarded(const char* name, F&& handler) {
  // The exception stops here instead of passing into the bus that called the handler. Counters
  // changed before the throw stay changed.
  try {
    handler();
  } catch (const std::exception& e) {
    LogKit::E(std::string(name) + " error = " + e.what());
  }
}

// The kinds of ad unit, by the unit ids of the settings. (These are the ids that ADSDK::
// GetInterstitialID, GetBannerID and GetRewardedVideoID give; the ad library links this one, so
// they are read from the same settings here.)
std::string AdKind(const std::string& adUnitId) {
  if (adUnitId == Engine::Settings::GetString("sdk.orrin.interstitial_unit")) return "inter";
  if (adUnitId == Engine::Settings::GetString("sdk.orrin.banner_unit")) return "banner";
  if (adUnitId == Engine::Settings::GetString("sdk.orrin.rewarded_unit")) return "reward";
  // An unknown unit keeps its id as its kind; OnRevenue then adds its revenue to the rule totals
  // but to none of the three kind totals.
  return adUnitId;
}

}  // namespace

// Each delegate wraps its handler in Guarded and is kept as a member, so that Unsubscribe can name
// the same delegate that Subscribe added.
CustomeEventMgr::CustomeEventMgr()
    : _onUserActiveMin([this](const int& minutes) { Guarded("OnUserActiveMin", [&] { OnUserActiveMin(minutes); }); }),
      _onUserRetainDay24H([this] { Guarded("OnUserRetainDay24H", [&] { OnUserRetainDay24H(); }); }),
      _onFinishLevel([this](const std::string& itemID, const int& level, const bool& isReplay) {
        Guarded("OnFinishLevel", [&] { OnFinishLevel(itemID, level, isReplay); });
      }),
      _onOpenLevel([this](const std::string& itemID, const int& level, const bool& isReplay) {
        Guarded("OnOpenLevel", [&] { OnOpenLevel(itemID, level, isReplay); });
      }),
      _onRewardAd([this](const std::string& placement) { Guarded("OnRewardAd", [&] { OnRewardAd(placement); }); }),
      _onInterstitialAd(
          [this](const std::string& placement) { Guarded("OnInterstitialAd", [&] { OnInterstitialAd(placement); }); }),
      _onUseItem([this](const std::string& itemID) { Guarded("OnUseItem", [&] { OnUseItem(itemID); }); }),
      _onRevenue([this](const std::string& adUnitId, const float& revenue, const std::string& network,
                        const std::string& adFormat) {
        Guarded("OnRevenue", [&] { OnRevenue(adUnitId, revenue, network, adFormat); });
      }) {}

void CustomeEventMgr::Register() {
  // The singleton is never destroyed: the service slot holds it without owning it.
  CustomEventService::Set(std::shared_ptr<ICustomEventService>(&Instance(), [](ICustomEventService*) {}));
}

void CustomeEventMgr::Initialize() {
  Singleton::Initialize();
  LogKit::I("CustomeEventMgr Initialize");
  // Has to come before the timer and the pause listener are set up: it calls Unsubscribe, which
  // cancels the timer and removes the listener it finds.
  Subscribe();
  _timer = std::make_shared<Engine::CancellationSource>();
  Loom::Utility::Timer::SetInterval(
      ActivityIntervalMs, [this] { OnActivityTick(); }, {}, _timer->Token());
  // The handlers store member plus new revenue over the old value, so without this load the first
  // impression of a run would wipe the sums of earlier runs.
  _bannerRevenue = GetFloat(BannerRevenueKey);
  _interstitialRevenue = GetFloat(InterRevenueKey);
  _rewardRevenue = GetFloat(RewardRevenueKey);
  // The lists are likewise stored whole after each addition, and they decide what counts as new:
  // starting empty would count known levels again and let once-ever events repeat.
  _openLevelList = LoadList(OpenLevelListKey);
  _finishLevelList = LoadList(FinishLevelListKey);
  _trackEventList = LoadList(TrackEventListKey);
  // The revenue rules in force (cached by an earlier run's fetch, or the default) take revenue
  // from the start; the first fetch of the run reloads them (CustomRevenue::FetchComplete).
  if (auto revenue = RemoteConfigManager::GetConfig<CustomRevenue>(GameDefine::RemoteConfig::CUSTOMREVENUE))
    InitRevenueMap(revenue->customEventConfigDatas);
  _pauseToken = Callbacks::App::OnAppPaused.AddListener([this](bool paused) { OnApplicationPause(paused); });
}

void CustomeEventMgr::Subscribe() {
  Unsubscribe();  // a second Initialize replaces the first one's subscriptions
  auto* bus = Loom::App::Event();
  if (!bus) {
    LogKit::E("CustomeEventMgr: no event bus; the custom events hear no triggers");
    return;
  }
  bus->AddEvent(Ids::EventUserActiveMin, _onUserActiveMin);
  bus->AddEvent(Ids::EventUserRetainDay24H, _onUserRetainDay24H);
  bus->AddEvent(Ids::EventFinishLevel, _onFinishLevel);
  bus->AddEvent(Ids::EventOpenLevel, _onOpenLevel);
  bus->AddEvent(Ids::EventRewardAd, _onRewardAd);
  bus->AddEvent(Ids::EventInterstitialAd, _onInterstitialAd);
  bus->AddEvent(Ids::EventUseItem, _onUseItem);
  bus->AddEvent(Ids::EventRevenue, _onRevenue);
}

void CustomeEventMgr::Unsubscribe() {
  // The timer and the pause listener go before the bus is looked up, so they end even when there
  // is no bus. On the first Initialize there is no timer yet, hence the check.
  if (_timer) _timer->Cancel();
  _timer.reset();
  Callbacks::App::OnAppPaused.RemoveListener(_pauseToken);
  _pauseToken = 0;
  auto* bus = Loom::App::Event();
  if (!bus) return;
  bus->RemoveEvent(Ids::EventUserActiveMin, _onUserActiveMin);
  bus->RemoveEvent(Ids::EventUserRetainDay24H, _onUserRetainDay24H);
  bus->RemoveEvent(Ids::EventFinishLevel, _onFinishLevel);
  bus->RemoveEvent(Ids::EventOpenLevel, _onOpenLevel);
  bus->RemoveEvent(Ids::EventRewardAd, _onRewardAd);
  bus->RemoveEvent(Ids::EventInterstitialAd, _onInterstitialAd);
  bus->RemoveEvent(Ids::EventUseItem, _onUseItem);
  bus->RemoveEvent(Ids::EventRevenue, _onRevenue);
}

// ---- counters -------------------------------------------------------------------------------

void CustomeEventMgr::OnActivityTick() {
  // Ticks in the background add nothing, so only foreground time is counted.
  if (!_isForeground) return;
  _cumulativeTimeSecond += ActivityIntervalMs / 1000;
  int minutes = _cumulativeTimeSecond / 60;
  LogKit::I(Loom::Format("CustomeEventMgr 本次Session累积活跃 = {0} 秒   {1} 分钟",
                         {Engine::FormatInt(_cumulativeTimeSecond), Engine::FormatInt(minutes)}));
  // Whole minutes only: 125 s gives 2. The comparison lets a minute through once, although several
  // ticks may fall within it.
  if (minutes > _cumulativeMinute) {
    _cumulativeMinute = minutes;
    DispatchNow<int>(Ids::EventUserActiveMin, minutes);
  }
}

void CustomeEventMgr::OnUserActiveMin(int) {
  // The parameter is ignored because it holds the minutes of this run; the stored count adds up
  // over all runs. With 30 stored, the first minute of a new run makes 31.
  Increment(ActiveTimeMinKey);
  LogKit::I("CustomeEventMgr OnUserActiveMin ActiveTimeMin = " + Engine::FormatInt(GetInt(ActiveTimeMinKey)));
  // The one explicit Save in this class; the other handlers only set their values.
  if (auto* storage = Storage()) storage->Save();
  TrackEvent(Ids::EventUserActiveMin);
}

void CustomeEventMgr::OnUserRetainDay24H() {
  std::int64_t first = Marigold::PlayerDataManager::Instance().GetFirstEnterGameTimestamp();
  // Integer division leaves whole days since the first entry: with 86400 s to a day, 90000 s gives
  // 1. The number is set rather than added to, so repeated dispatches do not inflate it.
  std::int64_t days = (Loom::Utility::Time::Timestamp() - first) / TimeUtil::DAY_TO_SECOND;
  SetInt(UserRetainDay24HKey, static_cast<int>(days));
  TrackEvent(Ids::EventUserRetainDay24H);
}

void CustomeEventMgr::OnFinishLevel(const std::string& itemID, int level, bool isReplay) {
  LogKit::I("CustomeEventMgr OnFinishLevel itemID = " + itemID + " level = " + Engine::FormatInt(level) +
            " isReplay = " + LogKit::ToText(isReplay));
  // An item counts once ever, so finishing it again triggers no rule; isReplay is only logged. The
  // list's size is the counter of action 3, which is why the item is added before TrackEvent.
  if (Contains(_finishLevelList, itemID)) return;
  _finishLevelList.push_back(itemID);
  StoreList(FinishLevelListKey, _finishLevelList);
  TrackEvent(Ids::EventFinishLevel);
}

void CustomeEventMgr::OnOpenLevel(const std::string& itemID, int level, bool isReplay) {
  // Same rule as for finished levels: only the first opening of an item enters the list, whose
  // size is the counter of action 4.
  if (Contains(_openLevelList, itemID)) return;
  _openLevelList.push_back(itemID);
  StoreList(OpenLevelListKey, _openLevelList);
  TrackEvent(Ids::EventOpenLevel);
  LogKit::I("CustomeEventMgr OnOpenLevel itemID = " + itemID + " level = " + Engine::FormatInt(level) +
            " isReplay = " + LogKit::ToText(isReplay));
}

void CustomeEventMgr::OnRewardAd(const std::string& placement) {
  // Counted first, so that a rule of at least 5 ads is met by the fifth ad and not by the sixth.
  Increment(RewardAdPlayCountKey);
  TrackEvent(Ids::EventRewardAd);
  LogKit::I("CustomeEventMgr OnRewardAd placement = " + placement +
            " count = " + Engine::FormatInt(GetInt(RewardAdPlayCountKey)));
}

void CustomeEventMgr::OnInterstitialAd(const std::string& placement) {
  Increment(InterstitialAdPlayCountKey);
  TrackEvent(Ids::EventInterstitialAd);
  LogKit::I("CustomeEventMgr OnInterstitialAd placement = " + placement +
            " count = " + Engine::FormatInt(GetInt(InterstitialAdPlayCountKey)));
}

void CustomeEventMgr::OnUseItem(const std::string& itemID) {
  // Uses of all items share this one counter; itemID is only logged.
  Increment(UseItemCountKey);
  TrackEvent(Ids::EventUseItem);
  LogKit::I("CustomeEventMgr OnUseItem itemID = " + itemID + " count = " + Engine::FormatInt(GetInt(UseItemCountKey)));
}

void CustomeEventMgr::OnRevenue(const std::string& adUnitId, float revenue, const std::string& network,
                                const std::string& adFormat) {
  std::string kind = AdKind(adUnitId);
  // TrackRevenue sends these two with the total. A total gathered over several impressions
  // therefore carries the network and format of the latest one.
  lastSource = network;
  lastAdFormat = adFormat;
  // Has to precede TrackEvent, so that revenue conditions and the amount sent include this
  // impression.
  AddRevenue(revenue);
  // The unit id is an identifier of the build: only its kind is logged.
  LogKit::I("CustomeEventMgr OnRevenue kind = " +
            (kind == "inter" || kind == "banner" || kind == "reward" ? kind : std::string("other")) +
            " revenue = " + Engine::FormatFloat(revenue) + " network = " + network + " format = " + adFormat);
  if (kind == "inter") {
    _interstitialRevenue += revenue;
    SetFloat(InterRevenueKey, _interstitialRevenue);
  } else if (kind == "banner") {
    _bannerRevenue += revenue;
    SetFloat(BannerRevenueKey, _bannerRevenue);
  } else if (kind == "reward") {
    _rewardRevenue += revenue;
    SetFloat(RewardRevenueKey, _rewardRevenue);
  }
  TrackEvent(Ids::EventRevenue);
}

void CustomeEventMgr::OnApplicationPause(bool paused) {
  // Set before the dispatch; from here on OnActivityTick stops or resumes counting. The retained
  // days are refreshed at once on a pause and one second after a resume.
  _isForeground = !paused;
  if (paused) {
    DispatchNow(Ids::EventUserRetainDay24H);
  } else {
    Loom::Utility::Timer::SetTimeout(1000, [] { DispatchNow(Ids::EventUserRetainDay24H); });
  }
}

void CustomeEventMgr::StoreList(const char* key, const std::vector<std::string>& list) {
  if (auto* storage = Storage()) storage->SetData(key, Loom::Utility::Json::Serialize(list));
}

// ---- rules ----------------------------------------------------------------------------------

std::string CustomeEventMgr::GetActionEvent(int action) {
  // Links a condition's action number to the bus event that triggers it. An unknown number gives
  // an empty text, which matches none of the events passed to TrackEvent here.
  switch (action) {
    case 1: return Ids::EventUserActiveMin;
    case 2: return Ids::EventUserRetainDay24H;
    case 3: return Ids::EventFinishLevel;
    case 4: return Ids::EventOpenLevel;
    case 5: return Ids::EventRewardAd;
    case 6: return Ids::EventInterstitialAd;
    case 7: return Ids::EventUseItem;
    case 8: return Ids::EventRevenue;
    default: return "";
  }
}

ChannelList CustomeEventMgr::GetChannelList(int platform) {
  // Platform n from 1 to 4 switches on position n - 1 alone, so 3 gives index 2, the attribution
  // channel. The list has four entries in every case: the sink takes a missing position as on, and
  // TrackRevenue writes to index 1. An unknown platform switches all four off.
  switch (platform) {
    case 0: return {true, true, true, true};
    case 1: return {true, false, false, false};
    case 2: return {false, true, false, false};
    case 3: return {false, false, true, false};
    case 4: return {false, false, false, true};
    default: return {false, false, false, false};
  }
}

bool CustomeEventMgr::IsMeet(const std::string& key, const Marigold::CustomEventCondition& condition) {
  double counter = 0;
  switch (condition.action) {
    case 1: counter = GetInt(ActiveTimeMinKey); break;
    case 2: counter = GetInt(UserRetainDay24HKey); break;
    case 3: counter = static_cast<double>(_finishLevelList.size()); break;
    case 4: counter = static_cast<double>(_openLevelList.size()); break;
    case 5: counter = GetInt(RewardAdPlayCountKey); break;
    case 6: counter = GetInt(InterstitialAdPlayCountKey); break;
    case 7: counter = GetInt(UseItemCountKey); break;
    // Revenue is counted per rule key. A key without a custom revenue rule has no total and reads
    // as 0.
    case 8: counter = GetRevenue(key); break;
    // An unknown action counts as met, so it does not hold back the rule's other conditions.
    default: return true;
  }
  // Threshold and revenue total are both floats widened to double, so a total of 0.1f still equals
  // a threshold of 0.1f.
  double value = condition.value;
  switch (condition.equal) {
    case 0: return counter >= value;
    case 1: return counter > value;
    case -1: return counter < value;
    // An unknown comparison is never met, which keeps the whole rule from going out.
    default: return false;
  }
}

int CustomeEventMgr::SessionCount(const std::string& key) const {
  auto it = _trackEventDictSession.find(key);
  return it == _trackEventDictSession.end() ? 0 : it->second;
}

void CustomeEventMgr::TrackEvent(const std::string& action) {
  // Without a record the loop runs over an empty list, and TrackRevenue is still reached.
  auto config = RemoteConfigManager::GetConfig<CustomEventConfig>(GameDefine::RemoteConfig::CUSTOMEVENT);
  const std::vector<CustomEventConfigData> none;
  for (const auto& rule : config ? config->customEventConfigDatas : none) {
    if (rule.conditions.empty()) continue;
    // One condition naming the action is enough to trigger the check, but all have to be met. With
    // at least 3 ads and at least 2 finished levels, the third ad sends nothing while one level is
    // finished; finishing the second level then sends the event.
    bool triggered = std::any_of(rule.conditions.begin(), rule.conditions.end(),
                                 [&](const auto& condition) { return GetActionEvent(condition.action) == action; });
    if (!triggered) continue;
    bool met = std::all_of(rule.conditions.begin(), rule.conditions.end(),
                           [&](const auto& condition) { return IsMeet(rule.key, condition); });
    if (!met) continue;
    LogKit::I("CustomeEventMgr TrackEvent 满足Condition条件 触发事件 action = " + action + " key = " + rule.key);
    // Behaviour 0 repeats with each trigger while the conditions hold: at least 3 ads sends on the
    // third, fourth and fifth ad. An unknown number never sends.
    bool allowed = rule.behavoir == 0   ? true
                   : rule.behavoir == 2 ? SessionCount(rule.key) <= 0
                   : rule.behavoir == 1 ? !Contains(_trackEventList, rule.key)
                                        : false;
    if (!allowed) continue;
    LogKit::I("CustomeEventMgr TrackEvent 满足Behavoir条件 触发事件 action = " + action + " key = " + rule.key);
    // Recorded for every behaviour, not just the limited ones, so a rule later changed to once
    // ever counts its earlier sending.
    ++_trackEventDictSession[rule.key];
    if (!Contains(_trackEventList, rule.key)) {
      _trackEventList.push_back(rule.key);
      StoreList(TrackEventListKey, _trackEventList);
    }
    Analytics::Track(rule.key, {}, GetChannelList(rule.platform));
  }
  TrackRevenue(action);
}

void CustomeEventMgr::TrackRevenue(const std::string& action) {
  auto config = RemoteConfigManager::GetConfig<CustomRevenue>(GameDefine::RemoteConfig::CUSTOMREVENUE);
  if (!config) return;
  const auto& rules = config->customEventConfigDatas;
  LogKit::I("CustomeEventMgr TrackRevenue rules = " + Engine::FormatInt(static_cast<long long>(rules.size())));
  for (const auto& rule : rules) {
    LogKit::I("CustomeEventMgr TrackRevenue key = " + rule.key + " platform = " + Engine::FormatInt(rule.platform));
    // Needed because a revenue event triggers rules without looking at their conditions, and
    // all_of over an empty list is true: such a rule would otherwise send on every impression.
    if (rule.conditions.empty()) {
      LogKit::I("<CustomeEventMgr> [ERROR] Event conditions is null");
      continue;
    }
    bool found = action == Ids::EventRevenue ||
                 std::any_of(rule.conditions.begin(), rule.conditions.end(),
                             [&](const auto& condition) { return GetActionEvent(condition.action) == action; });
    LogKit::I("isFound = " + LogKit::ToText(found));
    if (!found) continue;
    auto* storage = Storage();
    std::string meetKey = std::string(MeetPrefix) + rule.key;
    bool wasMet = storage && storage->GetData(meetKey, std::string_view("0")) == "1";
    // With behaviour 1 the conditions have to be met only once ever; the stored mark then stands
    // in for them. For a threshold of 0.5, impressions of 0.2, 0.2 and 0.2 send about 0.6, and a
    // next one of 0.1 is sent at once. With another behaviour the total has to reach 0.5 again.
    bool met = (wasMet && rule.behavoir == 1) ||
               std::all_of(rule.conditions.begin(), rule.conditions.end(),
                           [&](const auto& condition) { return IsMeet(rule.key, condition); });
    LogKit::I("isMeet = " + LogKit::ToText(met));
    if (!met) continue;
    if (storage) storage->SetData(meetKey, "1");
    float total = GetRevenue(rule.key);
    // Triggers other than revenue can get here with nothing gathered since the last sending; no
    // event goes out then.
    if (!(total > 0)) continue;
    // The total was copied above and is zeroed before sending, so the same revenue is not sent
    // again under this key.
    SetRevenue(rule.key, 0);
    ChannelList channels = GetChannelList(rule.platform);
    // Totals of different rules contain the same revenue, so only the last rule meant for the
    // social channel goes there. With platforms 0, 2 and 3, the first rule reaches all channels
    // but social, the second social alone, the third attribution alone.
    channels[1] = rule.key == config->GetLastRevenueKey();
    Analytics::Track(rule.key, {{"value", total}, {"currency", "USD"}, {"channel", lastSource}, {"sort", lastAdFormat}},
                     channels);
  }
}

// ---- revenue totals -------------------------------------------------------------------------

void CustomeEventMgr::InitRevenueMap(const std::vector<CustomEventConfigData>& rules) {
  // Rebuilt from storage, so keys of dropped rules leave the map. Running totals survive a reload
  // because AddRevenue and SetRevenue store each change at once.
  _revenueMap.clear();
  for (const auto& rule : rules) _revenueMap[rule.key] = GetFloat(RevenueMapPrefix + rule.key);
}

float CustomeEventMgr::GetRevenue(const std::string& key) const {
  auto it = _revenueMap.find(key);
  return it == _revenueMap.end() ? 0.0f : it->second;
}

void CustomeEventMgr::AddRevenue(float value) {
  // Each rule gets the full amount, not a share: 0.02 with three rules adds 0.02 to each total.
  for (auto& [key, total] : _revenueMap) {
    total += value;
    SetFloat(RevenueMapPrefix + key, total);
  }
}

void CustomeEventMgr::SetRevenue(const std::string& key, float value) {
  auto it = _revenueMap.find(key);
  // A key outside the map is ignored rather than added, so the map keeps to the loaded rules.
  if (it == _revenueMap.end()) return;
  it->second = value;
  SetFloat(RevenueMapPrefix + key, value);
}

void CustomeEventMgr::ResetForTests() {
  // Only the state in memory is cleared; the stored counters, lists and totals stay, and
  // Initialize has to run again to load and subscribe.
  Unsubscribe();
  _cumulativeTimeSecond = 0;
  _isForeground = true;
  _cumulativeMinute = 0;
  _bannerRevenue = _interstitialRevenue = _rewardRevenue = 0;
  _openLevelList.clear();
  _finishLevelList.clear();
  _trackEventList.clear();
  _trackEventDictSession.clear();
  _revenueMap.clear();
  lastAdFormat.clear();
  lastSource.clear();
}

}  // namespace Third
