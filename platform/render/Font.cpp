/*
 * Opens TrueType faces through SDL_ttf, one for each pixel size asked for, and keeps them until
 * the font is destroyed. Both factories go through Make, which opens the default size at once, so
 * that unreadable data fails there and not at the first draw. Fonts link to a fallback, and
 * ForCodepoint walks that chain to find a font with the glyph.
 */
#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"

namespace Engine {
namespace {

bool EnsureTtf() {
  // The initialiser runs once, so a failed start is logged once and not tried again.
  static bool ok = [] {
    if (TTF_Init() == 0) return true;
    LogError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

std::shared_ptr<Font>& DefaultFont() {
  static std::shared_ptr<Font> font;
  return font;
}

}  // namespace

Font::~Font() {
  // Faces opened from memory read from _bytes, which is not copied, so they are closed here before
  // the members are destroyed.
  for (auto& [size, face] : _faces)
    if (face) TTF_CloseFont(face);
}

std::shared_ptr<Font> Font::FromTtfBytes(std::string bytes, int size, std::string name, int index) {
  return Make(std::make_shared<const std::string>(std::move(bytes)), size,
              name.empty() ? std::string("(font bytes)") : std::move(name), index);
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, int size, int index) {
  // Opened only to tell a missing file from an unreadable font in the log; At opens the file again
  // for each size.
  SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
  if (!probe) {
    LogError("cannot open the font file " + path);
    return nullptr;
  }
  SDL_RWclose(probe);
  return Make(nullptr, size, path, index);
}

std::shared_ptr<Font> Font::Make(std::shared_ptr<const std::string> bytes, int size, std::string name, int index) {
  static unsigned nextId = 1;
  if (!EnsureTtf()) return nullptr;
  std::shared_ptr<Font> font(new Font());
  font->_bytes = std::move(bytes);
  font->_name = std::move(name);
  font->_defaultSize = size > 0 ? size : 32;
  font->_index = index;
  font->_id = nextId++;
  if (!font->At(font->_defaultSize)) {
    LogError("cannot read the font " + font->_name + ": " + TTF_GetError());
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::Default() {
  auto& font = DefaultFont();
  // The system folders are searched once, even if nothing is found there.
  static bool triedSystem = false;
  if (!font && !triedSystem) {
    triedSystem = true;
    auto latin = FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
    auto cjk = FromFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 32);
    if (latin) latin->SetFallback(cjk);
    font = latin ? latin : cjk;
  }
  return font;
}

void Font::SetDefault(std::shared_ptr<Font> font) { DefaultFont() = std::move(font); }

TTF_Font* Font::At(int pixelSize) {
  // Sizes are clamped before the lookup, so 0 shares the face of size 1 and 5000 that of 1024.
  if (pixelSize < 1) pixelSize = 1;
  if (pixelSize > 1024) pixelSize = 1024;
  auto it = _faces.find(pixelSize);
  if (it != _faces.end()) return it->second;
  SDL_RWops* rw = _bytes ? SDL_RWFromConstMem(_bytes->data(), static_cast<int>(_bytes->size()))
                         : SDL_RWFromFile(_name.c_str(), "rb");
  // The 1 hands the stream to SDL_ttf, which closes it with the face or when opening fails.
  TTF_Font* face = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, _index) : nullptr;
  if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
  // A null is stored too, so a size that failed is not opened again.
  _faces[pixelSize] = face;
  return face;
}

bool Font::HasGlyph(char32_t codepoint) {
  TTF_Font* face = At(_defaultSize);
  return face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(codepoint)) != 0;
}

Font* Font::ForCodepoint(char32_t codepoint) {
  if (codepoint < 0x80) return this;  // every font of the chain starts with ASCII
  for (Font* f = this; f; f = f->_fallback.get())
    if (f->HasGlyph(codepoint)) return f;
  return this;
}

}  // namespace Engine
