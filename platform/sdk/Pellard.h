#pragma once
// Stand-in of the Pellard first-party provider: its dependency check, analytics, crash reporter,
// installations and push messaging (remote configuration: PellardRemoteConfig.h).
// Knobs ("stand_ins.pellard.*"): dependency_status ("Available"; or one of the other names of
// DependencyStatus), dependency_delay (0.1 s), token_delay (0.2 s), token_fails (false).
// Analytics events, user properties and screen views are appended to the channel log "pellard",
// non-fatal crash records to "pellard_crash". Tokens are made once, kept in the persistent data
// folder, and never logged.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {

enum class TaskStatus { RanToCompletion, Faulted, Canceled };
const char* ToString(TaskStatus status);

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);

class PellardApp {
 public:
  // Checks and, where it can, fixes the provider's native dependencies; answers on the main thread.
  static void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone);
};

struct PellardParameter {
  std::string name;
  std::variant<long long, double, std::string> value;
};

class PellardAnalytics {
 public:
  static constexpr const char* ParameterValue = "value";
  static constexpr const char* ParameterCurrency = "currency";
  static constexpr const char* EventScreenView = "screen_view";
  static constexpr const char* ParameterScreenClass = "screen_class";
  static constexpr const char* ParameterScreenName = "screen_name";

  static void GetAnalyticsInstanceId(std::function<void(std::string)> onDone);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void SetSessionTimeoutDuration(double seconds);
  static void LogEvent(const std::string& name, const std::vector<PellardParameter>& parameters = {});
  static void SetUserProperty(const std::string& name, const std::string& value);
};

class PellardCrashlytics {
 public:
  static void RecordNonFatal(std::string_view what);
};

class PellardInstallations {
 public:
  static void GetToken(bool forceRefresh, std::function<void(TaskStatus, std::string)> onDone);
};

class PellardMessaging {
 public:
  static Signal<std::string>& TokenReceived();
  static Signal<std::string>& MessageReceived();
  static void GetToken(std::function<void(TaskStatus, std::string)> onDone);
  // Tests: a push message arrives.
  static void DeliverMessage(const std::string& message);
};

}  // namespace Engine::Sdk
