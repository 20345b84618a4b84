/*
 * Reads single typed values out of template JSON. Each reader gets its value through Entry,
 * returns false without a log when there is none, and on a wrong kind logs through the context and
 * returns false. True thus means a value was read, which FieldList.h relies on before it calls a
 * field's setter.
 */
#include "platform/core/Fields.h"

namespace Engine::Fields {

const nlohmann::json* Entry(const nlohmann::json& data, const char* key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  // An explicit null counts as a missing key, so readers keep the old value and log nothing. The
  // pointer leads into data and lasts no longer than it.
  return it == data.end() || it->is_null() ? nullptr : &*it;
}

void Wrong(TemplateContext& ctx, const char* key, const char* want) {
  ctx.Error(std::string("field \"") + key + "\" should be " + want);
}

bool Float(const nlohmann::json& data, const char* key, float& out, TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (!v->is_number()) return Wrong(ctx, key, "a number"), false;
  out = v->get<float>();
  return true;
}

bool Int(const nlohmann::json& data, const char* key, int& out, TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (!v->is_number()) return Wrong(ctx, key, "a number"), false;
  // A fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  out = v->is_number_integer() ? v->get<int>() : static_cast<int>(v->get<double>());
  return true;
}

bool Bool(const nlohmann::json& data, const char* key, bool& out, TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (!v->is_boolean()) return Wrong(ctx, key, "true or false"), false;
  out = v->get<bool>();
  return true;
}

bool String(const nlohmann::json& data, const char* key, std::string& out, TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (!v->is_string()) return Wrong(ctx, key, "a string"), false;
  out = v->get<std::string>();
  return true;
}

bool Vector2(const nlohmann::json& data, const char* key, Vec2& out, TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (!TemplateFields::ReadVec2(*v, out)) return Wrong(ctx, key, "[x, y]"), false;
  return true;
}

bool Vector3(const nlohmann::json& data, const char* key, Vec3& out, TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (!TemplateFields::ReadVec3(*v, out)) return Wrong(ctx, key, "[x, y, z]"), false;
  return true;
}

bool ColorField(const nlohmann::json& data, const char* key, Color& out, TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (!TemplateFields::ReadColor(*v, out)) return Wrong(ctx, key, "a colour"), false;
  return true;
}

bool Vector4(const nlohmann::json& data, const char* key, Vec4& out, TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (v->is_array() && v->size() == 4) {
    // All four entries are checked before out is written, so a bad one leaves it as it was.
    for (const auto& e : *v)
      if (!e.is_number()) return Wrong(ctx, key, "four numbers"), false;
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
    return true;
  }
  if (v->is_object()) {
    // Sides that are absent or not numbers become 0 rather than keeping their old value: {"left":
    // 8} gives 8, 0, 0, 0. The contains test must come first, as [] on a const object needs the
    // key to exist.
    auto num = [&](const char* k) { return v->contains(k) && (*v)[k].is_number() ? (*v)[k].get<float>() : 0.0f; };
    out = {num("left"), num("right"), num("top"), num("bottom")};
    return true;
  }
  return Wrong(ctx, key, "four numbers"), false;
}

// Callers cast the index to their enum, so names must follow its values from 0 without gaps. With
// names A and B, 1 and "B" both give 1, while 2 is logged as an error.
bool EnumIndex(const nlohmann::json& data, const char* key, int& out, std::span<const std::string_view> names,
               TemplateContext& ctx) {
  const auto* v = Entry(data, key);
  if (!v) return false;
  if (v->is_number_integer()) {
    int n = v->get<int>();
    if (n >= 0 && n < static_cast<int>(names.size())) {
      out = n;
      return true;
    }
  } else if (v->is_string()) {
    std::string s = v->get<std::string>();
    int i = 0;
    for (auto name : names) {
      if (name == s) {
        out = i;
        return true;
      }
      ++i;
    }
  }
  std::string list;
  for (auto name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  ctx.Error(std::string("field \"") + key + "\" should be one of " + list);
  return false;
}

}  // namespace Engine::Fields
