/*
 * Sends game events to the Pellard, Quill, Gannet and Lumo channels and builds the parameters of
 * level and currency events. LogEvent is the centre: it reads the remote open status, picks the
 * channels, converts the parameters once and delivers to each channel in a guarded step of its
 * own. Ad impressions take a separate path in Quill, where small revenues add up until they reach
 * a threshold and go out as one purchase. The running sum and the developer log share one static
 * State, and Initialize brings the saved sum back, so it belongs before the first impression.
 */
#include "services/analytics/Analytics.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "game/data/PlayerDataManager.h"
#include "platform/core/Device.h"
#include "platform/core/Numbers.h"
#include "platform/sdk/Gannet.h"
#include "platform/sdk/Pellard.h"
#include "platform/sdk/Quill.h"
#include "services/analytics/AnalysisCustom.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/PellardHelper.h"
#include "services/common/GameDefine.h"
#include "services/remote/RemoteConfigManager.h"

namespace Third {
namespace {

using Engine::Sdk::Gannet;
using Engine::Sdk::PellardAnalytics;
using Engine::Sdk::PellardParameter;
using Engine::Sdk::Quill;
using Loom::LogKit;

constexpr const char* kAdImpression = "ad_impression";
constexpr const char* kQuillStorageValue = "QuillStorageValue";
const Decimal kQuillThreshold = Decimal::FromDouble(0.0001);

struct State {
  Decimal quillValue;
  std::vector<std::string> logs;
};

State& Current() {
  static State state;
  return state;
}

// The parameters as the first-party service and the attribution SDK take them.
struct Converted {
  std::vector<PellardParameter> pellard;
  nlohmann::ordered_json gannet = nlohmann::ordered_json::object();
};

// Pellard gets numbers as numbers, while Gannet gets text for each value. Nulls are left out of
// both, and kinds without a branch of their own, such as bool, go to Gannet only.
Converted Convert(const Params& extras) {
  Converted out;
  for (const auto& [key, value] : extras) {
    if (value.IsNull()) continue;
    // Only the Pellard name is swapped for the SDK's constant; Gannet keeps the original key.
    std::string name = key == "value"      ? PellardAnalytics::ParameterValue
                       : key == "currency" ? PellardAnalytics::ParameterCurrency
                                           : key;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) {
            out.pellard.push_back({name, v});
            out.gannet[key] = v;
          } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
            out.pellard.push_back({name, static_cast<long long>(v)});
            out.gannet[key] = Engine::FormatInt(v);
          } else if constexpr (std::is_same_v<T, float>) {
            out.pellard.push_back({name, static_cast<double>(v)});
            out.gannet[key] = Engine::FormatFloat(v);
          } else if constexpr (std::is_same_v<T, double>) {
            out.pellard.push_back({name, v});
            // Fixed notation keeps small amounts out of exponent form: 0.00001 goes as "0.00001",
            // not "1e-05".
            out.gannet[key] = Analytics::FormatFixedPoint(v);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            out.pellard.push_back({name, v.ToDouble()});
            out.gannet[key] = Analytics::FormatFixedPoint(v.ToDouble());
          } else {
            out.gannet[key] = value.ToText();
          }
        },
        value.Get());
  }
  return out;
}

// A parameter as a number, the way the social revenue sum takes it; throws when it is none.
double ToDouble(const Value* value) {
  // SendToQuill calls this inside ToChannel, so an impression without a usable value costs the
  // Quill delivery and no other.
  if (!value || value->IsNull()) throw std::invalid_argument("the ad impression has no value");
  return std::visit(
      [](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
          return v ? 1 : 0;
        else if constexpr (std::is_arithmetic_v<T>)
          return static_cast<double>(v);
        else if constexpr (std::is_same_v<T, Decimal>)
          return v.ToDouble();
        else if constexpr (std::is_same_v<T, std::string>) {
          // Numeric text counts as a number, so a value of "0.5" is accepted.
          if (auto number = Engine::ParseDouble(v)) return *number;
          throw std::invalid_argument("the ad impression value is not a number");
        } else {
          throw std::invalid_argument("the ad impression value is not a number");
        }
      },
      value->Get());
}

int OpenStatus() {
  auto channel = RemoteConfigManager::GetConfig<Marigold::EventChannel>(GameDefine::RemoteConfig::EVENTCHANNEL);
  // Asked for again at each event; without a record the member's default in EventChannel applies.
  return channel ? channel->openStatus : Marigold::EventChannel().openStatus;
}

// A position the list does not cover counts as on: {true, false} switches Quill off but leaves
// Gannet and Lumo on, whatever the open status.
bool Switch(const ChannelList& list, std::size_t position) { return position >= list.size() || list[position]; }

Loom::LocalStorageKit* Storage() { return Loom::App::LocalStorage(); }

// Runs one channel's delivery; what it throws goes to the crash reporter and the developer log.
template <class F>
void ToChannel(F&& send) {
  // Each channel has its own guard, so one that throws does not keep the event from the channels
  // after it.
  try {
    send();
  } catch (const std::exception& e) {
    Engine::Sdk::PellardCrashlytics::RecordNonFatal(e.what());
    AnalyticsMgr::AddLog(std::string("[Event] Track event error = ") + e.what());
  }
}

std::string WithExtras(const std::string& head, const Params& extras) {
  return extras.Empty() ? head : head + " extras: " + Analytics::DictToString(extras);
}

void SendToQuill(const std::string& eventName, const Params& extras) {
  auto& state = Current();
  if (eventName == kAdImpression) {
    // Revenues add up across impressions. With three of 0.00004 each, the sum goes to 0.00004 and
    // 0.00008, which are only saved, and then to 0.00012, which passes 0.0001 and is sent as one
    // purchase of 0.00012.
    state.quillValue = state.quillValue + Decimal::FromDouble(ToDouble(extras.Find("value")));
    if (state.quillValue >= kQuillThreshold) {
      const Value* currency = extras.Find("currency");
      if (!currency || !currency->Is<std::string>())
        throw std::invalid_argument("the ad impression currency is not a text");
      Analytics::QuillPurchase(state.quillValue, *currency->As<std::string>(), "ads", "Orrin");
      // The sum is cleared only after the purchase call returns, so if that throws, the amount
      // stays in memory for the next impression.
      state.quillValue = Decimal();
      if (auto* storage = Storage()) storage->SetData(kQuillStorageValue, 0);
    } else if (auto* storage = Storage()) {
      // Saved after each impression below the threshold, so Initialize can resume the sum in the
      // next run.
      storage->SetData(kQuillStorageValue, static_cast<float>(state.quillValue.ToDouble()));
    }
  } else {
    Quill::LogAppEvent(eventName, std::nullopt, extras.ToJson());
    AnalyticsMgr::AddLog(WithExtras("[Quill] eventName: " + eventName, extras));
  }
  LogKit::I("LogEvent Quill eventName = " + eventName + " success");
}

void DispatchNow(const char* id, const std::string& itemID, int level, bool isReplay) {
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent<std::string, int, bool>(id, itemID, level, isReplay);
}

Params StageParams(int level, const std::string& levelName, const std::string& itemCategory,
                   const std::string& itemID) {
  return {{"Stage", level}, {"StageName", levelName}, {"LevelType", itemCategory}, {"PictureId", itemID}};
}

void AddExtra(Params& parameters, const Params* extra) {
  if (!extra) return;
  for (const auto& [key, value] : *extra) parameters.Set(key, value);
}

// The device region's two-letter code, from its language tag ("en-US" gives "US").
std::string Country() {
  auto language = Engine::Device::Language();
  auto dash = language.find('-');
  return dash == std::string::npos ? "" : language.substr(dash + 1);
}

}  // namespace

void Analytics::Track(const std::string& key, const Params& data, const std::optional<ChannelList>& trackChannel) {
  LogEvent(key, data, trackChannel);
}

void Analytics::LogEvent(const std::string& eventName, const Params& extras,
                         const std::optional<ChannelList>& trackChannel) {
  int openStatus = OpenStatus();
  // An explicit list replaces the default as a whole. By default Pellard and Quill are on, Gannet
  // is on at status 1 or 3 and Lumo at 2 or 3, so status 0 reaches only the first two.
  ChannelList list = trackChannel.value_or(
      ChannelList{true, true, openStatus == 1 || openStatus == 3, openStatus == 2 || openStatus == 3});
  bool toPellard = Switch(list, 0), toQuill = Switch(list, 1), toGannet = Switch(list, 2), toLumo = Switch(list, 3);
  LogKit::I("LogEvent eventName = " + eventName + " extras = " + DictToString(extras) + " start");

  // Gannet and Pellard take the converted forms; Quill and Lumo get the original extras.
  Converted converted = Convert(extras);
  if (openStatus == 2 || openStatus == 3) converted.gannet["_-flag-_"] = "1";
  // Gannet and Lumo receive the new name. Quill and Pellard keep the original, and SendToQuill
  // needs it to recognise an impression.
  const std::string renamed = eventName == kAdImpression ? Define::BI::AD_REVENUE : eventName;

  if (toGannet) {
    ToChannel([&] {
      Gannet::SendEvent(renamed, converted.gannet);
      AnalyticsMgr::AddLog(converted.gannet.empty()
                               ? "[Gannet] eventName: " + renamed
                               : "[Gannet] eventName:" + renamed + " extras: " + DictToString(converted.gannet));
      LogKit::I("LogEvent Gannet eventName = " + renamed + " success");
    });
  }
  if (toQuill) ToChannel([&] { SendToQuill(eventName, extras); });
  if (toPellard && PellardHelper::IsPellardInitialized()) {
    ToChannel([&] {
      PellardAnalytics::LogEvent(eventName, converted.pellard);
      LogKit::I("LogEvent Pellard eventName = " + eventName + " success");
      AnalyticsMgr::AddLog(WithExtras("[Pellard] eventName: " + eventName, extras));
    });
  } else {
    LogKit::I("Pellard is not initialized eventName = " + eventName);
  }
  if (toLumo) {
    ToChannel([&] {
      // Lumo gets null instead of a map when no extra became a Pellard parameter, so extras that
      // hold nothing but nulls count as none.
      AnalysisCustomSDK::AnalysisCustom::PushEvent(renamed, converted.pellard.empty() ? nullptr : &extras);
      LogKit::I("LogEvent LumoSDK eventName = " + renamed + " success");
      AnalyticsMgr::AddLog(WithExtras("[LumoSDK] eventName: " + renamed, extras));
      // Flushed after each event, within the guard, so a push that throws skips the flush.
      AnalysisCustomSDK::AnalysisCustom::Flush();
    });
  }
}

void Analytics::QuillPurchase(Decimal revenue, const std::string& currency, const std::string& type,
                              const std::string& platform) {
  Params parameters{{Quill::ParameterCurrency, "USD"}, {Quill::ParameterContentType, type}, {"ad_platform", platform}};
  Quill::LogPurchase(revenue.ToDouble(), currency, parameters.ToJson());
  AnalyticsMgr::AddLog("[Quill] eventName: LogPurchase revenue = " + revenue.ToString());
  LogKit::I("LogEvent Quill.LogPurchase eventName = LogPurchase revenue = " + revenue.ToString() + " success");
}

void Analytics::LevelStart(const std::string& itemCategory, const std::string& itemID, const std::string& levelName,
                           int level, bool isReplay, bool isContinue) {
  Params parameters = StageParams(level, levelName, itemCategory, itemID);
  // Continuing wins over replaying: a replay that is resumed reports "continue" here and still
  // "Have" under "Again".
  parameters.Set("EnabledState", isContinue ? "continue" : isReplay ? "Again" : "Enabled");
  parameters.Set("Again", isReplay ? "Have" : "None");
  DispatchNow(GameDefine::Event::EventOpenLevel, itemID, level, isReplay);
  LogEvent("BeginOfStages", parameters, std::nullopt);
}

void Analytics::LevelEnd(const std::string& itemCategory, const std::string& itemID, const std::string& levelName,
                         int level, ELevelResult result, std::optional<int> duration, std::optional<int>,
                         std::optional<int>, bool isReplay) {
  bool won = result == ELevelResult::success;
  Params parameters = StageParams(level, levelName, itemCategory, itemID);
  parameters.Set("Win", won ? "Have" : "None");
  parameters.Set("Again", isReplay ? "Have" : "None");
  // PlayTime is left out, not sent as 0, when no duration is given.
  if (duration) parameters.Set("PlayTime", *duration);
  // Other game code hears only of wins through this event, while the analytics event below goes
  // out for losses too.
  if (won) DispatchNow(GameDefine::Event::EventFinishLevel, itemID, level, isReplay);
  LogEvent("CompleteOfStages", parameters, std::nullopt);
  // A win at level 12 sends CompleteOfStages and then CompleteOfStagesWin_12 with the same
  // parameters; from level 51 on only the first is sent.
  if (won && level <= 50) LogEvent("CompleteOfStagesWin_" + Engine::FormatInt(level), parameters, std::nullopt);
}

void Analytics::EarnVirtualCurrency(const std::string& currencyName, int value, int balance,
                                    const std::string& category, const std::string& itemName,
                                    const std::string& levelName, const std::string& scene, const Params* extra) {
  Params parameters{{"Name", currencyName}, {"Value", value},       {"Balance", balance}, {"Stage", levelName},
                    {"ItemName", itemName}, {"Category", category}, {"Scene", scene}};
  // Extras are written after the fixed parameters, so for a key they share the extra is the last
  // write.
  AddExtra(parameters, extra);
  LogEvent("EarnVirtualCurrency", parameters, std::nullopt);
}

void Analytics::SpendVirtualCurrency(const std::string& currencyName, int value, int balance,
                                     const std::string& category, const std::string& itemName,
                                     const std::string& levelName, const std::string& scene, const Params* extra) {
  Params parameters{{"Name", currencyName}, {"Value", value},       {"Balance", balance}, {"Stage", levelName},
                    {"Category", category}, {"ItemName", itemName}, {"Scene", scene}};
  AddExtra(parameters, extra);
  // Written again after the extras, so a non-empty scene argument is the last write to "Scene"; an
  // empty one leaves what the extras put there.
  if (!scene.empty()) parameters.Set("Scene", scene);
  LogEvent("SpendVirtualCurrency", parameters, std::nullopt);
}

void Analytics::SetUserProperty(const std::string& key, const std::string& value) {
  // An empty key or value is ignored without a log line. Before Pellard is ready the property is
  // dropped with an error, not queued, so the caller has to set it again.
  if (key.empty() || value.empty()) return;
  if (!PellardHelper::IsPellardInitialized()) {
    LogKit::E("Pellard is not initialized");
    return;
  }
  PellardAnalytics::SetUserProperty(key, value);
}

void Analytics::SetCurrentScreen(const std::string& name, const std::string& className) {
  LogKit::I("SetCurrentScreen -> screenName:" + name + ", className:" + className);
  if (!PellardHelper::IsPellardInitialized()) {
    LogKit::E("Pellard is not initialized");
    return;
  }
  // Goes straight to Pellard, so the channel switches of LogEvent have no effect on screen views.
  PellardAnalytics::LogEvent(PellardAnalytics::EventScreenView, {{PellardAnalytics::ParameterScreenClass, className},
                                                                 {PellardAnalytics::ParameterScreenName, name}});
}

void Analytics::GannetLogRevenue(const Engine::Sdk::AdInfo& impression) {
  Params parameters{{"country", Country()},
                    {"ad_unit", impression.adUnitId},
                    {"ad_type", impression.adFormat},
                    {"placement", impression.placement}};
  Engine::Sdk::AdRevenueData revenue{impression.networkName, Engine::Sdk::MediationNetwork::Orrin, "USD",
                                     impression.revenue};
  // Reported straight to Gannet, whatever the open status says, with the revenue in its own record
  // and the ad's details as JSON.
  Gannet::LogAdRevenue(revenue, parameters.ToJson());
  AnalyticsMgr::AddLog("[Gannet] eventName: logAdRevenue  extras: " + DictToString(parameters));
}

std::string Analytics::DictToString(const Params& values) {
  std::string text;
  for (const auto& [key, value] : values) {
    // A pair writes at least its colon, so text that is not empty means a pair came before:
    // "Stage:3,Win:Have".
    if (!text.empty()) text += ",";
    text += key + ":" + value.ToText();
  }
  return text;
}

std::string Analytics::DictToString(const nlohmann::ordered_json& values) {
  std::string text;
  for (const auto& [key, value] : values.items()) {
    if (!text.empty()) text += ",";
    // Strings are written without JSON quotes and null as nothing, to read like the other
    // overload; the rest is dumped as JSON.
    text += key + ":" + (value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump());
  }
  return text;
}

void Analytics::Initialize() {
  // Replaces the sum in memory with the saved one, or with 0 when nothing was saved; without
  // storage the sum is left as it is.
  if (auto* storage = Storage()) Current().quillValue = Decimal::FromDouble(storage->GetData(kQuillStorageValue, 0.0f));
}

std::string Analytics::FormatFixedPoint(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Handled early so that negative zero gives "0" and not "-0".
  if (value == 0) return "0";
  // 15 significant digits: "d.dddddddddddddde±x".
  char buffer[64];
  // Precision 14 means one digit before the point and 14 after. 1234.5 becomes
  // "1.23450000000000e+03", so the digits are 123450000000000 and the exponent is 3, which puts
  // "1234" in the whole part. The sign is added back at the end.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14).ptr;
  std::string scientific(buffer, end);
  auto e = scientific.find('e');
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
  int exponent = std::stoi(scientific.substr(e + 1));
  std::string whole, fraction;
  if (exponent >= 0) {
    // A large exponent needs more whole digits than the 15 at hand: 1e20 gets six zeros to make
    // 21. The padding also keeps the two cuts below inside the text.
    if (static_cast<int>(digits.size()) <= exponent + 1) digits.append(exponent + 1 - digits.size(), '0');
    whole = digits.substr(0, exponent + 1);
    fraction = digits.substr(exponent + 1);
  } else {
    whole = "0";
    // 0.00012 has exponent -4, so three zeros go before its digits.
    fraction = std::string(-exponent - 1, '0') + digits;
  }
  // In a fraction of zeros alone nothing is found, and npos + 1 wraps to 0, so the whole fraction
  // is erased and the point is left out with it.
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return (value < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

// Clears the sum and the log in memory. A sum saved in storage stays there, and the next
// Initialize brings it back.
void Analytics::ResetForTests() { Current() = State{}; }

void AnalyticsMgr::AddLog(const std::string& log) {
  // Storage is tested first, so without it PlayerDataManager is not consulted. Outside developer
  // mode nothing is kept.
  if (!Storage() || !Marigold::PlayerDataManager::Instance().IsOpenDeveloperMode()) return;
  // The text passes through MaskIdentifiers before it is stored, so both readers of the log return
  // the masked form.
  Current().logs.push_back(Engine::Sdk::MaskIdentifiers(log));
}

std::vector<std::string> AnalyticsMgr::GetLogs(int startIndex) {
  const auto& logs = Current().logs;
  if (startIndex < 0) startIndex = 0;
  // With five lines, index 3 gives the last two, and index 5 gives none. A caller can therefore
  // pass the number of lines it has seen to get the new ones.
  if (startIndex >= static_cast<int>(logs.size())) return {};
  return {logs.begin() + startIndex, logs.end()};
}

// Returns the live list, which later AddLog calls change, whereas GetLogs hands out a copy.
const std::vector<std::string>& AnalyticsMgr::Logs() { return Current().logs; }

void AnalyticsMgr::LevelStartException(const std::optional<std::string>& psdID,
                                       const std::optional<std::string>& exception) {
  std::string text = exception.value_or("is_null");
  // The limit counts bytes. A missing exception is sent as "is_null" and a missing id as "-999",
  // so both fields are present in the event.
  if (text.size() > 200) text.resize(200);
  Analytics::Track(LEVEL_START_EXCEPTION, {{"psdID", psdID.value_or("-999")}, {"exception", text}});
}

// Clears the log alone; the revenue sum in the same State is kept.
void AnalyticsMgr::ResetForTests() { Current().logs.clear(); }

}  // namespace Third
