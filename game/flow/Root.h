#pragma once
// The game's root component, on the root template that the framework instantiates once the default
// package is ready. It survives scene loads, starts the game's services in their fixed order
// (remote-configuration defaults, analytics, catalogue, player data, haptics, outside SDKs, room,
// rating, slider) and enters ProcedureGameEntry. Templates name it "Root".
//
// Its template also carries the scene objects of the views: "UIRoot" with "UIRoot/Root" (the
// canvas the UI kit places views under), "UIRoot/UICamera" and the start-up splash
// "UIRoot/Splash". Root lifts "UIRoot" to the top of the scene, where the UI kit looks for it, and
// adds the attribution component ("GannetObject") when the scene has none.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace Marigold {

class Root : public Engine::ClonableComponent<Root> {
 public:
  static constexpr const char* kEnterLog = "进入 Root  开始初始化";
  static constexpr const char* kThirdSDKInitLog = "ThirdSDK Init success";
  static constexpr const char* kUIRootName = "UIRoot";
  static constexpr const char* kAttributionName = "GannetObject";

  // Lets templates name "Root" and "RotatingRing". Call once before the application object is made.
  static void RegisterComponentTypes();

  // Seam: services of features that are not built yet. Each hook, when set, runs at its place in
  // the start-up order; an unset one is skipped.
  struct PendingServices {
    std::function<void()> registerAdConfig;        // the "ad_config" record, third of the defaults
    std::function<void()> roomMgr;                 // RoomMgr::InitializeWithHandler(new RoomHandler)
    std::function<void()> rateModel;               // RateModel::Initialize
    std::function<void()> androidRatingMgr;        // AndroidRatingMgr::Initialize
    std::function<void()> sliderGameMgr;           // SliderGameMgr::Initialize
  };
  static PendingServices& Pending();

  std::string TypeName() const override { return "Root"; }
  void Awake() override;
  void Start() override;

  // The services in their fixed order. A step that fails is logged and the next one still runs.
  static void InitializeGameModule();
  // The remote-configuration defaults, registered before any service can read a record.
  static void RegiestRemoteConfig();
  static void EnterNextProcedure();
  // InitializeGameModule, then EnterNextProcedure.
  static void Initialize();
  static void ThirdSDKInitCallback();
};

}  // namespace Marigold
