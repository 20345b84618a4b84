/*
 * Fetches values from the remote service, keeps them for later reads and tells listeners what
 * changed. Init connects the service and starts a fetch; once that is activated, record texts go
 * into the model, changed values are dispatched, and only then are the completion hubs invoked and
 * the record subscriptions closed. Raw record texts come from the model, which works before Init,
 * while the typed getters ask the service first and then the defaults. Service callbacks look the
 * instance up again instead of capturing it, as ResetForTests can destroy it in between.
 */
#include "services/remote/RemoteConfigManager.h"

#include <exception>
#include <set>

#include "framework/core/LogKit.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "services/common/Callbacks.h"

namespace Third {
namespace {

using Engine::Sdk::TaskStatus;

std::unique_ptr<RemoteConfigManager>& TheInstance() {
  static std::unique_ptr<RemoteConfigManager> instance;
  return instance;
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // For "  {} " the first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2 characters remain.
  // The result is a view into the argument and must not outlive its text.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The end of the first fetch: failed or reported, records stop waiting for it.
void FetchFailed(std::string_view what, TaskStatus status) {
  RemoteConfigManager::LogE(std::string(what) + Engine::Sdk::ToString(status));
  RemoteConfigManager::OnFetchCompleted.Invoke(false);
  // Releases the waiting records without a reaction; a later successful fetch in this run no
  // longer reaches them.
  RecordSubscriptions::Close();
}

}  // namespace

// Tells a record's text from a plain value. The cheap tests run before the parse, and the colon
// must directly follow the member name: {"enable":true} passes, {"enable" : true} and {"max_hp":5}
// do not.
bool IsRemoteConfigStr(std::string_view text) {
  auto body = Trimmed(text);
  return !body.empty() && body.front() == '{' && body.back() == '}' &&
         body.find("\"enable\":") != std::string_view::npos && Engine::ParseJson(body).is_object();
}

RemoteConfigManager& RemoteConfigManager::Instance() {
  auto& instance = TheInstance();
  if (!instance) instance = std::make_unique<RemoteConfigManager>();
  return *instance;
}

RemoteConfigModel& RemoteConfigManager::Model() {
  if (!_model) _model = RemoteConfigModel::LoadOrCreate();
  return *_model;
}

void RemoteConfigManager::LogI(std::string_view message) {
  Loom::LogKit::I(std::string(Tag) + ", " + std::string(message));
}
void RemoteConfigManager::LogW(std::string_view message) {
  Loom::LogKit::W(std::string(Tag) + ", " + std::string(message));
}
void RemoteConfigManager::LogE(std::string_view message) {
  Loom::LogKit::E(std::string(Tag) + ", " + std::string(message));
}

void RemoteConfigManager::Init(const std::map<std::string, DefaultValue>* defaults, double updateHours, bool isDebug) {
  auto& self = Instance();
  // The flag is set only when the service was found, so after a failed attempt a later Init tries
  // again.
  if (self._initOnce) return;
  self.InitAssets(defaults, updateHours, isDebug);
}

void RemoteConfigManager::InitAssets(const std::map<std::string, DefaultValue>* defaults, double updateHours,
                                     bool isDebug) {
  _fetchIntervalHours = updateHours;
  _isDebug = isDebug;
  _pellardRemote = Engine::Sdk::PellardRemoteConfig::DefaultInstance();
  if (!_pellardRemote) {
    LogE("Can't find PellardRemoteConfig.DefaultInstance, init failed.");
    RecordSubscriptions::Close();
    return;
  }
  _pellardRemote->SetConfigSettings(
      {.fetchTimeoutInMilliseconds = static_cast<std::uint64_t>(DefaultFetchTimeout * 1000),
       .minimumFetchIntervalInMilliseconds = 0});
  _pellardRemote->OnConfigUpdated().AddListener(
      [](const Engine::Sdk::ConfigUpdate& update) { Instance().OnConfigUpdated(update); });
  if (defaults) AppendDefaultValues(*defaults);
  // Listeners registered before the service are kept.
  _initOnce = true;
  // Has to follow the flag, since FetchAll refuses to run until it is set.
  FetchAll(true);
}

void RemoteConfigManager::FetchAll(bool immediately) {
  auto& self = Instance();
  if (!self._initOnce) {
    LogE("Mgr not ready, call Init first.");
    return;
  }
  self.FetchAllConfigs(immediately);
}

void RemoteConfigManager::AddDefaultValues(const std::map<std::string, DefaultValue>& defaults) {
  auto& self = Instance();
  if (!self._initOnce) {
    LogE("Mgr not ready, call Init first.");
    return;
  }
  self.AppendDefaultValues(defaults);
}

void RemoteConfigManager::GiveUpFetch() { RecordSubscriptions::Close(); }

void RemoteConfigManager::AppendDefaultValues(const std::map<std::string, DefaultValue>& defaults) {
  if (!_defaultValues) _defaultValues.emplace();
  for (const auto& [key, value] : defaults) (*_defaultValues)[key] = value;
  // The whole merged map is handed over, not just the new entries; for a key given twice the later
  // value wins.
  if (_pellardRemote) _pellardRemote->SetDefaults(*_defaultValues);
}

void RemoteConfigManager::FetchAllConfigs(bool immediately) {
  // An immediate or debug fetch uses an interval of 0. Otherwise an interval of 12 hours, for
  // example, is passed on as 12 * 3600 = 43200 seconds.
  double hours = (immediately || _isDebug) ? 0.0 : _fetchIntervalHours;
  _pellardRemote->FetchAsync(hours * 3600.0, [](TaskStatus fetched) {
    if (fetched != TaskStatus::RanToCompletion) {
      FetchFailed(" --- Fetch AllConfigs fails: ", fetched);
      return;
    }
    auto* service = Instance()._pellardRemote;
    if (!service) return;
    service->ActivateAsync([](TaskStatus activated, bool) {
      if (activated != TaskStatus::RanToCompletion) {
        FetchFailed(" --- Active AllConfigs fails: ", activated);
        return;
      }
      Instance().OnActivated();
    });
  });
}

void RemoteConfigManager::OnActivated() {
  LogI("[REMOTE] --- ActiveAsync success!");
  // Comes first because reactions to the hubs read records back through GetConfig, so the model
  // must already hold the fetched texts. Closing the subscriptions any earlier than the end would
  // remove the record reactions before they ran.
  OnFetchDataCompleted();
  OnFetchCompleted.Invoke(true);
  Callbacks::Remote::InvokeOnRemoteFetchComplete(true);
  RecordSubscriptions::Close();
}

void RemoteConfigManager::OnFetchDataCompleted() {
  std::map<std::string, std::string> updates;
  std::map<std::string, std::string> records;
  for (const auto& [key, value] : _pellardRemote->AllValues()) {
    updates[key] = value.StringValue();
    if (IsRemoteConfigStr(value.StringValue())) records[key] = value.StringValue();
  }
  if (!records.empty()) Model().UpdateConfigs(records);
  DispatchUpdateValues(updates);
}

void RemoteConfigManager::DispatchUpdateValues(const std::map<std::string, std::string>& updates) {
  if (!_staticValues) _staticValues.emplace();
  std::set<std::string> changed;
  for (const auto& [key, text] : updates) {
    auto old = _staticValues->find(key);
    // A key that the last fetch did not have always counts as changed; a known key needs both a
    // new text and a listener. Going from a=1, b=2 to a=1, b=3, c=4 with a listener on b selects b
    // and c. Keys that disappeared are not reported.
    if (old == _staticValues->end() || (old->second != text && HasOnValueChangeListener(key))) changed.insert(key);
  }
  for (const auto& key : changed) Notify(key, updates.at(key));
  // Replaced after the notifications, so a listener calling GetStaticValue still sees the state of
  // the previous fetch; the new text is its argument.
  _staticValues = updates;
}

void RemoteConfigManager::OnConfigUpdated(const Engine::Sdk::ConfigUpdate& update) {
  if (update.error != Engine::Sdk::RemoteConfigError::None) {
    Engine::LogError(std::string(Tag) + " --- RemoteConfigError: " + Engine::FormatInt(static_cast<int>(update.error)));
    return;
  }
  auto keys = update.updatedKeys;
  _pellardRemote->ActivateAsync([keys](TaskStatus status, bool) {
    auto& self = Instance();
    if (status != TaskStatus::RanToCompletion || !self._pellardRemote) return;
    for (const auto& key : keys) self.Notify(key, self._pellardRemote->GetValue(key).StringValue());
  });
}

void RemoteConfigManager::Notify(const std::string& key, const std::string& value) {
  auto it = _changeEvents.find(key);
  if (it == _changeEvents.end()) return;
  // With the copy, a listener removed during the round is still called in it, and one added waits
  // for the next. A std::exception ends only its own listener's call.
  auto listeners = it->second;  // a listener may change the list
  for (const auto& [token, listener] : listeners) {
    try {
      listener(key, value);
    } catch (const std::exception& e) {
      Loom::LogKit::Exception(e);
    }
  }
}

void RemoteConfigManager::RegisterConfig(std::string_view key, std::string_view defaultJson) {
  Instance().Model().SetDefaultConfig(key, defaultJson);
}

std::optional<std::string> RemoteConfigManager::GetConfigRawValue(std::string_view key) {
  auto& model = Instance().Model();
  if (!model.HasKey(key)) return std::nullopt;
  return model.GetRaw(key);
}

// The service's answer wins; the defaults are reached only when there is no service or reading the
// value threw. A stored default counts only if its type is exactly T: asking for an integer under
// a key whose default is a double yields the caller's default.
template <class T>
T RemoteConfigManager::TypedValue(const std::string& key, T defaultValue) {
  if (_pellardRemote) {
    try {
      auto value = _pellardRemote->GetValue(key);
      if constexpr (std::is_same_v<T, std::string>)
        return value.StringValue();
      else if constexpr (std::is_same_v<T, bool>)
        return value.BooleanValue();
      else if constexpr (std::is_same_v<T, double>)
        return value.DoubleValue();
      else
        return static_cast<T>(value.LongValue());
    } catch (const std::exception& e) {
      Loom::LogKit::Exception(e);
    }
  }
  if (_defaultValues) {
    if (auto it = _defaultValues->find(key); it != _defaultValues->end()) {
      if (const T* stored = std::get_if<T>(&it->second)) return *stored;
    }
  }
  return defaultValue;
}

std::string RemoteConfigManager::GetString(const std::string& key, const std::string& defaultValue) {
  return Instance().TypedValue<std::string>(key, defaultValue);
}

std::int64_t RemoteConfigManager::GetLong(const std::string& key, std::int64_t defaultValue) {
  return static_cast<std::int64_t>(Instance().TypedValue<long long>(key, defaultValue));
}

int RemoteConfigManager::GetInt(const std::string& key, int defaultValue) {
  return static_cast<int>(GetLong(key, defaultValue));
}

double RemoteConfigManager::GetDouble(const std::string& key, double defaultValue) {
  return Instance().TypedValue<double>(key, defaultValue);
}

float RemoteConfigManager::GetFloat(const std::string& key, float defaultValue) {
  return static_cast<float>(GetDouble(key, defaultValue));
}

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) {
  return Instance().TypedValue<bool>(key, defaultValue);
}

std::optional<std::map<std::string, Engine::Sdk::ConfigValue>> RemoteConfigManager::GetAllValues() {
  auto* service = Instance()._pellardRemote;
  if (!service) return std::nullopt;
  return service->AllValues();
}

// nullopt stands both for no completed fetch yet and for a key absent from the last one; a fetched
// empty text is returned as such.
std::optional<std::string> RemoteConfigManager::GetStaticValue(const std::string& key) {
  auto& values = Instance()._staticValues;
  if (!values) return std::nullopt;
  auto it = values->find(key);
  if (it == values->end()) return std::nullopt;
  return it->second;
}

int RemoteConfigManager::RegisterOnValueChanged(const std::string& key, Listener listener) {
  auto& self = Instance();
  // One counter serves all keys, yet removal needs the key as well: under another key the token
  // erases nothing.
  int token = ++self._lastListenerToken;
  self._changeEvents[key][token] = std::move(listener);
  return token;
}

void RemoteConfigManager::UnRegisterOnValueChanged(const std::string& key, int token) {
  auto& self = Instance();
  if (auto it = self._changeEvents.find(key); it != self._changeEvents.end()) it->second.erase(token);
}

bool RemoteConfigManager::HasOnValueChangeListener(const std::string& key) const {
  auto it = _changeEvents.find(key);
  // Unregistering the last listener leaves an empty list under the key, hence the second test.
  return it != _changeEvents.end() && !it->second.empty();
}

void RemoteConfigManager::ResetForTests() {
  TheInstance().reset();
  // The hub is static and survives the instance, so its listeners are cleared separately.
  OnFetchCompleted.RemoveAllListeners();
  RecordSubscriptions::ResetForTests();
}

}  // namespace Third
