#pragma once
// Small readers for template fields: each leaves `out` alone when the key is missing and logs
// through the context when the value has the wrong kind.
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Template.h"

namespace Engine {
class Sprite;
struct Padding;
}  // namespace Engine

namespace Engine::Fields {

bool Float(const nlohmann::json& data, const char* key, float& out, TemplateContext& ctx);
bool Int(const nlohmann::json& data, const char* key, int& out, TemplateContext& ctx);
bool Bool(const nlohmann::json& data, const char* key, bool& out, TemplateContext& ctx);
bool String(const nlohmann::json& data, const char* key, std::string& out, TemplateContext& ctx);
bool Vector2(const nlohmann::json& data, const char* key, Vec2& out, TemplateContext& ctx);
bool ColorField(const nlohmann::json& data, const char* key, Color& out, TemplateContext& ctx);
// [left, right, top, bottom] or {"left": .., ...}.
bool Vector4(const nlohmann::json& data, const char* key, Vec4& out, TemplateContext& ctx);
// A padding given as Vector4 takes it.
bool PaddingField(const nlohmann::json& data, const char* key, Padding& out, TemplateContext& ctx);
// An enum given by name (one of `names`, in value order) or by number.
bool EnumIndex(const nlohmann::json& data, const char* key, int& out, std::span<const std::string_view> names,
               TemplateContext& ctx);
inline bool EnumIndex(const nlohmann::json& data, const char* key, int& out,
                      std::initializer_list<std::string_view> names, TemplateContext& ctx) {
  return EnumIndex(data, key, out, std::span<const std::string_view>(names.begin(), names.size()), ctx);
}
template <class E>
bool Enum(const nlohmann::json& data, const char* key, E& out, std::initializer_list<std::string_view> names,
          TemplateContext& ctx) {
  int v = static_cast<int>(out);
  if (!EnumIndex(data, key, v, names, ctx)) return false;
  out = static_cast<E>(v);
  return true;
}
// "path" or {"path": .., "rect": [x, y, w, h], "pivot": [x, y], "border": [l, b, r, t],
// "pixelsPerUnit": n}; null for a missing field or an asset that cannot be loaded.
bool SpriteField(const nlohmann::json& data, const char* key, std::shared_ptr<Sprite>& out, TemplateContext& ctx);
// Every sprite path a template names (its "sprite" fields, in either form), each once.
std::vector<std::string> SpritePaths(const nlohmann::json& templateData);

}  // namespace Engine::Fields
