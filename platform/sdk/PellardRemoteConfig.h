#pragma once
// Stand-in of the Pellard remote-configuration service. The server side is a JSON object of
// values by key: the reply of "stand_ins.pellard.remote_config.url" (an http(s) address; a
// loopback server in tests), else the built-in resource named by
// "stand_ins.pellard.remote_config.resource" (<builtin>/Resources/<name>.json), else the object
// "stand_ins.pellard.remote_config.values" of the settings file (members named "_..." are
// comments), else no values.
// A string member is taken as its text, any other member as its compact JSON text, so a record
// object {"max_hp": 3, "enable": true} arrives as the text {"max_hp":3,"enable":true}.
// Other knobs: available (true: DefaultInstance exists), fetch_delay (0.2 s, for the file source),
// fetch_result ("": as the source answers; "Faulted" or "Canceled" force that end).
// A fetch keeps the values it fetched; ActivateAsync makes them the active ones. Nothing persists
// across runs. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/sdk/Pellard.h"

namespace Engine::Sdk {

enum class ValueSource { Static, Default, Remote };

// One value; the typed readers throw std::invalid_argument when the text is not of their type.
// A key without a value reads as "", 0 and false.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : _text(std::move(text)), _source(source) {}
  const std::string& StringValue() const { return _text; }
  long long LongValue() const;
  double DoubleValue() const;
  bool BooleanValue() const;
  ValueSource Source() const { return _source; }

 private:
  std::string _text;
  ValueSource _source = ValueSource::Static;
};

struct ConfigSettings {
  std::uint64_t fetchTimeoutInMilliseconds = 60000;
  std::uint64_t minimumFetchIntervalInMilliseconds = 43200000;
};

enum class RemoteConfigError { None = 0, Unknown = 1, ConfigUpdateStreamError = 2, ConfigUpdateNotFetched = 3 };

struct ConfigUpdate {
  RemoteConfigError error = RemoteConfigError::None;
  std::vector<std::string> updatedKeys;
};

using DefaultValue = std::variant<std::string, long long, double, bool>;

class PellardRemoteConfig {
 public:
  // Null when the knob "available" is false.
  static PellardRemoteConfig* DefaultInstance();

  void SetConfigSettings(ConfigSettings settings);
  void SetDefaults(const std::map<std::string, DefaultValue>& defaults);
  // Fetches unless the last fetch is younger than the expiration.
  void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> onDone);
  // Makes the fetched values active; the flag says whether anything changed.
  void ActivateAsync(std::function<void(TaskStatus, bool)> onDone);
  // The active values, then the defaults of keys without one.
  std::map<std::string, ConfigValue> AllValues() const;
  ConfigValue GetValue(const std::string& key) const;
  Signal<ConfigUpdate>& OnConfigUpdated() { return _configUpdated; }

  // Tests: the server changes these values and tells the listeners; an activation takes them.
  static void PushRealtimeUpdate(const std::map<std::string, std::string>& values);
  static void PushRealtimeError(RemoteConfigError error);

 private:
  void Finish(TaskStatus status, std::map<std::string, std::string> values, std::function<void(TaskStatus)> onDone);

  ConfigSettings _settings;
  std::map<std::string, DefaultValue> _defaults;
  std::map<std::string, std::string> _fetched;
  std::map<std::string, std::string> _active;
  bool _hasFetched = false;
  double _fetchedAt = 0;
  Signal<ConfigUpdate> _configUpdated;
};

}  // namespace Engine::Sdk
