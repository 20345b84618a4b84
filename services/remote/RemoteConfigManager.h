#pragma once
// The game's wrapper of the provider's remote-configuration service: fetches and activates the
// remote values once per process, copies every fetched record text into the local cache, tells
// value-change listeners, serves typed single values, and reads records out of the cache.
// Registrations and reads work before (and without) the service. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/PellardRemoteConfig.h"
#include "services/common/Event.h"
#include "services/remote/RemoteConfigModel.h"

namespace Third {

class RemoteConfigManager {
 public:
  using DefaultValue = Engine::Sdk::DefaultValue;
  using Listener = std::function<void(const std::string& key, const std::string& value)>;

  static constexpr double DefaultUpdateHours = 2.0;
  static constexpr double DefaultFetchTimeout = 15.0;
  static constexpr const char* Tag = "[Remote]";

  // Raised at the end of every fetch attempt.
  static inline Event<bool> OnFetchCompleted;

  static RemoteConfigManager& Instance();
  RemoteConfigModel& Model();

  // The first call takes the service and starts one immediate fetch; later calls do nothing.
  static void Init(const std::map<std::string, DefaultValue>* defaults, double updateHours, bool isDebug);
  static void FetchAll(bool immediately);
  static void AddDefaultValues(const std::map<std::string, DefaultValue>& defaults);
  // No fetch will come in this run (the provider is unavailable): records stop waiting for one.
  static void GiveUpFetch();

  template <class T>
  static std::shared_ptr<T> GetConfig(std::string_view key) {
    return Instance().Model().Get<T>(key);
  }
  static void RegisterConfig(std::string_view key, std::string_view defaultJson);
  // The cached text (a registered default counts); nullopt for an unknown key.
  static std::optional<std::string> GetConfigRawValue(std::string_view key);

  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static int GetInt(const std::string& key, int defaultValue = 0);
  static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
  static double GetDouble(const std::string& key, double defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static bool GetBool(const std::string& key, bool defaultValue = false);
  // Every value of the service; nullopt without the service.
  static std::optional<std::map<std::string, Engine::Sdk::ConfigValue>> GetAllValues();
  // The raw value of the key in the last completed fetch.
  static std::optional<std::string> GetStaticValue(const std::string& key);

  // Value-change listeners: called with the new text of their key after a fetch or a real-time
  // update. Register returns a token for UnRegister.
  static int RegisterOnValueChanged(const std::string& key, Listener listener);
  static void UnRegisterOnValueChanged(const std::string& key, int token);
  bool HasOnValueChangeListener(const std::string& key) const;

  static void LogI(std::string_view message);
  static void LogW(std::string_view message);
  static void LogE(std::string_view message);

  // Forgets everything but the stored cache, as a new process would.
  static void ResetForTests();

 private:
  void InitAssets(const std::map<std::string, DefaultValue>* defaults, double updateHours, bool isDebug);
  void AppendDefaultValues(const std::map<std::string, DefaultValue>& defaults);
  void FetchAllConfigs(bool immediately);
  void OnActivated();
  void OnFetchDataCompleted();
  void DispatchUpdateValues(const std::map<std::string, std::string>& updates);
  void OnConfigUpdated(const Engine::Sdk::ConfigUpdate& update);
  void Notify(const std::string& key, const std::string& value);
  template <class T>
  T TypedValue(const std::string& key, T defaultValue);

  Engine::Sdk::PellardRemoteConfig* _pellardRemote = nullptr;
  std::unique_ptr<RemoteConfigModel> _model;
  std::map<std::string, std::map<int, Listener>> _changeEvents;
  std::optional<std::map<std::string, std::string>> _staticValues;
  std::optional<std::map<std::string, DefaultValue>> _defaultValues;
  bool _initOnce = false;
  bool _isDebug = false;
  double _fetchIntervalHours = DefaultUpdateHours;
  int _lastListenerToken = 0;
};

// A fetched text is a record when it is a JSON object in braces that carries "enable": and parses
// (within the nesting limit); anything else is a plain value.
bool IsRemoteConfigStr(std::string_view text);

}  // namespace Third
