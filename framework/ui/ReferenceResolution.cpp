/*
 * Compares screen and design size per axis and has the canvas scaler match the axis with the
 * smaller ratio.
 */
#include "framework/ui/ReferenceResolution.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

namespace Loom {

void ReferenceResolution::Awake() {
  Engine::Vec2 screen = Engine::CameraView::CurrentScreen();
  float rw = screen.x / designWidth;
  float rh = screen.y / designHeight;
  // A 1080 x 2400 screen gives ratios 1 and 1.25 by default, so width is matched (0); equal ratios
  // also give 0.
  if (auto* scaler = Owner().GetComponent<Engine::CanvasScaler>())
    scaler->SetMatchWidthOrHeight(std::fabs(std::min(rw, rh) - rw) < 0.001f ? 0.0f : 1.0f);
}

}  // namespace Loom
