/*
 * Reports the running A/B experiments after a successful remote fetch. FetchComplete reads the
 * list, and Report takes each listed name as a remote key of its own and sends that record's lab
 * name and tag. The map in reportDatas outlives a fetch, so a second fetch with the same tags
 * sends nothing more.
 */
#include "services/analytics/ABTestConfig.h"

#include <exception>

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "platform/core/Json.h"
#include "services/analytics/Analytics.h"
#include "services/remote/RemoteConfigManager.h"

namespace Third {
namespace {

using Loom::LogKit;

// A member's text: a string without its quotes, anything else as JSON; "" when missing.
std::string MemberText(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return "";
  // A numeric tag such as 12 becomes "12", so tags compare as text whatever their JSON type.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

void Report(const std::string& name) {
  auto raw = RemoteConfigManager::GetConfigRawValue(name);
  LogKit::I("raw = " + raw.value_or(""));
  if (!raw || raw->empty()) return;
  auto record = Engine::ParseJson(*raw);
  if (!record.is_object()) throw std::invalid_argument("the experiment record is not an object");
  std::string labName = MemberText(record, "lab_name");
  std::string labTag = MemberText(record, "lab_tag");
  if (labName.empty() || labTag.empty()) return;
  auto& reported = ABTestConfig::reportDatas();
  if (auto it = reported.find(name); it != reported.end() && it->second == labTag) return;
  Analytics::Track("abtest_lab", {{"lab_name", labName}, {"lab_tag", labTag}, {"lab_params", ""}});
  // Recorded after the event, so if Track throws, the next fetch tries this experiment again.
  reported.emplace(name, labTag);
}

}  // namespace

std::map<std::string, std::string>& ABTestConfig::reportDatas() {
  static std::map<std::string, std::string> reported;
  return reported;
}

void ABTestConfig::FetchComplete(bool success) {
  LogKit::I("ABTestConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  auto config = RemoteConfigManager::GetConfig<ABTestConfig>(GetKey());
  if (!config) return;
  LogKit::I("ABTestConfig lists: " + LogKit::Body(Loom::Utility::Json::Serialize(config->lists)));
  for (const auto& entry : config->lists) {
    // One try for each entry: a malformed record is logged and the remaining experiments are still
    // reported.
    try {
      Report(entry.name);
    } catch (const std::exception& e) {
      LogKit::E(std::string("Track abtest_lab erro ") + e.what());
    }
  }
}

}  // namespace Third
