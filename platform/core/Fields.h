#pragma once
// Small readers for template fields of plain values: each leaves `out` alone when the key is
// missing and logs through the context when the value has the wrong kind.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Template.h"

namespace Engine::Fields {

bool Float(const nlohmann::json& data, const char* key, float& out, TemplateContext& ctx);
bool Int(const nlohmann::json& data, const char* key, int& out, TemplateContext& ctx);
bool Bool(const nlohmann::json& data, const char* key, bool& out, TemplateContext& ctx);
bool String(const nlohmann::json& data, const char* key, std::string& out, TemplateContext& ctx);
bool Vector2(const nlohmann::json& data, const char* key, Vec2& out, TemplateContext& ctx);
// [x, y, z] or {"x": .., "y": .., "z": ..}.
bool Vector3(const nlohmann::json& data, const char* key, Vec3& out, TemplateContext& ctx);
bool ColorField(const nlohmann::json& data, const char* key, Color& out, TemplateContext& ctx);
// [left, right, top, bottom] or {"left": .., ...}.
bool Vector4(const nlohmann::json& data, const char* key, Vec4& out, TemplateContext& ctx);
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

// The entry under `key`, or null when there is none or it is null.
const nlohmann::json* Entry(const nlohmann::json& data, const char* key);
// Logs that the field under `key` should be `want`.
void Wrong(TemplateContext& ctx, const char* key, const char* want);

}  // namespace Engine::Fields
