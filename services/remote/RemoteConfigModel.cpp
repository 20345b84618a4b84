/*
 * Keeps two maps of record text: configs, which is persisted, and _defConfigs, which is left out
 * of the stored JSON. Reads look in configs first and fall back to _defConfigs. Writes change
 * configs and end in Save, which serialises the whole model into one preference entry.
 * LoadOrCreate parses that entry back and filters it before a caller sees the model.
 */
#include "services/remote/RemoteConfigModel.h"

#include "platform/core/Json.h"
#include "platform/core/Prefs.h"
#include "platform/core/Runtime.h"
#include "services/common/TimeUtil.h"

namespace Third {
namespace {

double SecondsSinceStartUp() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->RealtimeSinceStartup() : 0.0;
}

// A cached text that does not parse (damaged, or nested too deep) is forgotten, never handed to a record.
void DropUnreadable(std::map<std::string, std::string>& configs) {
  std::erase_if(configs, [](const auto& entry) {
    if (!Engine::ParseJson(entry.second).is_discarded()) return false;
    Loom::LogKit::W("RemoteConfigModel drops the unreadable cached record " + entry.first);
    return true;
  });
}

}  // namespace

std::unique_ptr<RemoteConfigModel> RemoteConfigModel::LoadOrCreate() {
  if (Engine::Prefs::HasKey(SaveKey)) {
    if (auto loaded = JsonParser::ToObject<RemoteConfigModel>(Engine::Prefs::GetString(SaveKey))) {
      // The two persisted fields are carried over and _lastSavedTime starts empty, so the first
      // save after loading is not throttled.
      auto model = std::make_unique<RemoteConfigModel>();
      model->configs = std::move(loaded->configs);
      DropUnreadable(model->configs);
      model->last_modified = loaded->last_modified;
      return model;
    }
  }
  return std::make_unique<RemoteConfigModel>();
}

std::string RemoteConfigModel::TextInForce(std::string_view key) const {
  if (auto it = configs.find(std::string(key)); it != configs.end()) return it->second;
  if (auto it = _defConfigs.find(std::string(key)); it != _defConfigs.end()) return it->second;
  // Get takes an empty text as a key that was never registered.
  return "";
}

std::string RemoteConfigModel::GetRaw(std::string_view key, std::string_view defaultValue) const {
  if (auto it = configs.find(std::string(key)); it != configs.end()) return it->second;
  if (auto it = _defConfigs.find(std::string(key)); it != _defConfigs.end()) return it->second;
  return std::string(defaultValue);
}

void RemoteConfigModel::SetDefaultConfig(std::string_view key, std::string_view value) {
  _defConfigs[std::string(key)] = std::string(value);
  // A cached text stays in force; a key without one gets the default copied into configs.
  if (!HasKey(key)) SetConfigValue(key, value);
}

void RemoteConfigModel::SetConfigValue(std::string_view key, std::string_view value) {
  configs[std::string(key)] = std::string(value);
  Save(false);
}

void RemoteConfigModel::UpdateConfigs(const std::map<std::string, std::string>& values) {
  for (const auto& [key, text] : values) {
    auto it = configs.find(key);
    // Cached keys that are missing from values keep their text.
    if (it == configs.end() || it->second != text) configs[key] = text;
  }
  Save(true);
}

void RemoteConfigModel::Save(bool forceSave) {
  double now = SecondsSinceStartUp();
  // After a save at 10.0 s, an unforced one at 12.0 s returns here and one at 12.1 s goes on. A
  // skipped change stays in configs, and the next save that runs writes it.
  if (!forceSave && _lastSavedTime && now - *_lastSavedTime <= SaveInterval) return;
  _lastSavedTime = now;
  // Set before ToJson so that the stored text carries the new time.
  last_modified = TimeUtil::GetCurrentTimeStamp();
  Engine::Prefs::SetString(SaveKey, JsonParser::ToJson(*this));
  // A forced save marks a fetch that must not be taken again after a crash: on disk now.
  if (forceSave) Engine::Prefs::Save();
}

}  // namespace Third
