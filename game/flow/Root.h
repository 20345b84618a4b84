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
#include <memory>
#include <string>

#include "features/room/IRoomHandler.h"
#include "platform/core/Component.h"

namespace Marigold {

class Root : public Engine::ClonableComponent<Root> {
 public:
  static constexpr const char* kEnterLog = "进入 Root  开始初始化";
  static constexpr const char* kThirdSDKInitLog = "ThirdSDK Init success";
  static constexpr const char* kUIRootName = "UIRoot";
  static constexpr const char* kAttributionName = "GannetObject";

  // Lets templates name "Root", "Land", "Land2" and the home components (the loading spinners
  // among them). Call once before the application object is made.
  static void RegisterComponentTypes();

  // The game's room handler, which the room feature's start-up step hands to RoomMgr; null (the
  // default) leaves the room feature off. Set once before the root starts.
  static void SetRoomHandler(std::shared_ptr<RevadadIvi::Room::IRoomHandler> handler);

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
  // RoomMgr::InitializeWithHandler with the room handler, when one is set.
  static void InitializeRoomFeature();
};

}  // namespace Marigold
