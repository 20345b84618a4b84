#pragma once
// Height-based materials of a landscape model, prepared once at start.
//
// Land: every direct child's mesh renderer gets its own material copies; a copy named
// "color 1 (Instance)" learns the renderer's height (world bounds, top minus bottom) as "_gaodu"
// and "_jin_du" 1. A child without a mesh renderer is passed over.
//
// Land2: one new material of the shader "Custom/MobileDiffuse_HeightBased" with "_MainTex" =
// mainTex goes to every mesh renderer under targetLand but one on targetLand itself; it learns
// the combined world bounds' bottom and top as "_YMin" and "_YMax" (renderers on the object that
// carries Land2 left out), and, every frame, heightThreshold as "_HeightThreshold" when it changed.
//
// Templates name them "Land" and "Land2"; Land2 reads "targetLand" (a child path from the template
// root), "mainTex" (a sprite field; its texture) and "heightThreshold".
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Engine {
class Material;
class MeshRenderer;
class Texture;
}  // namespace Engine

namespace Marigold {

class Land : public Engine::ClonableComponent<Land> {
 public:
  static constexpr const char* kHeightMaterial = "color 1 (Instance)";

  std::string TypeName() const override { return "Land"; }
  void Start() override;
};

class Land2 : public Engine::FieldComponent<Land2> {
 public:
  static constexpr const char* kShader = "Custom/MobileDiffuse_HeightBased";

  std::string TypeName() const override { return "Land2"; }
  // A copy keeps the template's fields; what Start makes is made again.
  static auto FieldList() {
    return std::tuple{Engine::Field("targetLand", &Land2::targetLand), Engine::Kept(&Land2::mainTex),
                      Engine::Field("heightThreshold", &Land2::heightThreshold)};
  }
  // The list, and "mainTex": the texture of a sprite.
  void Load(const nlohmann::json& data, Engine::TemplateContext& context) override;

  Engine::Ref<Engine::Node> targetLand;
  std::shared_ptr<Engine::Texture> mainTex;
  int heightThreshold = 0;

  void SetTargetLand(Engine::Node* land) { targetLand = Engine::Ref<Engine::Node>(land); }
  // The one material made at start (null before).
  const std::shared_ptr<Engine::Material>& GetMaterial() const { return _material; }

  void Start() override;
  void Update() override;

 private:
  std::vector<Engine::Ref<Engine::MeshRenderer>> _renderers;
  std::shared_ptr<Engine::Material> _material;
  int _currentThreshold = 0;
};

}  // namespace Marigold
