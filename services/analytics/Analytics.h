#pragma once
// The game's single analytics sink. Every event ends in Analytics::LogEvent, which sends it to up
// to four channels in this order: the attribution SDK, the social SDK, the first-party analytics
// service and the in-house analytics SDK. Which channels take an event is given per call by a
// channel list, or by default by the remote record "event_channel". Each channel converts the
// parameters by their types; one channel that fails does not keep the event from the others.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/Orrin.h"
#include "services/analytics/Params.h"

namespace Third {

// By position: [0] first-party analytics, [1] social, [2] attribution, [3] in-house; a missing
// position counts as on.
using ChannelList = std::vector<bool>;

enum class ELevelResult { success = 0, fail = 1, timeout = 2, exit = 3 };

class Analytics {
 public:
  // The entry point of every subsystem; no channel list means the remote-configured defaults.
  static void Track(const std::string& key, const Params& data = {},
                    const std::optional<ChannelList>& trackChannel = std::nullopt);
  static void LogEvent(const std::string& eventName, const Params& extras,
                       const std::optional<ChannelList>& trackChannel);
  // First-party user property; nothing for an empty key or value.
  static void SetUserProperty(const std::string& key, const std::string& value);
  static void SetCurrentScreen(const std::string& name, const std::string& className);

  static void LevelStart(const std::string& itemCategory, const std::string& itemID, const std::string& levelName,
                         int level, bool isReplay, bool isContinue);
  static void LevelEnd(const std::string& itemCategory, const std::string& itemID, const std::string& levelName,
                       int level, ELevelResult result, std::optional<int> duration, std::optional<int> step,
                       std::optional<int> score, bool isReplay);
  static void EarnVirtualCurrency(const std::string& currencyName, int value, int balance, const std::string& category,
                                  const std::string& itemName, const std::string& levelName, const std::string& scene,
                                  const Params* extra = nullptr);
  static void SpendVirtualCurrency(const std::string& currencyName, int value, int balance, const std::string& category,
                                   const std::string& itemName, const std::string& levelName, const std::string& scene,
                                   const Params* extra = nullptr);
  // The attribution SDK's ad-revenue report of one paid impression.
  static void GannetLogRevenue(const Engine::Sdk::AdInfo& impression);
  // The social SDK's purchase event.
  static void QuillPurchase(Decimal revenue, const std::string& currency, const std::string& type,
                            const std::string& platform);

  // "key:value" entries joined by ",".
  static std::string DictToString(const Params& values);
  static std::string DictToString(const nlohmann::ordered_json& values);
  // Restores the social revenue sum not yet reported (stored under "QuillStorageValue").
  static void Initialize();
  // The text of a double for the attribution channel: plain decimal notation, no exponent, no
  // trailing zeros, 15 significant digits.
  static std::string FormatFixedPoint(double value);

  static void ResetForTests();
};

class AnalyticsMgr {
 public:
  static constexpr const char* LEVEL_START_EXCEPTION = "level_start_exception";

  struct AddCoinSources {
    static constexpr const char* MainLineRewardBase = "mainline_reward_base";
    static constexpr const char* MainLineRewardAD = "mainline_reward_ad";
    static constexpr const char* DailyRewardBase = "daily_reward_base";
    static constexpr const char* DailyRewardAD = "daily_reward_ad";
  };
  struct ConsumeCoinSources {
    static constexpr const char* UnlockStory = "unlock_story";
    static constexpr const char* BuyHintStore = "buy_hint_store";
    static constexpr const char* BuyHintGameView = "buy_hint_game_view";
    static constexpr const char* BuyMagicStore = "buy_magic_store";
    static constexpr const char* BuyMagicGameView = "buy_magic_game_view";
    static constexpr const char* BuyRegroupStore = "buy_regroup_store";
    static constexpr const char* BuyRegroupGameView = "buy_regroup_game_view";
    static constexpr const char* UnlockActivityLevel = "unlock_activity_level";
  };

  // The developer-mode log: lines are kept only while developer mode is on ("OpenDebugMode" 1).
  static void AddLog(const std::string& log);
  static std::vector<std::string> GetLogs(int startIndex);
  static const std::vector<std::string>& Logs();
  static void LevelStartException(const std::optional<std::string>& psdID, const std::optional<std::string>& exception);
  static void ResetForTests();
};

}  // namespace Third
