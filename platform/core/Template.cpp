/*
 * Turns template JSON into a detached node tree in two passes. BuildNode creates nodes from the
 * root down, makes each component through the registry and lets it load its own fields; references
 * to other objects are only queued in the TemplateContext. ResolveAll then looks the queued paths
 * up in the finished tree, so a field may name an object that comes later in the file. The
 * context's current node ties errors and bindings to the place they came from.
 */
#include "platform/core/Template.h"

#include <map>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

// A function-local static is built on first use, so registration from another file's static
// initializers works in whatever order they run. std::less<> allows lookup by string_view without
// making a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}

Node* ResolvePath(Node& root, std::string_view path) {
  if (path.empty() || path == ".") return &root;
  // A path may start with the root's own name.
  if (path == root.Name()) return &root;
  // The path is tried as written first, so a child that shares the root's name wins. For a root
  // "Panel" without such a child, "Panel/btn_close" is looked up again as "btn_close".
  if (Node* n = root.Find(path)) return n;
  std::string prefix = root.Name() + "/";
  if (path.substr(0, prefix.size()) == prefix) return root.Find(path.substr(prefix.size()));
  return nullptr;
}

void ReadRect(const nlohmann::json& rect, RectTransform& r, const TemplateContext& ctx) {
  if (!rect.is_object()) {
    ctx.Error("\"rect\" is not an object");
    return;
  }
  // Sharing these between fields is fine because the readers leave them untouched on failure and a
  // setter runs only after a successful read. A malformed field is skipped without a log.
  Vec2 v2;
  Vec3 v3;
  if (rect.contains("anchorMin") && TemplateFields::ReadVec2(rect["anchorMin"], v2)) r.SetAnchorMin(v2);
  if (rect.contains("anchorMax") && TemplateFields::ReadVec2(rect["anchorMax"], v2)) r.SetAnchorMax(v2);
  if (rect.contains("pivot") && TemplateFields::ReadVec2(rect["pivot"], v2)) r.SetPivot(v2);
  if (rect.contains("pos") && TemplateFields::ReadVec3(rect["pos"], v3)) r.SetAnchoredPosition3D(v3);
  if (rect.contains("size") && TemplateFields::ReadVec2(rect["size"], v2)) r.SetSizeDelta(v2);
  if (rect.contains("scale") && TemplateFields::ReadVec3(rect["scale"], v3)) r.SetLocalScale(v3);
  if (rect.contains("rotation") && TemplateFields::ReadVec3(rect["rotation"], v3)) r.SetLocalEulerAngles(v3);
}

NodePtr BuildNode(const nlohmann::json& data, TemplateContext& ctx, Node* parent) {
  std::string name = data.is_object() && data.contains("name") && data["name"].is_string()
                         ? data["name"].get<std::string>()
                         : std::string("Node");
  NodePtr node = Node::CreateDetached(name);
  if (parent) node->SetParent(parent, false);
  // Set after the parent link, so that an error logged from here on shows the node's full path.
  ctx.SetCurrent(node.get());
  if (!data.is_object()) {
    ctx.Error("a node is not an object");
    return node;
  }
  if (data.contains("active") && data["active"].is_boolean()) node->SetActive(data["active"].get<bool>());
  if (data.contains("layer") && data["layer"].is_number_integer()) node->SetLayer(data["layer"].get<int>());
  if (data.contains("rect")) ReadRect(data["rect"], node->Rect(), ctx);
  if (data.contains("components")) {
    const auto& components = data["components"];
    if (!components.is_array()) ctx.Error("\"components\" is not an array");
    for (const auto& entry : components.is_array() ? components : nlohmann::json::array()) {
      std::string type = entry.is_object() && entry.contains("type") && entry["type"].is_string()
                             ? entry["type"].get<std::string>()
                             : std::string();
      auto component = ComponentRegistry::Create(type);
      if (!component) {
        ctx.Error("unknown component type \"" + type + "\"");
        continue;
      }
      // A component whose Load throws is still added below with the fields read so far. Bindings
      // it queued before the throw hold references into it, so it has to stay alive until
      // ResolveAll.
      try {
        component->Load(entry, ctx);
      } catch (const std::exception& e) {
        ctx.Error("component \"" + type + "\" has a bad field: " + e.what());
      }
      node->AddComponentPtr(component);
    }
  }
  if (data.contains("children")) {
    const auto& children = data["children"];
    if (!children.is_array()) ctx.Error("\"children\" is not an array");
    for (const auto& child : children.is_array() ? children : nlohmann::json::array()) {
      BuildNode(child, ctx, node.get());
      ctx.SetCurrent(node.get());
    }
  }
  return node;
}

}  // namespace

// An override has to call this for "enabled" to be read.
void Component::Load(const nlohmann::json& data, TemplateContext&) {
  if (data.contains("enabled") && data["enabled"].is_boolean()) _enabled = data["enabled"].get<bool>();
}

void TemplateContext::BindNode(const nlohmann::json& path, Ref<Node>& target) {
  if (!path.is_string()) return;
  // The target is captured by reference, so the field must stay at the same address until
  // ResolveAll has run.
  _bindings.push_back({path.get<std::string>(), _current, [&target](Node* n) {
                         target = Ref<Node>(n);
                         return true;
                       }});
}

void TemplateContext::Error(std::string_view message) const {
  LogError("template " + _assetPath + (_current ? " at " + _current->Path() : std::string()) + ": " +
           std::string(message));
}

void TemplateContext::ResolveAll(Node& root) {
  for (auto& b : _bindings) {
    Node* target = ResolvePath(root, b.path);
    // Puts the context back on the node that holds the field, so the errors below name it and not
    // the last node built.
    _current = b.from;
    if (!target) {
      Error("no object at \"" + b.path + "\"");
      continue;
    }
    if (!b.apply(target)) Error("the object at \"" + b.path + "\" lacks the component");
  }
  _bindings.clear();
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
  // Registering a name again replaces its factory.
  Factories()[typeName] = std::move(factory);
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) { return Factories().find(typeName) != Factories().end(); }

NodePtr TemplateLoader::Load(const nlohmann::json& data, std::string_view assetPath) {
  TemplateContext ctx{std::string(assetPath)};
  NodePtr root = BuildNode(data, ctx, nullptr);
  ctx.ResolveAll(*root);
  return root;
}

NodePtr TemplateLoader::LoadText(std::string_view text, std::string_view assetPath) {
  auto data = Engine::ParseJson(text);
  if (data.is_discarded()) {
    LogError("template " + std::string(assetPath) + " is not valid JSON");
    return nullptr;
  }
  return Load(data, assetPath);
}

namespace TemplateFields {

bool ReadVec2(const nlohmann::json& v, Vec2& out) {
  if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// Two numbers are enough: [10, 20] gives (10, 20, 0). A third element that is not a number also
// counts as 0.
bool ReadVec3(const nlohmann::json& v, Vec3& out) {
  if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 && v[2].is_number() ? v[2].get<float>() : 0.0f};
  return true;
}

bool ReadColor(const nlohmann::json& v, Color& out) {
  if (v.is_array() && v.size() >= 3) {
    for (const auto& c : v)
      if (!c.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
    return true;
  }
  if (!v.is_string()) return false;
  std::string s = v.get<std::string>();
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // "#ff8000" has 7 characters, so i runs over 0 to 2 and alpha keeps its 1; with 9 characters i
  // reaches 3 and sets it. The pair "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned value = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = s[1 + i * 2 + k];
      int digit = (ch >= '0' && ch <= '9')   ? ch - '0'
                  : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                             : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace TemplateFields
}  // namespace Engine
