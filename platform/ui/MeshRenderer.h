#pragma once
// A scene mesh as far as code sees it: the mesh's vertices in its node's local space and the
// materials it is drawn with. The scene meshes are not drawn; what code reads and writes of them
// (world bounds, material properties) works as for any renderer.
//
// Template: {"type": "MeshRenderer", "vertices": [[x, y, z], ...],
//            "materials": [{"name": "color 1", "shader": "Standard", "floats": {"_Mode": 0},
//                           "colors": {"_Color": [1, 1, 1, 1]}}]}
#include <memory>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Graphic.h"

namespace Engine {

class MeshRenderer : public FieldComponent<MeshRenderer> {
 public:
  std::string TypeName() const override { return "MeshRenderer"; }
  // A copy shares the materials it was given and makes its own copies on first use.
  static auto FieldList() {
    return std::tuple{Field("vertices", &MeshRenderer::vertices), Kept(&MeshRenderer::_materials)};
  }
  // The list, and "materials", as above.
  void Load(const nlohmann::json& data, TemplateContext& context) override;

  std::vector<Vec3> vertices;

  // The world box around the vertices; a zero box at the node's position for no vertices.
  Bounds GetBounds() const;

  // The materials as given (shared with other renderers).
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
  // This renderer's own materials: on first use each shared one is copied and named
  // "<name> (Instance)"; later uses give the same copies.
  const std::vector<std::shared_ptr<Material>>& Materials();
  std::shared_ptr<Material> GetMaterial();
  // Gives the renderer these materials as its own.
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  void SetMaterial(std::shared_ptr<Material> material) { SetMaterials({std::move(material)}); }

 private:
  std::vector<std::shared_ptr<Material>> _materials;
  bool _ownMaterials = false;
};

}  // namespace Engine
