/*
 * Holds the lookups of named material properties, the registry that makes materials by name, and
 * the drawing path common to graphics. Draw builds the mesh in local space, DrawMesh lets the
 * node's modifiers change it, and then either the material draws it or it joins the draw list with
 * the main texture. Load fills in the material and its properties from a template.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fields.h"

namespace Engine {
namespace {
// A static inside the function is built on first use, so Register works even from another file's
// static initialiser.
std::map<std::string, Material::Factory>& MaterialFactories() {
  static std::map<std::string, Material::Factory> factories;
  return factories;
}
}  // namespace

Vec4 Material::GetVector(const std::string& name) const {
  auto it = _vectors.find(name);
  return it == _vectors.end() ? Vec4{} : it->second;
}

float Material::GetFloat(const std::string& name) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
  auto it = _colors.find(name);
  // An unset colour is white, which leaves a product unchanged, while an unset float is 0.
  return it == _colors.end() ? Color::White() : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
  auto it = _keywords.find(keyword);
  return it != _keywords.end() && it->second;
}

bool Material::HasProperty(const std::string& name) const {
  // Keywords don't count as properties.
  return _vectors.count(name) || _floats.count(name) || _colors.count(name) || _textures.count(name);
}

// Registering a name again replaces its factory.
void Material::Register(const std::string& name, Factory factory) { MaterialFactories()[name] = std::move(factory); }

std::shared_ptr<Material> Material::Create(const std::string& name) {
  auto it = MaterialFactories().find(name);
  if (it != MaterialFactories().end()) return it->second();
  LogWarning("unknown material \"" + name + "\"; drawing it plainly");
  return std::make_shared<Material>(name);
}

void Graphic::Load(const nlohmann::json& data, TemplateContext& ctx) {
  FieldComponent::Load(data, ctx);
  std::string material;
  if (Fields::String(data, "material", material, ctx) && !material.empty()) _material = Material::Create(material);
  // {"_Origin": [x, y, z, w], "_Strength": 0.5, "_Tint": "#ff0000ff"}
  if (_material && data.contains("materialProperties") && data["materialProperties"].is_object()) {
    // The value's shape picks the property kind: 0.5 is a float, [1, 0, 0, 1] a vector even if
    // meant as a colour, and what ReadColor accepts, a colour.
    for (const auto& [name, value] : data["materialProperties"].items()) {
      Color c;
      if (value.is_number())
        _material->SetFloat(name, value.get<float>());
      else if (value.is_array() && value.size() == 4 && value[0].is_number() && value[1].is_number() &&
               value[2].is_number() && value[3].is_number())
        _material->SetVector(
            name, {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()});
      else if (TemplateFields::ReadColor(value, c))
        _material->SetColor(name, c);
      else
        ctx.Error("material property \"" + name + "\" should be a number, four numbers or a colour");
    }
  }
}

void Graphic::PopulateMesh(Mesh& mesh) {
  mesh.Clear();
  if (!GetNode()) return;
  Rect r = GetNode()->Rect().GetRect();
  mesh.AddRect(r.Min(), r.Max(), {0, 0}, {1, 1}, VertexColor());
}

void Graphic::DrawMesh(Mesh& mesh, DrawContext& ctx, BlendMode blend) {
  // Modifiers run in component order, each working on the mesh the one before it left. The graphic
  // must be on a node here.
  for (const auto& c : GetNode()->Components()) {
    if (!c->Enabled() || c->IsDestroyed()) continue;
    if (auto* modifier = dynamic_cast<MeshModifier*>(c.get())) modifier->ModifyMesh(mesh);
  }
  if (_material && _material->Draw(*this, mesh, ctx)) return;
  // The graphic's colour is already in the vertices, so the tint is white and adds just the canvas
  // groups' alpha.
  ctx.list.AddMesh(mesh, ctx.toScreen, MainTexture(), {1, 1, 1, ctx.alpha}, blend, ctx.clip);
}

void Graphic::Draw(DrawContext& ctx) {
  // Rebuilt for each draw; modifiers change the mesh in place and would otherwise pile up on the
  // last result.
  PopulateMesh(_mesh);
  DrawMesh(_mesh, ctx);
}

bool Graphic::IsRaycastLocationValid(Vec2 local) const {
  return GetNode() && GetNode()->Rect().GetRect().Contains(local);
}

Color32 Graphic::VertexColor() const {
  // Channels multiply, alpha too: a colour alpha of 0.5 under a tint alpha of 0.5 gives 0.25.
  return Color32::From(
      {_color.r * _stateTint.r, _color.g * _stateTint.g, _color.b * _stateTint.b, _color.a * _stateTint.a});
}

Canvas* Graphic::GetCanvas() const {
  for (Node* n = GetNode(); n; n = n->Parent())
    for (auto* c : n->GetComponents<Canvas>())
      if (c->Enabled()) return c;
  return nullptr;
}

}  // namespace Engine
