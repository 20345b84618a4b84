#pragma once
// Constants of the outside-service layer: event ids of the bus (with their arguments), storage
// keys and remote keys. The texts go on the bus, into storage and into lookups as they stand.
#include <string>

#include "game/data/Define.h"

namespace Third {

struct GameDefine {
  struct Vector2 {
    float x = 0;
    float y = 0;
  };
  static constexpr Vector2 DESGIN_SIZE{1080, 1920};
  static constexpr int MAX_DOWNLOAD_RETRY_TIME = 3;
  static constexpr const char* MACRO_DEBUG = "MACRO_DEBUG";
  static constexpr const char* DEBUG = MACRO_DEBUG;
  static constexpr const char* MACRO_RELEASE = "MACRO_RELEASE";
  static constexpr const char* RELEASE = MACRO_RELEASE;
  static constexpr const char* ENABLE_LOG = "ENABLE_LOG";
  static constexpr const char* LevelMapsPrefix = "1";
  static constexpr const char* TexturePrefix = "1";
  static constexpr const char* StoryPrefix = "1";
  static constexpr const char* MainTexturePrefix = "1";
  static constexpr const char* ActivityTexturePrefix = "1";
  static constexpr const char* AudioPrefix = "1";
  static constexpr const char* SceneFXPrefix = "1";
  // The number format that writes a double in plain decimal notation with up to 339 fraction
  // digits and no exponent: "0." and 339 '#'.
  static inline const std::string DoubleFixedPoint = "0." + std::string(339, '#');

  // Every id is dispatched synchronously on App::Event; the comment gives its arguments.
  struct Event {
    static constexpr const char* EventUserActiveMin = "Event_UserActiveMin";        // int minutes
    static constexpr const char* EventUserRetainDay24H = "Event_UserRetainDay24H";  // none
    // string level id, int level, bool isReplay
    static constexpr const char* EventFinishLevel = "Event_FinishLevel";
    static constexpr const char* EventOpenLevel = "Event_OpenLevel";
    static constexpr const char* EventRewardAd = "Event_RewardAd";              // string placement
    static constexpr const char* EventInterstitialAd = "Event_InterstitialAd";  // string placement
    static constexpr const char* EventUseItem = "Event_UseItem";                // string item ("hint")
    // string adUnitId, float revenue, string networkName, string adFormat
    static constexpr const char* EventRevenue = "Event_Revenue";
    static constexpr const char* KYREWARDADLOADED = "KY_REWARD_AD_LOADED";  // none
    static constexpr const char* BANNEROFFSET = "BANNER_OFFSET";            // int offset
  };

  struct LocalStorage {
    // The player data's key (it writes the time).
    static constexpr const char* FIRSTENTERGAMETIMESTAMP = Marigold::Define::LocalStorage::FIRSTENTERGAMETIME;
  };

  struct RemoteConfig {
    static constexpr const char* CUSTOMEVENT = "custom_event";
    static constexpr const char* CUSTOMREVENUE = "custom_revenue";
    static constexpr const char* EVENTCHANNEL = "event_channel";
    static constexpr const char* ABENABLETEST = "ab_status_config_v2";
    static constexpr const char* SLIDER_GAME_CONFIG = "slider_game_config";
  };
};

struct Define {
  struct BI {
    static constexpr const char* AD = "ad";
    static constexpr const char* AD_REVENUE = "ad_revenue";
  };
};

}  // namespace Third
