#pragma once
// "ab_status_config_v2": the running A/B experiments. After the first fetch of the process the
// record reports each experiment once with the event "abtest_lab".
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/common/GameDefine.h"
#include "services/remote/RemoteConfigBase.h"

namespace Third {

struct ABTestNameKey {
  std::string name;  // the remote key of one experiment's record
};

class ABTestConfig : public RemoteConfigBase<ABTestConfig> {
 public:
  std::vector<ABTestNameKey> lists;

  // Experiment key → the tag already reported in this process.
  static std::map<std::string, std::string>& reportDatas();

  const std::vector<ABTestNameKey>& GetABTestLists() const { return lists; }
  void ResetData() { lists.clear(); }
  std::string GetKey() const override { return GameDefine::RemoteConfig::ABENABLETEST; }

 protected:
  void FetchComplete(bool success) override;
};

THIRD_JSON_FIELDS(ABTestNameKey, name)
THIRD_JSON_FIELDS(ABTestConfig, enable, lists)

}  // namespace Third
