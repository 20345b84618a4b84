#include "platform/ui/Mask.h"

#include "platform/ui/Fields.h"

namespace Engine {
void Mask::Load(const nlohmann::json& data, TemplateContext& ctx) {
  Component::Load(data, ctx);
  Fields::Bool(data, "showMaskGraphic", _showMaskGraphic, ctx);
}
}  // namespace Engine
