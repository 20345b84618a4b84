/*
 * Reads UI values out of template JSON. The readers return true when they have set the output; a
 * missing or unusable value gives false, so the caller's default can stay. Assets are loaded by
 * path through RenderAssets, and failed loads go to the template context as errors. SpritePaths
 * stands apart: it walks raw JSON and loads nothing.
 */
#include "platform/ui/Fields.h"

#include <algorithm>

#include "platform/render/RenderAssets.h"
#include "platform/ui/Layout.h"

namespace Engine::Fields {
bool PaddingField(const nlohmann::json& data, const char* key, Padding& out, TemplateContext& ctx) {
  // The vector's order is left, right, top, bottom: [4, 8, 2, 6] gives left 4 and bottom 6. This
  // differs from a sprite border, which goes left, bottom, right, top.
  Vec4 v{out.left, out.right, out.top, out.bottom};
  if (!Vector4(data, key, v, ctx)) return false;
  out = {v.x, v.y, v.z, v.w};
  return true;
}

bool FontField(const nlohmann::json& data, const char* key, std::shared_ptr<Font>& out, TemplateContext& ctx) {
  std::string path;
  if (!String(data, key, path, ctx) || path.empty()) return false;
  auto font = RenderAssets::LoadFont(path);
  if (!font) {
    ctx.Error("no font at \"" + path + "\"; using the default font");
    return false;
  }
  out = std::move(font);
  return true;
}

std::vector<std::string> SpritePaths(const nlohmann::json& templateData) {
  std::vector<std::string> paths;
  auto add = [&](const nlohmann::json& sprite) {
    const nlohmann::json* path = sprite.is_object() && sprite.contains("path") ? &sprite["path"] : &sprite;
    if (path->is_string() && std::find(paths.begin(), paths.end(), path->get<std::string>()) == paths.end())
      paths.push_back(path->get<std::string>());
  };
  // A lambda can't name itself, so it is handed itself as `self` to recurse.
  auto walk = [&](const nlohmann::json& node, auto& self) -> void {
    if (node.is_object()) {
      for (const auto& [key, value] : node.items()) {
        if (key == "sprite") add(value);
        // Goes into the sprite's own value as well, so fields nested there are still found.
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
  const auto* v = Entry(data, key);
  if (!v) return false;
  std::string path;
  if (v->is_string())
    path = v->get<std::string>();
  else if (v->is_object() && v->contains("path") && (*v)["path"].is_string())
    path = (*v)["path"].get<std::string>();
  else
    return Wrong(ctx, key, "a sprite path"), false;
  auto base = RenderAssets::LoadSprite(path);
  if (!base) {
    ctx.Error("no sprite at \"" + path + "\"");
    return false;
  }
  // A bare path shares the loaded sprite. The object form goes on to make a new sprite over the
  // same texture, so the shared one keeps its rect and border.
  if (!v->is_object()) {
    out = base;
    return true;
  }
  // Fields the template omits, or gives in another shape, keep the loaded sprite's values.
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
