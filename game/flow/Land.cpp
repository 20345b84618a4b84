/*
 * Measures the world-space height of landscape renderers at start and passes it to their materials
 * as shader values. Land works on the materials its direct children already have, while Land2
 * builds one shared material for a whole subtree and afterwards keeps only the threshold up to
 * date in Update.
 */
#include "game/flow/Land.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "framework/core/Format.h"
#include "platform/core/Bounds.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Fields.h"
#include "platform/ui/MeshRenderer.h"

namespace Marigold {
namespace {

std::string Text(float value) { return Engine::FormatFloat(value); }
std::string Text(Engine::Vec3 v) { return "(" + Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + ")"; }

}  // namespace

void Land::Start() {
  for (const auto& child : Owner().Children()) {
    auto* renderer = child->GetComponent<Engine::MeshRenderer>();
    if (!renderer) continue;
    auto materials = renderer->Materials();
    for (const auto& material : materials) {
      // The match is exact, "(Instance)" suffix included, so a renamed material gets no height.
      // Empty slots are skipped too.
      if (!material || material->Name() != kHeightMaterial) continue;
      const Engine::Bounds bounds = renderer->GetBounds();
      // With a top at y 12.5 and a bottom at y -2.5 the height is 15.
      const float height = bounds.Max().y - bounds.Min().y;
      Engine::LogInfo(Loom::Format("Highest Point: {0}", {Text(bounds.Max())}));
      Engine::LogInfo(Loom::Format("Lowest Point: {0}", {Text(bounds.Min())}));
      Engine::LogInfo(Loom::Format("名称：{0}整体高度: {1}", {Owner().Name(), Text(height)}));
      material->SetFloat("_jin_du", 1);
      material->SetFloat("_gaodu", height);
    }
    // The list goes back to the renderer even when no name matched.
    renderer->SetMaterials(std::move(materials));
  }
}

void Land2::Load(const nlohmann::json& data, Engine::TemplateContext& context) {
  FieldComponent::Load(data, context);
  std::shared_ptr<Engine::Sprite> sprite;
  // A missing field or a null sprite leaves mainTex as it was.
  if (Engine::Fields::SpriteField(data, "mainTex", sprite, context) && sprite) mainTex = sprite->GetTexture();
}

void Land2::Start() {
  Engine::Node* land = targetLand.Get();
  if (!land) {
    Engine::LogWarning("Land2 on " + Owner().Name() + " has no target land");
    return;
  }
  // The list also holds renderers on the land object itself, which is why the loop below sorts out
  // both special cases.
  const auto renderers = land->GetComponentsInChildren<Engine::MeshRenderer>(false);
  _material = std::make_shared<Engine::Material>(kShader);
  _material->SetShader(kShader);
  _material->SetTexture("_MainTex", mainTex);

  std::optional<Engine::Bounds> bounds;
  for (auto* renderer : renderers) {
    _renderers.emplace_back(renderer);
    // The land object's own renderer keeps its material but still counts towards the bounds,
    // unless it also sits on the object carrying Land2.
    if (renderer->GetNode() != land) renderer->SetMaterial(_material);
    if (renderer->GetNode() == &Owner()) continue;
    if (bounds)
      bounds->Encapsulate(renderer->GetBounds());
    else
      bounds = renderer->GetBounds();
  }
  // With no renderer to count, the box falls back to this object's own position with no extent.
  const Engine::Bounds box = bounds.value_or(Engine::Bounds{Owner().Rect().Position(), {}});
  const float bottom = box.Min().y, top = box.Max().y;
  Engine::LogInfo(Loom::Format("名称：{0}整体高度: {1}, Y轴最低点: {2}, Y轴最高点: {3}",
                               {Owner().Name(), Text(top - bottom), Text(bottom), Text(top)}));
  _material->SetFloat("_YMax", top);
  _material->SetFloat("_YMin", bottom);
}

void Land2::Update() {
  // Both thresholds start at 0, so a value left at 0 is not sent. A change from 0 to 5 sends 5.0
  // once, and later frames return here until it changes again.
  if (heightThreshold == _currentThreshold || _renderers.empty() || !_material) return;
  _material->SetFloat("_HeightThreshold", static_cast<float>(heightThreshold));
  _currentThreshold = heightThreshold;
}

}  // namespace Marigold
