#pragma once
// Text layout and rasterising. Layout breaks a string into lines (rich-text colour tags, word
// wrapping, CJK breaks, the font fallback chain) and puts each line in visual order with FriBidi;
// rasterising draws the lines into a texture with SDL2_ttf. Rasterised texts are cached by
// string, font, size, colour and layout settings, so unchanged texts cost a lookup per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace Engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Horizontal part of an anchor: 0 left, 1 centre, 2 right; vertical: 0 upper, 1 middle, 2 lower.
inline int AnchorColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int AnchorRow(TextAnchor a) { return static_cast<int>(a) / 3; }

struct TextSettings {
  std::shared_ptr<Font> font;  // null: Font::Default()
  int pixelSize = 32;
  Color32 color;  // the colour outside colour tags
  FontStyle style = FontStyle::Normal;
  float lineSpacing = 1;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float wrapWidth = 0;  // pixels; 0 or less: no wrapping
  float maxHeight = 0;  // pixels; lines past it are dropped (the first always stays); 0: none
};

struct TextRun {
  std::string utf8;
  Font* font = nullptr;
  Color32 color;
  int style = 0;
  bool rtl = false;
  float x = 0;  // from the line's left edge
  float width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;  // in visual order, left to right
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // lines x line height
  float lineHeight = 0;
  int ascent = 0;
};

// Lays out without rasterising.
TextLayout LayoutText(const std::string& text, const TextSettings& settings);
// The text without its rich-text tags.
std::string StripRichText(const std::string& text);

struct RasterizedText {
  std::shared_ptr<Texture> texture;  // null for an empty text
  float width = 0, height = 0;       // pixels
};

class TextCache {
 public:
  // The rasterised text, from the cache when it is there.
  static RasterizedText Get(const std::string& text, const TextSettings& settings);
  // Drops entries unused for a while, and the oldest of those not drawn in the last frame beyond
  // kIdleBytes of pixels; call once per frame.
  static void EndFrame();
  static void Clear();
  static constexpr std::size_t kIdleBytes = 4 << 20;
  // Counters for tests and benchmarks.
  static std::uint64_t RasterCount();
  static double RasterSeconds();
  static std::size_t Size();
  static std::size_t Bytes();  // the pixels of every cached text
};

}  // namespace Engine
