/*
 * Brings the game's services up from the root node and then hands control to ProcedureGameEntry.
 * Awake settles which nodes outlive a scene and makes sure an attribution component exists; Start
 * then runs the initialisation steps in a fixed order. The room handler is kept outside the class,
 * because it is set before the steps that read it.
 */
#include "game/flow/Root.h"

#include <functional>
#include <memory>
#include <utility>

#include "features/room/RoomMgr.h"
#include "features/slidergame/SliderGameMgr.h"
#include "framework/core/App.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/LogKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/Land.h"
#include "game/flow/ProcedureGameEntry.h"
#include "game/home/AndroidRatingMgr.h"
#include "game/home/HomeComponents.h"
#include "game/home/RateModel.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "services/ads/ADConfig.h"
#include "services/analytics/ABTestConfig.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/AnalyticsEventManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/CustomeEventMgr.h"
#include "services/analytics/GannetObjectScript.h"
#include "services/common/StartUpStep.h"
#include "services/hub/ThirdSDK.h"
#include "services/remote/ContentConfigs.h"
#include "services/remote/GameConfigs.h"

namespace Marigold {

using Loom::LogKit;

namespace {

void Step(const char* name, const std::function<void()>& step) { Third::RunStartUpStep("Root: ", name, step); }

// A function-local static is built on first use, so SetRoomHandler works before a Root object
// exists.
std::shared_ptr<RevadadIvi::Room::IRoomHandler>& RoomHandler() {
  static std::shared_ptr<RevadadIvi::Room::IRoomHandler> handler;
  return handler;
}

}  // namespace

// Must run before a template naming these types is loaded, since the registry finds a component by
// the name given here.
void Root::RegisterComponentTypes() {
  Engine::ComponentRegistry::Register<Root>("Root");
  Engine::ComponentRegistry::Register<Land>("Land");
  Engine::ComponentRegistry::Register<Land2>("Land2");
  RegisterHomeComponents();
}

void Root::SetRoomHandler(std::shared_ptr<RevadadIvi::Room::IRoomHandler> handler) {
  RoomHandler() = std::move(handler);
}

void Root::Awake() {
  Engine::Node& self = Owner();
  Engine::NodePtr uiRoot;
  // The node is only remembered here and moved after the loop, so the child list does not change
  // while it is being walked. If several children carry the name, the last one wins.
  for (const auto& child : self.Children())
    if (child->Name() == kUIRootName) uiRoot = child;
  // Only a Root without a parent is marked to persist; a nested one shares the fate of its parent.
  if (!self.Parent()) Engine::DontDestroyOnLoad(&self);
  if (uiRoot) {
    // Detached first, so that the UI root is a top-level node of its own when it is marked to
    // persist.
    uiRoot->SetParent(nullptr, true);
    Engine::DontDestroyOnLoad(uiRoot.get());
  }
  // The outside services start the attribution SDK from the scene's attribution component.
  if (!Third::GannetObjectScript::Instance())
    Engine::Node::Create(kAttributionName, &self)->AddComponent<Third::GannetObjectScript>();
}

void Root::Start() {
  Engine::LogInfo(kEnterLog);
  InitializeGameModule();
  EnterNextProcedure();
}

// Does the same work as Start without the log line. Calling it in addition to Start would run
// every step and the procedure change a second time.
void Root::Initialize() {
  InitializeGameModule();
  EnterNextProcedure();
}

// The order matters. Remote configs are registered and the ready listener is added ahead of
// ThirdSDK::Initialize, so both are in place when it runs. Add a new step after the services it
// uses.
void Root::InitializeGameModule() {
  Step("RegiestRemoteConfig", &RegiestRemoteConfig);
  Step("AnalyticsEventManager", [] { AnalyticsEventManager::Instance().Initialize(); });
  Step("AnalyticsManager", [] { AnalyticsManager::Instance().Initialize(); });
  Step("ConfigManager", [] { ConfigManager::Instance().Initialize(); });
  Step("PlayerDataManager", [] { PlayerDataManager::Instance().Initialize(); });
  Step("BuzzVibrationMgr", [] { Loom::BuzzVibrationMgr::Instance().Initialize(); });
  Step("ready handler", [] { Third::ThirdSDK::Callbacks::SDK::OnPellardReady.AddListener([](bool) {}); });
  // The custom events join the hub before ThirdSDK::Initialize, which starts them.
  Step("CustomeEventMgr", &Third::CustomeEventMgr::Register);
  Step("ThirdSDK", [] { Third::ThirdSDK::Initialize(&ThirdSDKInitCallback); });
  Step("RoomMgr", &InitializeRoomFeature);
  Step("RateModel", [] { RateModel::Instance().Initialize(); });
  Step("AndroidRatingMgr", [] { AndroidRatingMgr::Instance()->Initialize(); });
  Step("SliderGameMgr", [] { RevadadIvi::SliderGame::SliderGameMgr::Instance().Initialize(); });
}

void Root::InitializeRoomFeature() {
  // Root does not create a handler itself, so start-up goes on without the room feature when none
  // was set.
  if (const auto& handler = RoomHandler())
    RevadadIvi::Room::RoomMgr::Instance().InitializeWithHandler(handler);
  else
    LogKit::W("Root: no room handler; the room feature stays off");
}

// Each config type has its own named step, nested in the outer one, so a step name points to a
// single type. A new remote config needs a line here to be registered before the SDK starts.
void Root::RegiestRemoteConfig() {
  using Third::ThirdSDK;
  Step("GatewayConfig", [] { ThirdSDK::RegisterRemoteConfig<GatewayConfig>(); });
  Step("CDNConfig", [] { ThirdSDK::RegisterRemoteConfig<CDNConfig>(); });
  Step("ADConfig", [] { ThirdSDK::RegisterRemoteConfig<Bramble::ADConfig>(); });
  Step("RatingConfig", [] { ThirdSDK::RegisterRemoteConfig<RatingConfig>(); });
  Step("GameplayConfig", [] { ThirdSDK::RegisterRemoteConfig<GameplayConfig>(); });
  Step("MainViewConfig", [] { ThirdSDK::RegisterRemoteConfig<MainViewConfig>(); });
  Step("CustomEventConfig", [] { ThirdSDK::RegisterRemoteConfig<CustomEventConfig>(); });
  Step("CustomRevenue", [] { ThirdSDK::RegisterRemoteConfig<CustomRevenue>(); });
  Step("EventChannel", [] { ThirdSDK::RegisterRemoteConfig<EventChannel>(); });
  Step("ABTestConfig", [] { ThirdSDK::RegisterRemoteConfig<Third::ABTestConfig>(); });
}

// Called after the module steps, because ProcedureGameEntry uses ConfigManager and
// PlayerDataManager, which those steps initialise.
void Root::EnterNextProcedure() { Loom::App::ChangeProcedure<ProcedureGameEntry>(); }

// Only logs; the move to the first procedure does not wait for this callback.
void Root::ThirdSDKInitCallback() { LogKit::I(kThirdSDKInitLog); }

}  // namespace Marigold
