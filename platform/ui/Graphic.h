#pragma once
// Graphics: components that draw into their canvas and take pointer hits. A graphic builds a
// mesh in its rect's local space; mesh modifiers on the same node (an outline, ...) change it; a
// material may draw it in its own way.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Alpha.h"
#include "platform/core/FieldList.h"
#include "platform/core/Node.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Camera.h"

namespace Engine {

class Canvas;
class Graphic;

// What a graphic needs to draw itself this frame.
struct DrawContext {
  DrawList& list;
  Affine2D toScreen;  // local rect space -> target pixels (y down)
  float alpha = 1;    // canvas groups above it
  ClipRect clip;      // rect masks above it
  CameraView view;
};

// Changes a graphic's mesh before it is drawn.
class MeshModifier {
 public:
  virtual ~MeshModifier() = default;
  virtual void ModifyMesh(Mesh& mesh) = 0;
};

class Texture;

// Named shader properties, and a hook that draws a graphic in place of the standard path. Scene
// meshes use the same class: a shader name, textures, keywords and a render queue as well.
class Material {
 public:
  explicit Material(std::string name) : _name(std::move(name)) {}
  virtual ~Material() = default;
  virtual std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
  // A copy of `material` of its own; null for null.
  static std::shared_ptr<Material> CopyOf(const std::shared_ptr<Material>& material) {
    return material ? material->Clone() : nullptr;
  }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Shader() const { return _shader; }
  void SetShader(std::string shader) {
    _shader = std::move(shader);
    ++_version;
  }

  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    _textures[name] = std::move(texture);
    ++_version;
  }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void EnableKeyword(const std::string& keyword) {
    _keywords[keyword] = true;
    ++_version;
  }
  void DisableKeyword(const std::string& keyword) {
    _keywords[keyword] = false;
    ++_version;
  }
  bool IsKeywordEnabled(const std::string& keyword) const;
  // The drawing order among scene materials: 2000 opaque, 3000 and above transparent.
  int RenderQueue() const { return _renderQueue; }
  void SetRenderQueue(int queue) {
    _renderQueue = queue;
    ++_version;
  }
  // Blended with the source alpha ("_ALPHABLEND_ON", in the transparent queue).
  bool IsTransparent() const { return IsKeywordEnabled("_ALPHABLEND_ON") && _renderQueue >= 3000; }

  void SetVector(const std::string& name, Vec4 v) {
    _vectors[name] = v;
    ++_version;
  }
  Vec4 GetVector(const std::string& name) const;
  void SetFloat(const std::string& name, float v) {
    _floats[name] = v;
    ++_version;
  }
  float GetFloat(const std::string& name) const;
  void SetColor(const std::string& name, Color c) {
    _colors[name] = c;
    ++_version;
  }
  Color GetColor(const std::string& name) const;
  // A vector, float, colour or texture of that name.
  bool HasProperty(const std::string& name) const;
  // Bumped by every property change.
  unsigned Version() const { return _version; }

  // Draws the graphic itself; false to let the standard path draw the mesh.
  virtual bool Draw(Graphic&, const Mesh&, DrawContext&) { return false; }

  using Factory = std::function<std::shared_ptr<Material>()>;
  static void Register(const std::string& name, Factory factory);
  // A registered material by name; a plain one (with a log line) for an unknown name.
  static std::shared_ptr<Material> Create(const std::string& name);

 private:
  std::string _name;
  std::map<std::string, Vec4> _vectors;
  std::map<std::string, float> _floats;
  std::map<std::string, Color> _colors;
  std::map<std::string, std::shared_ptr<Texture>> _textures;
  std::map<std::string, bool> _keywords;
  std::string _shader;
  int _renderQueue = 2000;
  unsigned _version = 0;
};

class Graphic : public FieldComponent<Graphic>, public IAlphaTarget {
 public:
  static auto FieldList() {
    return std::tuple{Field("color", &Graphic::_color), Field("raycastTarget", &Graphic::_raycastTarget),
                      Kept(&Graphic::_material, &Material::CopyOf)};
  }
  // The list, and "material": a registered material by name, with "materialProperties".
  void Load(const nlohmann::json& data, TemplateContext& context) override;

  Color GetColor() const { return _color; }
  void SetColor(Color c) { _color = c; }
  float GetAlpha() const override { return _color.a; }
  void SetAlpha(float a) override { _color.a = a; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }
  // Set by selectables for their state colours; multiplies the colour when drawn.
  Color StateTint() const { return _stateTint; }
  void SetStateTint(Color c) { _stateTint = c; }
  // Each graphic owns its material (copies get their own).
  Material* GetMaterial() const { return _material.get(); }
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

  // The mesh in local rect space.
  virtual void PopulateMesh(Mesh& mesh);
  // Null draws plain colour.
  virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
  virtual void Draw(DrawContext& ctx);
  // Whether a hit at `local` (rect space) counts; the rect by default.
  virtual bool IsRaycastLocationValid(Vec2 local) const;

  // Colour times state tint, as vertex colour.
  Color32 VertexColor() const;
  // The nearest enabled canvas at or above the node.
  Canvas* GetCanvas() const;

 protected:
  Graphic() = default;
  // Draws the mesh through modifiers and material.
  void DrawMesh(Mesh& mesh, DrawContext& ctx, BlendMode blend = BlendMode::Normal);

  Color _color = Color::White();
  bool _raycastTarget = true;
  Color _stateTint = Color::White();
  std::shared_ptr<Material> _material;
  Mesh _mesh;
};

}  // namespace Engine
