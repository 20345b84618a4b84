/*
 * Builds a mesh's materials from template data and tracks whether the renderer shares them or owns
 * them. Load hands its list over as shared; the first call to Materials or GetMaterial replaces
 * each entry with a clone, and _ownMaterials records that this has been done.
 */
#include "platform/ui/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "platform/core/Node.h"
#include "platform/core/Template.h"

namespace Engine {
namespace {

// Missing keys give an empty name or shader; floats that are not numbers and colours that cannot
// be read are left out.
std::shared_ptr<Material> LoadMaterial(const nlohmann::json& data) {
  auto material = std::make_shared<Material>(data.value("name", std::string()));
  material->SetShader(data.value("shader", std::string()));
  if (auto floats = data.find("floats"); floats != data.end() && floats->is_object())
    for (auto it = floats->begin(); it != floats->end(); ++it)
      if (it->is_number()) material->SetFloat(it.key(), it->get<float>());
  if (auto colors = data.find("colors"); colors != data.end() && colors->is_object())
    for (auto it = colors->begin(); it != colors->end(); ++it) {
      Color color;
      if (TemplateFields::ReadColor(*it, color)) material->SetColor(it.key(), color);
    }
  return material;
}

}  // namespace

void MeshRenderer::Load(const nlohmann::json& data, TemplateContext& context) {
  FieldComponent::Load(data, context);
  if (auto list = data.find("materials"); list != data.end() && list->is_array()) {
    std::vector<std::shared_ptr<Material>> materials;
    for (const auto& item : *list)
      if (item.is_object()) materials.push_back(LoadMaterial(item));
    SetSharedMaterials(std::move(materials));
  }
}

Bounds MeshRenderer::GetBounds() const { return Bounds::Around(Owner().Rect().LocalToWorld(), vertices); }

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  _materials = std::move(materials);
  _ownMaterials = false;
}

// Clones replace the entries in place, so SharedMaterials returns them too from then on. Null
// entries stay null and keep their index.
const std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
  if (!_ownMaterials) {
    for (auto& material : _materials) {
      if (!material) continue;
      auto copy = material->Clone();
      copy->SetName(material->Name() + " (Instance)");
      material = std::move(copy);
    }
    _ownMaterials = true;
  }
  return _materials;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
  const auto& own = Materials();
  return own.empty() ? nullptr : own[0];
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  _materials = std::move(materials);
  // Marks the list as owned, so Materials returns these very objects instead of cloning them.
  _ownMaterials = true;
}

}  // namespace Engine
