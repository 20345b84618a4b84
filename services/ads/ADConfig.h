#pragma once
// The interstitial cadence record "ad_config": rules for mainline levels, in
// priority order. The default is one rule, an interstitial at every mainline level from level 3
// on. A fetched value replaces the rule list whole; `enable` is carried but not consulted.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/Define.h"
#include "game/data/LevelConfigData.h"
#include "services/remote/RemoteConfigBase.h"

namespace Bramble {

// Only Level rules can make an interstitial due. Written as its number.
enum class AdCdType { Time = 0, Level = 1 };

// One cadence rule: `value` 0 = only at `levelStart`, any other n = at every level whose distance
// from `levelStart` is a multiple of n (1 and -1 both mean every level); `levelStart` and
// `levelEnd` are 1-based mainline levels, `levelEnd` inclusive, -1 = no end.
struct AdConfigItem {
  AdCdType cdType = AdCdType::Level;
  int value = 1;
  int levelStart = 3;
  int levelEnd = -1;
};

THIRD_JSON_FIELDS(AdConfigItem, cdType, value, levelStart, levelEnd)

class ADConfig : public Third::RemoteConfigBase<ADConfig> {
 public:
  static constexpr const char* Key = Marigold::Define::RemoteConfig::ADCONFIG;

  std::vector<AdConfigItem> mainLine{AdConfigItem{AdCdType::Level, 1, 3, -1}};

  std::string GetKey() const override { return Key; }
  // The first rule, in list order, whose range holds the level; none for a level type other
  // than Mainline or when no rule matches.
  std::optional<AdConfigItem> GetConfigItem(Marigold::LevelType levelType, int level) const;

 protected:
  void FetchComplete(bool success) override;
};

// A fetched mainLine replaces the default rule whole.
THIRD_JSON_FIELDS(ADConfig, enable, mainLine)

}  // namespace Bramble
