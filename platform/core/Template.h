#pragma once
// Templates (".prefab" files): JSON descriptions of node trees.
//   { "name": "Panel", "active": true, "layer": 5,
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5], "pos": [0,0,0],
//               "size": [0,0], "scale": [1,1,1], "rotation": [0,0,0] },
//     "components": [ { "type": "Image", "color": "#ffffffff", "target": "root/btn_close" } ],
//     "children": [ ... ] }
// A field that references another object of the same template gives its path from the
// template's root. Errors are logged with the template and node path; the rest still loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Node.h"

namespace Engine {

class TemplateContext {
 public:
  TemplateContext(std::string assetPath) : _assetPath(std::move(assetPath)) {}

  // Resolves `path` (a child path from the template root) into `target` once the tree is built.
  void BindNode(const nlohmann::json& path, Ref<Node>& target);
  template <class T>
  void BindComponent(const nlohmann::json& path, Ref<T>& target) {
    if (!path.is_string()) return;
    Node* from = _current;
    _bindings.push_back({path.get<std::string>(), from, [&target](Node* n) {
                           if (auto* c = n->GetComponent<T>())
                             target = Ref<T>(c);
                           else
                             return false;
                           return true;
                         }});
  }
  void Error(std::string_view message) const;
  const std::string& AssetPath() const { return _assetPath; }
  Node* CurrentNode() const { return _current; }

  // Used by the loader.
  void SetCurrent(Node* node) { _current = node; }
  void ResolveAll(Node& root);

 private:
  struct Binding {
    std::string path;
    Node* from;
    std::function<bool(Node*)> apply;
  };
  std::string _assetPath;
  Node* _current = nullptr;
  std::vector<Binding> _bindings;
};

// Component types that templates can name.
class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;
  static void Register(const std::string& typeName, Factory factory);
  template <class T>
  static void Register(const std::string& typeName) {
    Register(typeName, [] { return std::make_shared<T>(); });
  }
  static std::shared_ptr<Component> Create(std::string_view typeName);
  static bool Has(std::string_view typeName);
};

class TemplateLoader {
 public:
  // A detached tree (no hooks run); Instantiate it to use it.
  static NodePtr Load(const nlohmann::json& data, std::string_view assetPath);
  // Null with an error log when the text is not JSON.
  static NodePtr LoadText(std::string_view text, std::string_view assetPath);
};

// Helpers for component Load functions.
namespace TemplateFields {
bool ReadVec2(const nlohmann::json& v, Vec2& out);
bool ReadVec3(const nlohmann::json& v, Vec3& out);
// "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
bool ReadColor(const nlohmann::json& v, Color& out);
}  // namespace TemplateFields

}  // namespace Engine
