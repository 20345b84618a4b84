#pragma once
// The local cache of record texts: per remote key the JSON text of the record in force, persisted
// as one compact JSON text {"configs": {key: text}, "last_modified": Unix ms} in the preference
// store under "comr.abc.remote.model.save", with the default texts registered at start-up
// (never persisted). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/core/LogKit.h"
#include "services/remote/RemoteConfigBase.h"

namespace Third {

class RemoteConfigModel {
 public:
  static constexpr float SaveInterval = 2;
  static constexpr const char* SaveKey = "comr.abc.remote.model.save";

  std::map<std::string, std::string> configs;
  std::int64_t last_modified = 0;

  // The persisted model, or a new empty one when there is none or it does not parse.
  static std::unique_ptr<RemoteConfigModel> LoadOrCreate();

  bool HasKey(std::string_view key) const { return configs.count(std::string(key)) > 0; }
  // configs[key], else the registered default, else the given default.
  std::string GetRaw(std::string_view key, std::string_view defaultValue = "") const;
  // A new record read from the text in force (registered default when nothing is cached); null
  // with an error log when the key was never registered, null when the text does not parse.
  template <class T>
  std::shared_ptr<T> Get(std::string_view key) const;

  void SetDefaultConfig(std::string_view key, std::string_view value);
  void SetConfigValue(std::string_view key, std::string_view value);
  // Takes every new or changed text, then saves at once (also when nothing changed).
  void UpdateConfigs(const std::map<std::string, std::string>& values);
  // An unforced save is skipped when the last one is SaveInterval seconds old or younger. A forced
  // save also writes the preference store to disk at once.
  void Save(bool forceSave);

 private:
  std::string TextInForce(std::string_view key) const;

  std::optional<double> _lastSavedTime;  // seconds since start-up; none before the first save
  std::map<std::string, std::string> _defConfigs;
};

THIRD_JSON_FIELDS(RemoteConfigModel, configs, last_modified)

template <class T>
std::shared_ptr<T> RemoteConfigModel::Get(std::string_view key) const {
  std::string text = TextInForce(key);
  if (text.empty()) {
    Loom::LogKit::E("[Remote] --- Remote Key " + std::string(key) + " has never been registered.");
    return nullptr;
  }
  auto record = JsonParser::ToObject<T>(text);
  if (!record) return nullptr;
  record->CheckValues();
  T::Attach(record);
  return record;
}

}  // namespace Third
