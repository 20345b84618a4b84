#include "platform/sdk/PellardRemoteConfig.h"

#include <optional>
#include <stdexcept>

#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/web/Web.h"

namespace Engine::Sdk {
namespace {

constexpr const char* kSdk = "pellard";
constexpr std::size_t kMaxReplyBytes = 1 << 20;

struct State {
  PellardRemoteConfig instance;
};

State& Current() { return EpochState<State>(); }

std::string Setting(std::string_view name, std::string_view fallback = "") {
  return KnobString(kSdk, "remote_config." + std::string(name), fallback);
}

double Now() { return Runtime::Current() ? Runtime::Current()->UnscaledTime() : 0.0; }

// The server's values: every member of a JSON object, strings as their text, the rest as compact JSON.
std::optional<std::map<std::string, std::string>> ParseValues(const std::string& text) {
  if (text.size() > kMaxReplyBytes) return std::nullopt;
  auto root = Engine::ParseJson(text);
  if (!root.is_object()) return std::nullopt;
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : root.items())
    values[key] = value.is_string() ? value.get<std::string>()
                                    : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return values;
}

// The sample records of the settings file ("remote_config.values"), as a server reply; members
// whose name starts with "_" are comments and are left out.
std::string SettingsValues() {
  const nlohmann::json* node = &Settings::Root();
  for (const char* key : {"stand_ins", "pellard", "remote_config", "values"}) {
    if (!node->is_object() || !node->contains(key)) return "{}";
    node = &(*node)[key];
  }
  if (!node->is_object()) return "{}";
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : node->items())
    if (!key.empty() && key.front() != '_') values[key] = value;
  return values.dump();
}

std::string DefaultText(const DefaultValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "true" : "false";
        else if constexpr (std::is_same_v<T, double>)
          return FormatDouble(v);
        else
          return FormatInt(v);
      },
      value);
}

}  // namespace

long long ConfigValue::LongValue() const {
  if (_text.empty()) return 0;
  if (auto number = ParseInt(_text)) return *number;
  if (auto number = ParseDouble(_text)) return static_cast<long long>(*number);
  throw std::invalid_argument("the value is not a number");
}

double ConfigValue::DoubleValue() const {
  if (_text.empty()) return 0;
  if (auto number = ParseDouble(_text)) return *number;
  throw std::invalid_argument("the value is not a number");
}

bool ConfigValue::BooleanValue() const {
  if (_text == "true" || _text == "1") return true;
  if (_text == "false" || _text == "0" || _text.empty()) return false;
  throw std::invalid_argument("the value is not a boolean");
}

PellardRemoteConfig* PellardRemoteConfig::DefaultInstance() {
  return KnobBool(kSdk, "remote_config.available", true) ? &Current().instance : nullptr;
}

void PellardRemoteConfig::SetConfigSettings(ConfigSettings settings) {
  Journal::Record(kSdk, "SetConfigSettings",
                  {{"fetchTimeoutInMilliseconds", settings.fetchTimeoutInMilliseconds},
                   {"minimumFetchIntervalInMilliseconds", settings.minimumFetchIntervalInMilliseconds}});
  _settings = settings;
}

void PellardRemoteConfig::SetDefaults(const std::map<std::string, DefaultValue>& defaults) {
  Journal::Record(kSdk, "SetDefaults", {{"count", defaults.size()}});
  _defaults = defaults;
}

void PellardRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> onDone) {
  auto forced = Setting("fetch_result");
  auto url = Setting("url");
  bool cached = _hasFetched && Now() - _fetchedAt < cacheExpirationSeconds;
  Journal::Record(kSdk, "FetchAsync",
                  {{"cacheExpirationSeconds", cacheExpirationSeconds}, {"cached", cached}, {"fromUrl", !url.empty()}});
  auto epoch = Epoch();
  auto finish = [epoch, forced, onDone = std::move(onDone)](TaskStatus status,
                                                            std::map<std::string, std::string> values) {
    if (epoch != Epoch()) return;
    if (forced == "Faulted") status = TaskStatus::Faulted;
    if (forced == "Canceled") status = TaskStatus::Canceled;
    Current().instance.Finish(status, std::move(values), onDone);
  };
  if (cached) {
    Deliver(0, [finish, values = _fetched] { finish(TaskStatus::RanToCompletion, values); });
    return;
  }
  if (url.empty()) {
    // A named resource that is missing or broken faults; without one the settings file's values
    // (none: an empty reply) are the server's.
    auto resource = Setting("resource");
    auto text = resource.empty() ? std::optional<std::string>(SettingsValues()) : Paths::LoadBuiltinResource(resource);
    auto values = text ? ParseValues(*text) : std::nullopt;
    Deliver(Knob(kSdk, "remote_config.fetch_delay", 0.2), [finish, values] {
      finish(values ? TaskStatus::RanToCompletion : TaskStatus::Faulted,
             values.value_or(std::map<std::string, std::string>{}));
    });
    return;
  }
  double timeout = static_cast<double>(_settings.fetchTimeoutInMilliseconds) / 1000.0;
  Web::Get(
      url,
      [finish](const Web::Response& response) {
        auto values = response.ok ? ParseValues(response.body) : std::nullopt;
        auto status = values ? TaskStatus::RanToCompletion
                             : (response.error == "aborted" ? TaskStatus::Canceled : TaskStatus::Faulted);
        finish(status, values.value_or(std::map<std::string, std::string>{}));
      },
      {}, timeout);
}

void PellardRemoteConfig::Finish(TaskStatus status, std::map<std::string, std::string> values,
                                 std::function<void(TaskStatus)> onDone) {
  if (status == TaskStatus::RanToCompletion) {
    _fetched = std::move(values);
    _hasFetched = true;
    _fetchedAt = Now();
  }
  Journal::Record(kSdk, "FetchDone", {{"status", ToString(status)}});
  onDone(status);
}

void PellardRemoteConfig::ActivateAsync(std::function<void(TaskStatus, bool)> onDone) {
  Journal::Record(kSdk, "ActivateAsync");
  Deliver(0, [onDone = std::move(onDone)] {
    auto& self = Current().instance;
    bool changed = self._active != self._fetched;
    self._active = self._fetched;
    onDone(TaskStatus::RanToCompletion, changed);
  });
}

std::map<std::string, ConfigValue> PellardRemoteConfig::AllValues() const {
  std::map<std::string, ConfigValue> values;
  for (const auto& [key, text] : _active) values.emplace(key, ConfigValue(text, ValueSource::Remote));
  for (const auto& [key, value] : _defaults) values.emplace(key, ConfigValue(DefaultText(value), ValueSource::Default));
  return values;
}

ConfigValue PellardRemoteConfig::GetValue(const std::string& key) const {
  if (auto it = _active.find(key); it != _active.end()) return {it->second, ValueSource::Remote};
  if (auto it = _defaults.find(key); it != _defaults.end()) return {DefaultText(it->second), ValueSource::Default};
  return {};
}

void PellardRemoteConfig::PushRealtimeUpdate(const std::map<std::string, std::string>& values) {
  ConfigUpdate update;
  for (const auto& [key, text] : values) {
    Current().instance._fetched[key] = text;
    update.updatedKeys.push_back(key);
  }
  Deliver(0, [update] { Current().instance._configUpdated.Invoke(update); });
}

void PellardRemoteConfig::PushRealtimeError(RemoteConfigError error) {
  Deliver(0, [error] { Current().instance._configUpdated.Invoke(ConfigUpdate{error, {}}); });
}

}  // namespace Engine::Sdk
