#pragma once
// Readers for template fields of UI values (paddings, sprites, fonts), beside the plain ones of
// platform/core/Fields.h; the ReadField overloads below let a field list read them.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace Engine {
class Font;
class Sprite;
struct Padding;
}  // namespace Engine

namespace Engine::Fields {

// A padding given as Vector4 takes it.
bool PaddingField(const nlohmann::json& data, const char* key, Padding& out, TemplateContext& ctx);
// "path" or {"path": .., "rect": [x, y, w, h], "pivot": [x, y], "border": [l, b, r, t],
// "pixelsPerUnit": n}; null for a missing field or an asset that cannot be loaded.
bool SpriteField(const nlohmann::json& data, const char* key, std::shared_ptr<Sprite>& out, TemplateContext& ctx);
// A font's path; an empty one leaves `out` alone, one that cannot be loaded is logged.
bool FontField(const nlohmann::json& data, const char* key, std::shared_ptr<Font>& out, TemplateContext& ctx);
// Every sprite path a template names (its "sprite" fields, in either form), each once.
std::vector<std::string> SpritePaths(const nlohmann::json& templateData);

}  // namespace Engine::Fields

namespace Engine {

inline bool ReadField(const nlohmann::json& data, const char* key, Padding& out, TemplateContext& ctx) {
  return Fields::PaddingField(data, key, out, ctx);
}
inline bool ReadField(const nlohmann::json& data, const char* key, std::shared_ptr<Sprite>& out, TemplateContext& ctx) {
  return Fields::SpriteField(data, key, out, ctx);
}
inline bool ReadField(const nlohmann::json& data, const char* key, std::shared_ptr<Font>& out, TemplateContext& ctx) {
  return Fields::FontField(data, key, out, ctx);
}

}  // namespace Engine
