#pragma once
// How templates turn asset paths into sprites and fonts. The asset-package system installs its
// loaders; until then paths are read from disk (cached by path).
#include <functional>
#include <memory>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"

namespace Engine::RenderAssets {

using SpriteLoader = std::function<std::shared_ptr<Sprite>(const std::string& path)>;
using FontLoader = std::function<std::shared_ptr<Font>(const std::string& path)>;

void SetSpriteLoader(SpriteLoader loader);
void SetFontLoader(FontLoader loader);
// Null with a log line when the asset cannot be had.
std::shared_ptr<Sprite> LoadSprite(const std::string& path);
std::shared_ptr<Font> LoadFont(const std::string& path);
// Forgets what the default loaders cached.
void ClearCache();

}  // namespace Engine::RenderAssets

namespace Engine {
// Registers the picture (".png", ".jpg": Texture and Sprite) and font (".ttf", ".ttc", ".otf":
// Font) decoders with the asset-package system.
void RegisterRenderDecoders();
}  // namespace Engine
