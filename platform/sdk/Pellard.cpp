#include "platform/sdk/Pellard.h"

#include <array>
#include <utility>

namespace Engine::Sdk {
namespace {

constexpr const char* kSdk = "pellard";

constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kStatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

DependencyStatus StatusFromKnob() {
  auto name = KnobString(kSdk, "dependency_status", "Available");
  for (const auto& [status, text] : kStatusNames)
    if (name == text) return status;
  return DependencyStatus::UnavailableOther;
}

struct State {
  Signal<std::string> tokenReceived;
  Signal<std::string> messageReceived;
};

State& Current() { return EpochState<State>(); }

void AnswerToken(std::string_view keptName, std::function<void(TaskStatus, std::string)> onDone) {
  bool fails = KnobBool(kSdk, "token_fails", false);
  std::string token = fails ? std::string() : KeptValue(keptName, [] { return RandomHex(64); });
  Deliver(Knob(kSdk, "token_delay", 0.2), [onDone = std::move(onDone), fails, token] {
    onDone(fails ? TaskStatus::Faulted : TaskStatus::RanToCompletion, token);
  });
}

}  // namespace

const char* ToString(TaskStatus status) {
  switch (status) {
    case TaskStatus::RanToCompletion: return "RanToCompletion";
    case TaskStatus::Faulted: return "Faulted";
    case TaskStatus::Canceled: return "Canceled";
  }
  return "";
}

const char* ToString(DependencyStatus status) {
  for (const auto& [value, text] : kStatusNames)
    if (value == status) return text;
  return "";
}

void PellardApp::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
  auto status = StatusFromKnob();
  Journal::Record(kSdk, "CheckAndFixDependencies", {{"status", ToString(status)}});
  Deliver(Knob(kSdk, "dependency_delay", 0.1), [onDone = std::move(onDone), status] { onDone(status); });
}

void PellardAnalytics::GetAnalyticsInstanceId(std::function<void(std::string)> onDone) {
  Journal::Record(kSdk, "GetAnalyticsInstanceId");
  std::string id = KeptValue("pellard_instance_id", [] { return RandomHex(32); });
  Deliver(0, [onDone = std::move(onDone), id] { onDone(id); });
}

void PellardAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  Journal::Record(kSdk, "SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void PellardAnalytics::SetSessionTimeoutDuration(double seconds) {
  Journal::Record(kSdk, "SetSessionTimeoutDuration", {{"seconds", seconds}});
}

void PellardAnalytics::LogEvent(const std::string& name, const std::vector<PellardParameter>& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& parameter : parameters)
    std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
  Journal::Record(kSdk, "LogEvent", {{"name", name}, {"params", nlohmann::json(params)}});
  AppendToChannel(kSdk, {{"event", name}, {"params", params}});
}

void PellardAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Journal::Record(kSdk, "SetUserProperty", {{"name", name}, {"value", value}});
  AppendToChannel(kSdk, {{"user_property", name}, {"value", value}});
}

void PellardCrashlytics::RecordNonFatal(std::string_view what) {
  Journal::Record(kSdk, "RecordNonFatal", {{"what", std::string(what)}});
  AppendToChannel("pellard_crash", {{"non_fatal", std::string(what)}});
}

void PellardInstallations::GetToken(bool forceRefresh, std::function<void(TaskStatus, std::string)> onDone) {
  Journal::Record(kSdk, "GetInstallationToken", {{"forceRefresh", forceRefresh}});
  AnswerToken("pellard_installation_token", std::move(onDone));
}

Signal<std::string>& PellardMessaging::TokenReceived() { return Current().tokenReceived; }

Signal<std::string>& PellardMessaging::MessageReceived() { return Current().messageReceived; }

void PellardMessaging::GetToken(std::function<void(TaskStatus, std::string)> onDone) {
  Journal::Record(kSdk, "GetPushToken");
  AnswerToken("pellard_push_token", std::move(onDone));
}

void PellardMessaging::DeliverMessage(const std::string& message) {
  Deliver(0, [message] { Current().messageReceived.Invoke(message); });
}

}  // namespace Engine::Sdk
