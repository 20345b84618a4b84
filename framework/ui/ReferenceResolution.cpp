#include "framework/ui/ReferenceResolution.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fields.h"

namespace Loom {

void ReferenceResolution::Load(const nlohmann::json& data, Engine::TemplateContext& ctx) {
  Component::Load(data, ctx);
  Engine::Fields::Float(data, "designWidth", designWidth, ctx);
  Engine::Fields::Float(data, "designHeight", designHeight, ctx);
}

void ReferenceResolution::Awake() {
  Engine::Vec2 screen = Engine::CameraView::CurrentScreen();
  float rw = screen.x / designWidth;
  float rh = screen.y / designHeight;
  if (auto* scaler = Owner().GetComponent<Engine::CanvasScaler>())
    scaler->SetMatchWidthOrHeight(std::fabs(std::min(rw, rh) - rw) < 0.001f ? 0.0f : 1.0f);
}

}  // namespace Loom
