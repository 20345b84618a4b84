#pragma once
// The Android notification-permission request made at start-up. The phone's side (the game's
// plug-in for the API level, the runtime permission interface) is reached through a bridge; on a
// platform without one the request does nothing.
#include <memory>
#include <string_view>

namespace Loom {

class IPermissionBridge {
 public:
  virtual ~IPermissionBridge() = default;
  // The Android API level, from the plug-in's static "GetAndroidSystemVersion".
  virtual int GetAndroidSystemVersion() = 0;
  virtual bool HasPermission(std::string_view permission) = 0;
  // Asks the player; the answer is not awaited.
  virtual void RequestPermission(std::string_view permission) = 0;
};

class PermisionKit {
 public:
  // Above API level 32, asks for "android.permission.POST_NOTIFICATIONS" unless it is granted.
  // Never fails: any failure of the bridge is dropped without a log line.
  static void RequestPushNotifications();

  // Null: no bridge (the request does nothing).
  static void SetBridge(std::shared_ptr<IPermissionBridge> bridge);
};

}  // namespace Loom
