#include "services/analytics/PellardHelper.h"

#include "framework/core/LogKit.h"
#include "services/common/CoroutineUtil.h"
#include "services/remote/RemoteConfigManager.h"

namespace Third {
namespace {

using Engine::Sdk::TaskStatus;
constexpr float kTokenRetrySeconds = 10.0f;

}  // namespace

void PellardHelper::InitPellard(std::function<void()> callback) {
  Engine::Sdk::PellardApp::CheckAndFixDependencies(
      [callback = std::move(callback)](Engine::Sdk::DependencyStatus status) {
        DependencyStatus = status;
        if (status != Engine::Sdk::DependencyStatus::Available) {
          Loom::LogKit::E(std::string("Could not resolve all Pellard dependencies: ") + Engine::Sdk::ToString(status));
          // No fetch can come in this run: the records stop waiting for one.
          RemoteConfigManager::GiveUpFetch();
          return;
        }
        InitRemoteConfig();
        Engine::Sdk::PellardAnalytics::GetAnalyticsInstanceId([](std::string) {});
        Engine::Sdk::PellardAnalytics::SetAnalyticsCollectionEnabled(true);
        Engine::Sdk::PellardAnalytics::SetSessionTimeoutDuration(30 * 60);
        if (callback) callback();
        IsPellardAvailable = true;
      });
}

void PellardHelper::InitRemoteConfig() {
  RemoteConfigManager::Init(nullptr, RemoteConfigManager::DefaultUpdateHours, false);
}

void PellardHelper::InitPellardABID() {
  Engine::Sdk::PellardInstallations::GetToken(true, [](TaskStatus status, std::string token) {
    if (status != TaskStatus::RanToCompletion) return;
    PellardABTestID = std::move(token);
    Loom::LogKit::I("Pellard installation id received");
  });
}

void PellardHelper::InitializeMessage() {
  Engine::Sdk::PellardMessaging::TokenReceived().AddListener(&OnTokenReceived);
  Engine::Sdk::PellardMessaging::MessageReceived().AddListener(&OnMessageReceived);
  GetWispToken();
  IsInitMessage = true;
}

void PellardHelper::GetWispToken() {
  Engine::Sdk::PellardMessaging::GetToken([](TaskStatus status, std::string) {
    if (status != TaskStatus::RanToCompletion) {
      CoroutineUtil::Instance()->StartDelayed(Marigold::WaitForSeconds{kTokenRetrySeconds}, &GetWispToken);
      return;
    }
    Loom::LogKit::I("Wisp push token received");
  });
}

void PellardHelper::OnTokenReceived(const std::string&) {}
void PellardHelper::OnMessageReceived(const std::string&) {}

void PellardHelper::ResetForTests() {
  DependencyStatus = Engine::Sdk::DependencyStatus::UnavailableOther;
  IsPellardAvailable = false;
  PellardABTestID.clear();
  IsInitMessage.reset();
}

}  // namespace Third
