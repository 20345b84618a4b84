#include "platform/ui/Fields.h"

#include <algorithm>

#include "platform/render/RenderAssets.h"
#include "platform/ui/Layout.h"

namespace Engine::Fields {
namespace {
const nlohmann::json* Get(const nlohmann::json& data, const char* key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  return it == data.end() || it->is_null() ? nullptr : &*it;
}
void Bad(TemplateContext& ctx, const char* key, const char* want) {
  ctx.Error(std::string("field \"") + key + "\" should be " + want);
}
}  // namespace

bool Float(const nlohmann::json& data, const char* key, float& out, TemplateContext& ctx) {
  const auto* v = Get(data, key);
  if (!v) return false;
  if (!v->is_number()) return Bad(ctx, key, "a number"), false;
  out = v->get<float>();
  return true;
}

bool Int(const nlohmann::json& data, const char* key, int& out, TemplateContext& ctx) {
  const auto* v = Get(data, key);
  if (!v) return false;
  if (!v->is_number()) return Bad(ctx, key, "a number"), false;
  out = v->is_number_integer() ? v->get<int>() : static_cast<int>(v->get<double>());
  return true;
}

bool Bool(const nlohmann::json& data, const char* key, bool& out, TemplateContext& ctx) {
  const auto* v = Get(data, key);
  if (!v) return false;
  if (!v->is_boolean()) return Bad(ctx, key, "true or false"), false;
  out = v->get<bool>();
  return true;
}

bool String(const nlohmann::json& data, const char* key, std::string& out, TemplateContext& ctx) {
  const auto* v = Get(data, key);
  if (!v) return false;
  if (!v->is_string()) return Bad(ctx, key, "a string"), false;
  out = v->get<std::string>();
  return true;
}

bool Vector2(const nlohmann::json& data, const char* key, Vec2& out, TemplateContext& ctx) {
  const auto* v = Get(data, key);
  if (!v) return false;
  if (!TemplateFields::ReadVec2(*v, out)) return Bad(ctx, key, "[x, y]"), false;
  return true;
}

bool ColorField(const nlohmann::json& data, const char* key, Color& out, TemplateContext& ctx) {
  const auto* v = Get(data, key);
  if (!v) return false;
  if (!TemplateFields::ReadColor(*v, out)) return Bad(ctx, key, "a colour"), false;
  return true;
}

bool Vector4(const nlohmann::json& data, const char* key, Vec4& out, TemplateContext& ctx) {
  const auto* v = Get(data, key);
  if (!v) return false;
  if (v->is_array() && v->size() == 4) {
    for (const auto& e : *v)
      if (!e.is_number()) return Bad(ctx, key, "four numbers"), false;
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
    return true;
  }
  if (v->is_object()) {
    auto num = [&](const char* k) { return v->contains(k) && (*v)[k].is_number() ? (*v)[k].get<float>() : 0.0f; };
    out = {num("left"), num("right"), num("top"), num("bottom")};
    return true;
  }
  return Bad(ctx, key, "four numbers"), false;
}

bool PaddingField(const nlohmann::json& data, const char* key, Padding& out, TemplateContext& ctx) {
  Vec4 v{out.left, out.right, out.top, out.bottom};
  if (!Vector4(data, key, v, ctx)) return false;
  out = {v.x, v.y, v.z, v.w};
  return true;
}

bool EnumIndex(const nlohmann::json& data, const char* key, int& out, std::span<const std::string_view> names,
               TemplateContext& ctx) {
  const auto* v = Get(data, key);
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

std::vector<std::string> SpritePaths(const nlohmann::json& templateData) {
  std::vector<std::string> paths;
  auto add = [&](const nlohmann::json& sprite) {
    const nlohmann::json* path = sprite.is_object() && sprite.contains("path") ? &sprite["path"] : &sprite;
    if (path->is_string() && std::find(paths.begin(), paths.end(), path->get<std::string>()) == paths.end())
      paths.push_back(path->get<std::string>());
  };
  auto walk = [&](const nlohmann::json& node, auto& self) -> void {
    if (node.is_object()) {
      for (const auto& [key, value] : node.items()) {
        if (key == "sprite") add(value);
        self(value, self);
      }
    } else if (node.is_array()) {
      for (const auto& value : node) self(value, self);
    }
  };
  walk(templateData, walk);
  return paths;
}

bool SpriteField(const nlohmann::json& data, const char* key, std::shared_ptr<Sprite>& out, TemplateContext& ctx) {
  const auto* v = Get(data, key);
  if (!v) return false;
  std::string path;
  if (v->is_string())
    path = v->get<std::string>();
  else if (v->is_object() && v->contains("path") && (*v)["path"].is_string())
    path = (*v)["path"].get<std::string>();
  else
    return Bad(ctx, key, "a sprite path"), false;
  auto base = RenderAssets::LoadSprite(path);
  if (!base) {
    ctx.Error("no sprite at \"" + path + "\"");
    return false;
  }
  if (!v->is_object()) {
    out = base;
    return true;
  }
  Rect rect = base->GetRect();
  Vec2 pivot = base->Pivot();
  Vec4 border = base->Border();
  float ppu = base->PixelsPerUnit();
  if (auto r = v->find("rect"); r != v->end() && r->is_array() && r->size() == 4)
    rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
  if (auto p = v->find("pivot"); p != v->end()) TemplateFields::ReadVec2(*p, pivot);
  if (auto b = v->find("border"); b != v->end() && b->is_array() && b->size() == 4)
    border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
  if (auto p = v->find("pixelsPerUnit"); p != v->end() && p->is_number()) ppu = p->get<float>();
  out = Sprite::Create(base->GetTexture(), rect, pivot, ppu, border);
  return out != nullptr;
}

}  // namespace Engine::Fields
