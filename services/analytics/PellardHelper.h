#pragma once
// Starts the first-party provider (analytics, remote configuration, crash reporter, push).
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/Pellard.h"

namespace Third {

class PellardHelper {
 public:
  // The last status the dependency check reported.
  static inline Engine::Sdk::DependencyStatus DependencyStatus = Engine::Sdk::DependencyStatus::UnavailableOther;
  static inline bool IsPellardAvailable = false;
  // The installation token, filled by InitPellardABID (never logged).
  static inline std::string PellardABTestID;
  static inline std::optional<bool> IsInitMessage;

  // The analytics sink asks this before its calls into the provider.
  static bool IsPellardInitialized() { return DependencyStatus == Engine::Sdk::DependencyStatus::Available; }

  // Checks the provider's dependencies; when available, starts remote configuration and
  // analytics, then calls the callback. Returns at once.
  static void InitPellard(std::function<void()> callback);
  static void InitRemoteConfig();
  // Not called by the game.
  static void InitPellardABID();
  static void InitializeMessage();
  static void GetWispToken();
  static void OnTokenReceived(const std::string& token);
  static void OnMessageReceived(const std::string& message);

  static void ResetForTests();
};

}  // namespace Third
