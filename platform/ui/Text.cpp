/*
 * Lays out and draws strings, with font size and measurements in canvas units and rasterising in
 * screen pixels. Settings gathers the inputs for both: measuring uses a scale of 1, Draw the scale
 * of the screen transform. Best fit and preferred size are cached under string keys, so repeated
 * queries in a frame skip the layout. Outline has two routes: Draw builds a text's outline from a
 * silhouette, while ModifyMesh duplicates the geometry of a mesh.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Fields.h"

namespace Engine {
void Text::SetBestFit(bool v, int minSize, int maxSize) {
  _bestFit = v;
  // Keeps 1 <= min <= max, so the size search has at least one candidate: (20, 5) becomes 20..20.
  _bestFitMin = std::max(1, minSize);
  _bestFitMax = std::max(_bestFitMin, maxSize);
}

TextSettings Text::Settings(float pixelScale, int fontSize) const {
  TextSettings s;
  s.font = GetFont();
  s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  Color32 c = Color32::From(_color);
  // Alpha is left opaque because Draw applies it through the tint; setting it here too would apply
  // it twice. It also keeps the settings unchanged while a text fades.
  s.color = {c.r, c.g, c.b, 255};
  s.style = _style;
  s.lineSpacing = _lineSpacing;
  s.richText = _richText;
  s.alignment = _alignment;
  if (GetNode()) {
    Rect r = GetNode()->Rect().GetRect();
    if (_horizontalOverflow == HorizontalWrapMode::Wrap) s.wrapWidth = std::max(1.0f, r.width * pixelScale);
    if (_verticalOverflow == VerticalWrapMode::Truncate) s.maxHeight = std::max(1.0f, r.height * pixelScale);
  }
  return s;
}

int Text::EffectiveFontSize() const {
  if (!_bestFit || !GetNode()) return _fontSize;
  Rect r = GetNode()->Rect().GetRect();
  std::string key = _text + '\x1f' + std::to_string(r.width) + "x" + std::to_string(r.height) + "|" +
                    std::to_string(_bestFitMin) + "-" + std::to_string(_bestFitMax) + "|" +
                    std::to_string(GetFont() ? GetFont()->Id() : 0) + "|" + std::to_string(_lineSpacing);
  if (key == _fitKey) return _fitSize;
  // The largest size whose wrapped text fits the rect.
  int lo = _bestFitMin, hi = _bestFitMax, best = _bestFitMin;
  // Binary search, relying on smaller sizes fitting whenever a larger one does. With 10..40 it
  // tries 25, then 33 if that fits or 17 if not. If no size fits, the minimum is returned.
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    TextSettings s = Settings(1, mid);
    // Without this the height limit from Settings could cut the text and make a size that is too
    // large appear to fit.
    s.maxHeight = 0;
    if (_horizontalOverflow == HorizontalWrapMode::Overflow) s.wrapWidth = 0;
    TextLayout layout = LayoutText(_text, s);
    bool fits = layout.height <= r.height + 0.5f && (s.wrapWidth > 0 || layout.width <= r.width + 0.5f);
    // A wrapped word wider than the rect does not fit either.
    for (const auto& line : layout.lines) fits = fits && line.width <= r.width + 0.5f;
    if (fits) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  _fitKey = key;
  _fitSize = best;
  return best;
}

TextLayout Text::Layout() const {
  TextSettings s = Settings(1, EffectiveFontSize());
  return LayoutText(_text, s);
}

float Text::PreferredWidth() const {
  // Called for its side effect of updating _preferredWidth.
  PreferredHeight();  // refreshes both
  return _preferredWidth;
}

float Text::PreferredHeight() const {
  float width = GetNode() ? GetNode()->Rect().GetRect().width : 0;
  std::string key = _text + '\x1f' + std::to_string(_fontSize) + "|" + std::to_string(width) + "|" +
                    std::to_string(GetFont() ? GetFont()->Id() : 0) + "|" + std::to_string(_lineSpacing) + "|" +
                    std::to_string(static_cast<int>(_style)) + (_richText ? "r" : "p") +
                    std::to_string(static_cast<int>(_horizontalOverflow));
  if (key != _measureKey) {
    // Uses the set font size, not the best-fit one. Two layouts are needed: one unwrapped for the
    // width, one wrapped at the rect width for the height.
    TextSettings s = Settings(1, _fontSize);
    s.maxHeight = 0;
    s.wrapWidth = 0;
    _preferredWidth = LayoutText(_text, s).width;
    if (_horizontalOverflow == HorizontalWrapMode::Wrap && width > 0) s.wrapWidth = width;
    _preferredHeight = LayoutText(_text, s).height;
    _measureKey = key;
  }
  return _preferredHeight;
}

void Text::Draw(DrawContext& ctx) {
  if (_text.empty() || !GetNode()) return;
  // The lower limit keeps the divisions by scale below finite.
  float scale = std::max(ctx.toScreen.ScaleY(), 1e-4f);
  TextSettings settings = Settings(scale, EffectiveFontSize());
  RasterizedText raster = TextCache::Get(_text, settings);
  if (!raster.texture) return;
  Rect r = GetNode()->Rect().GetRect();
  // Converts pixels back to canvas units: a raster 210 pixels wide at scale 1.5 covers 140 units.
  float w = raster.width / scale, h = raster.height / scale;
  int column = AnchorColumn(_alignment), row = AnchorRow(_alignment);
  float x = column == 0 ? r.XMin() : column == 1 ? r.Center().x - w / 2 : r.XMax() - w;
  float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + h / 2 : r.YMin() + h;
  Vec2 min{x, top - h}, max{x + w, top};
  // Unrotated text lands on whole pixels, so it is copied without resampling.
  if (std::fabs(ctx.toScreen.b) < 1e-6f && std::fabs(ctx.toScreen.c) < 1e-6f) {
    Vec2 corner = ctx.toScreen.Apply({min.x, max.y});
    Vec2 snapped{std::round(corner.x), std::round(corner.y)};
    // The shift is found in screen pixels but applied in local units, hence the division: moving
    // 10.3 to 10 at scale 1.5 is a shift of -0.2.
    Vec2 shift{(snapped.x - corner.x) / ctx.toScreen.a, (snapped.y - corner.y) / ctx.toScreen.d};
    min += shift;
    max += shift;
  }
  // The raster already holds the text's RGB, so the tint adds only the state colour and the text's
  // alpha.
  Color32 tint = Color32::From({_stateTint.r, _stateTint.g, _stateTint.b, _color.a * _stateTint.a});
  if (auto* outline = GetNode()->GetComponent<Outline>(); outline && outline->Enabled()) {
    TextSettings plain = settings;
    // White glyphs without colour tags take on exactly the outline colour when multiplied by it.
    // This mesh is added first, so the text lies over it.
    plain.color = {255, 255, 255, 255};
    plain.richText = false;
    RasterizedText silhouette = TextCache::Get(_richText ? StripRichText(_text) : _text, plain);
    if (silhouette.texture) {
      Color oc = outline->GetColor();
      Color32 c = Color32::From({oc.r, oc.g, oc.b, oc.a * _color.a});
      Vec2 d = outline->Distance();
      Mesh shadow;
      for (Vec2 offset : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
        shadow.AddRect(min + offset, max + offset, {0, 0}, {1, 1}, c);
      ctx.list.AddMesh(shadow, ctx.toScreen, silhouette.texture, {1, 1, 1, ctx.alpha}, BlendMode::Normal, ctx.clip);
    }
  }
  _mesh.Clear();
  _mesh.AddRect(min, max, {0, 0}, {1, 1}, tint);
  // A material that returns true has done the drawing itself, so the default mesh is skipped.
  if (_material && _material->Draw(*this, _mesh, ctx)) return;
  ctx.list.AddMesh(_mesh, ctx.toScreen, raster.texture, {1, 1, 1, ctx.alpha}, BlendMode::Normal, ctx.clip);
}

void Outline::ModifyMesh(Mesh& mesh) {
  if (mesh.Empty()) return;
  Mesh original = mesh;
  mesh.Clear();
  Color32 c = Color32::From(_color);
  for (Vec2 offset : {Vec2{_distance.x, _distance.y}, Vec2{_distance.x, -_distance.y}, Vec2{-_distance.x, _distance.y},
                      Vec2{-_distance.x, -_distance.y}}) {
    // Each copy's indices must be shifted by the vertices already present: for a quad the bases
    // are 0, 4, 8 and 12, and 16 for the original.
    int base = static_cast<int>(mesh.vertices.size());
    for (UiVertex v : original.vertices) {
      v.position += offset;
      // Keeps the vertex's own transparency: alphas of 128 and 128 give 64.
      v.color = {c.r, c.g, c.b, static_cast<std::uint8_t>(c.a * v.color.a / 255)};
      mesh.vertices.push_back(v);
    }
    for (int i : original.indices) mesh.indices.push_back(base + i);
  }
  // The original goes last so that it is drawn over its four copies.
  int base = static_cast<int>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), original.vertices.begin(), original.vertices.end());
  for (int i : original.indices) mesh.indices.push_back(base + i);
}

}  // namespace Engine
