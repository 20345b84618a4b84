#pragma once
// Announces that the room feature is open, after a won level: continue closes the popup and starts
// the room tutorial, skip only closes it. No open arguments.
#include <memory>

#include "framework/ui/UIView.h"

namespace RevadadIvi::Room {

class RoomUnlockPopupView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/RevadadIvi/Room/Bundles/Prefab/UI/Guide/RoomUnlockPopupView.prefab"};

  void AddEvent() override;
  void Start() override;
};

}  // namespace RevadadIvi::Room
