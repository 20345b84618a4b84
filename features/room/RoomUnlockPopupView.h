#pragma once
// Announces that the room feature is open, after a won level: continue closes the popup and starts
// the room tutorial, skip only closes it. No open arguments.
#include <memory>

#include "features/common/TranslatedView.h"

namespace RevadadIvi::Room {

class RoomUnlockPopupView : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/RevadadIvi/Room/Bundles/Prefab/UI/Guide/RoomUnlockPopupView.prefab"};

  void AddEvent() override;
};

}  // namespace RevadadIvi::Room
