/*
 * Turns asset paths into sprites and fonts, and bytes into textures, sprites and fonts. A load by
 * path goes to the installed loader if there is one, else to a per-path cache in front of the
 * disk. The decoders registered at the end work from bytes and bypass that cache; for pictures
 * they first ask PictureDecoding for a texture prepared ahead.
 */
#include "platform/render/RenderAssets.h"

#include <map>

#include "platform/core/Log.h"

namespace Engine::RenderAssets {
namespace {

struct Loaders {
  SpriteLoader sprite;
  FontLoader font;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::map<std::string, std::shared_ptr<Font>> fonts;
};

Loaders& State() {
  static Loaders loaders;
  return loaders;
}

}  // namespace

// An empty loader brings back the cached disk path, since LoadSprite tests the function before
// calling it.
void SetSpriteLoader(SpriteLoader loader) { State().sprite = std::move(loader); }
void SetFontLoader(FontLoader loader) { State().font = std::move(loader); }

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
  if (path.empty()) return nullptr;
  auto& s = State();
  // An installed loader's result is returned as it is, even null, and is not cached here.
  if (s.sprite) return s.sprite(path);
  auto it = s.sprites.find(path);
  if (it != s.sprites.end()) return it->second;
  auto sprite = Sprite::Create(Texture::FromFile(path));
  // Only successes are kept, so a path that failed is tried again on the next call.
  if (sprite) s.sprites[path] = sprite;
  return sprite;
}

std::shared_ptr<Font> LoadFont(const std::string& path) {
  if (path.empty()) return nullptr;
  auto& s = State();
  if (s.font) return s.font(path);
  auto it = s.fonts.find(path);
  if (it != s.fonts.end()) return it->second;
  auto font = Font::FromFile(path, 32);
  if (font) s.fonts[path] = font;
  return font;
}

// Sprites and fonts still held elsewhere live on through their shared pointers; installed loaders
// stay.
void ClearCache() {
  State().sprites.clear();
  State().fonts.clear();
}

}  // namespace Engine::RenderAssets

#include "platform/assets/Decoders.h"
#include "platform/render/PictureDecoding.h"

namespace Engine {

void RegisterRenderDecoders() {
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    // A picture decoded ahead of its load (off the main thread) is taken as it is.
    AssetDecoders::Register<Texture>(ext, [](const std::string& bytes, std::string_view path) {
      // Take removes what it returns, so of a Texture and a Sprite load of one path only the first
      // gets the prepared picture; the second decodes the bytes. A differing byte count also leads
      // to decoding.
      auto prepared = PictureDecoding::Take(path, bytes);
      return prepared ? prepared : Texture::FromPngBytes(bytes, std::string(path));
    });
    AssetDecoders::Register<Sprite>(ext, [](const std::string& bytes, std::string_view path) {
      auto prepared = PictureDecoding::Take(path, bytes);
      auto sprite = Sprite::Create(prepared ? prepared : Texture::FromPngBytes(bytes, std::string(path)));
      if (sprite) sprite->name = std::string(path);
      return sprite;
    });
  }
  for (const char* ext : {".ttf", ".ttc", ".otf"})
    AssetDecoders::Register<Font>(ext, [](const std::string& bytes, std::string_view path) {
      return Font::FromTtfBytes(bytes, 32, std::string(path));
    });
}

}  // namespace Engine
