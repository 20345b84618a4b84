/*
 * Loads the mask flags from template data; Mask runs the RectMask step first, which in turn runs
 * the Component step.
 */
#include "platform/ui/Mask.h"

#include "platform/ui/Fields.h"

namespace Engine {
void RectMask::Load(const nlohmann::json& data, TemplateContext& ctx) {
  Component::Load(data, ctx);
  Fields::Bool(data, "cullsOutside", _cullsOutside, ctx);
}

void Mask::Load(const nlohmann::json& data, TemplateContext& ctx) {
  RectMask::Load(data, ctx);
  Fields::Bool(data, "showMaskGraphic", _showMaskGraphic, ctx);
}
}  // namespace Engine
