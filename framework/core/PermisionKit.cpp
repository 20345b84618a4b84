/*
 * Asks the bridge for the API level, then for the permission's state, and asks the player last, so
 * either answer can end the run early.
 */
#include "framework/core/PermisionKit.h"

#include <stdexcept>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"

namespace Loom {
namespace {

std::shared_ptr<IPermissionBridge>& Bridge() {
  static std::shared_ptr<IPermissionBridge> bridge;
  return bridge;
}

}  // namespace

void PermisionKit::SetBridge(std::shared_ptr<IPermissionBridge> bridge) { Bridge() = std::move(bridge); }

void PermisionKit::RequestPushNotifications() {
  constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
  try {
    auto bridge = Bridge();
    // A missing bridge leaves by the same route as a failing one: the throw ends in the catch
    // below.
    if (!bridge) throw std::runtime_error("no Android plug-in");
    int sdkInt = bridge->GetAndroidSystemVersion();
    LogKit::I(Format("sdkInt = {0}", {LogKit::ToText(sdkInt)}));
    // POST_NOTIFICATIONS is a runtime permission from API level 33 on, so 32 returns here and 33
    // goes on.
    if (sdkInt <= 32) return;
    bool granted = bridge->HasPermission(kPermission);
    LogKit::I(Format("hasPermission = {0}", {LogKit::ToText(granted)}));
    if (!granted) bridge->RequestPermission(kPermission);
  } catch (...) {
    // Start-up goes on whatever the phone answered.
  }
}

}  // namespace Loom
