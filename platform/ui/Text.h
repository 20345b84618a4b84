#pragma once
// Text: a string drawn in its rect with one of nine alignments, wrapped or overflowing, with
// line spacing and rich-text colour tags. Rasterised at the screen's pixel size and cached.
#include <memory>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/TextRaster.h"
#include "platform/ui/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace Engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public FieldComponent<Text, Graphic>, public ILayoutElement {
 public:
  Text() { _raycastTarget = false; }
  std::string TypeName() const override { return "Text"; }
  static auto FieldList() {
    constexpr auto anchors = Names("UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
    return std::tuple{Field("text", &Text::_text),
                      Field("font", &Text::_font),
                      Field("fontSize", &Text::_fontSize, &Text::SetFontSize),
                      Field("fontStyle", &Text::_style, Names("Normal", "Bold", "Italic", "BoldAndItalic")),
                      Field("lineSpacing", &Text::_lineSpacing),
                      Field("richText", &Text::_richText),
                      Field("alignment", &Text::_alignment, anchors),
                      Field("horizontalOverflow", &Text::_horizontalOverflow, Names("Wrap", "Overflow")),
                      Field("verticalOverflow", &Text::_verticalOverflow, Names("Truncate", "Overflow")),
                      Field("bestFit", &Text::_bestFit),
                      Field("bestFitMin", &Text::_bestFitMin),
                      Field("bestFitMax", &Text::_bestFitMax)};
  }

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  // The font in use: the one set, else Font::Default().
  std::shared_ptr<Font> GetFont() const { return _font ? _font : Font::Default(); }
  void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }
  int FontSize() const { return _fontSize; }
  void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
  FontStyle Style() const { return _style; }
  void SetStyle(FontStyle s) { _style = s; }
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float s) { _lineSpacing = s; }
  bool RichText() const { return _richText; }
  void SetRichText(bool v) { _richText = v; }
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { _horizontalOverflow = m; }
  VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode m) { _verticalOverflow = m; }
  // Shrinks the font (down to the minimum size) until the text fits its rect.
  bool BestFit() const { return _bestFit; }
  void SetBestFit(bool v, int minSize = 10, int maxSize = 40);

  // Size of the laid-out text in canvas units: unwrapped width; height when wrapped at the rect
  // width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  // The lines as they are laid out in the current rect (canvas units).
  TextLayout Layout() const;
  // The font size used for drawing (smaller than FontSize() under best fit).
  int EffectiveFontSize() const;

  void Draw(DrawContext& ctx) override;

 private:
  TextSettings Settings(float pixelScale, int fontSize) const;
  std::string _text;
  std::shared_ptr<Font> _font;
  int _fontSize = 14;
  FontStyle _style = FontStyle::Normal;
  float _lineSpacing = 1;
  bool _richText = true;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
  bool _bestFit = false;
  int _bestFitMin = 10, _bestFitMax = 40;
  // Measurements, kept while their inputs stay the same.
  mutable std::string _measureKey;
  mutable float _preferredWidth = 0, _preferredHeight = 0;
  mutable std::string _fitKey;
  mutable int _fitSize = 0;
};

// Draws a graphic's outline: copies of its mesh shifted by the distance, in the outline colour.
// On a text it outlines the glyphs.
class Outline : public FieldComponent<Outline>, public MeshModifier {
 public:
  std::string TypeName() const override { return "Outline"; }
  static auto FieldList() {
    return std::tuple{Field("color", &Outline::_color), Field("distance", &Outline::_distance)};
  }
  Color GetColor() const { return _color; }
  void SetColor(Color c) { _color = c; }
  Vec2 Distance() const { return _distance; }
  void SetDistance(Vec2 d) { _distance = d; }
  void ModifyMesh(Mesh& mesh) override;

 private:
  Color _color{0, 0, 0, 0.5f};
  Vec2 _distance{1, -1};
};

}  // namespace Engine
