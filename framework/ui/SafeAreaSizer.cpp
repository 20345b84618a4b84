/*
 * Turns the device's safe rectangle into top and bottom insets and passes both to the enabled
 * AdaptComps.
 */
#include "framework/ui/SafeAreaSizer.h"

#include "framework/ui/AdaptComp.h"
#include "platform/core/Device.h"

namespace Loom {

void SafeAreaSizer::Awake() {
  offset = 0;
  Engine::Device::Rect safe = Engine::Device::SafeArea();
  float screenHeight = static_cast<float>(Engine::Device::ScreenSize().height);
  // With y counted from the bottom, 2400 high, y 60, height 2200: top 140.
  float top = screenHeight - safe.height - safe.y - offset;
  float bottom = safe.y;
  _top = top;
  for (auto* adapt : Owner().GetComponentsInChildren<AdaptComp>(false))
    if (adapt->IsActiveAndEnabled()) adapt->Adapt(top, bottom);
}

}  // namespace Loom
