#pragma once
// The logic object of a view: the view forwards its life-cycle calls to it. Subscriptions made
// with the logic object as target are dropped when it is destroyed.
#include "framework/core/EventKit.h"

namespace Loom {

class BaseLogic : public EventOwner {
 public:
  virtual ~BaseLogic() = default;

  virtual void OnBeforeStart() = 0;
  virtual void OnEnter() = 0;
  // Never called by the kit; for views that drive their own animations.
  virtual void OnOpenAnim() {}
  virtual void OnCloseAnim() {}
  virtual void OnRefresh() = 0;
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnUpdate() {}
  virtual void OnDeviceBack() {}
  virtual void OnExit() = 0;
  // Drops every bus subscription made with this object as target.
  virtual void OnDestroy();
};

}  // namespace Loom
