#pragma once
// Fonts: TrueType bytes or a font file opened at any pixel size on demand, with a fallback chain for glyphs the
// font lacks (Latin first, then CJK). SDL2_ttf shapes the glyphs.
#include <map>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null with a log line when the bytes are not a font. `size` is the default pixel size;
  // `index` picks a face of a collection (.ttc).
  static std::shared_ptr<Font> FromTtfBytes(std::string bytes, int size, std::string name = {}, int index = 0);
  // Opens the file itself at each size (no copy of its bytes is kept).
  static std::shared_ptr<Font> FromFile(const std::string& path, int size, int index = 0);

  // The font texts use when they name none: the one set, else DejaVu Sans with WenQuanYi Micro
  // Hei as fallback from the system font folders (null when neither is there).
  static std::shared_ptr<Font> Default();
  static void SetDefault(std::shared_ptr<Font> font);

  const std::string& Name() const { return _name; }
  int DefaultSize() const { return _defaultSize; }
  unsigned Id() const { return _id; }

  // The face at a pixel size (null when it cannot be opened).
  TTF_Font* At(int pixelSize);
  void SetFallback(std::shared_ptr<Font> fallback) { _fallback = std::move(fallback); }
  const std::shared_ptr<Font>& Fallback() const { return _fallback; }
  bool HasGlyph(char32_t codepoint);
  // The first font of the chain that has the glyph; this one when none has.
  Font* ForCodepoint(char32_t codepoint);

 private:
  Font() = default;
  static std::shared_ptr<Font> Make(std::shared_ptr<const std::string> bytes, int size, std::string name, int index);
  std::shared_ptr<const std::string> _bytes;  // null for a font read from its file (`_name`)
  std::string _name;
  int _defaultSize = 32;
  int _index = 0;
  unsigned _id = 0;
  std::map<int, TTF_Font*> _faces;
  std::shared_ptr<Font> _fallback;
};

}  // namespace Engine
