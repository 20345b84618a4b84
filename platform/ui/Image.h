#pragma once
// Image: draws a sprite (or plain colour) simple, nine-sliced or filled (horizontally,
// vertically or radially by a fill amount). EmptyImage takes pointer hits and draws nothing.
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public FieldComponent<Image, Graphic>, public ILayoutElement {
 public:
  std::string TypeName() const override { return "Image"; }
  static auto FieldList() {
    return std::tuple{
        Field("sprite", &Image::_sprite),
        Field("imageType", &Image::_type, Names("Simple", "Sliced", "Tiled", "Filled")),
        Field("fillMethod", &Image::_fillMethod, Names("Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")),
        Field("fillOrigin", &Image::_fillOrigin),
        Field("fillAmount", &Image::_fillAmount, &Image::SetFillAmount),
        Field("fillClockwise", &Image::_fillClockwise),
        Field("fillCenter", &Image::_fillCenter),
        Field("preserveAspect", &Image::_preserveAspect),
        Field("pixelsPerUnitMultiplier", &Image::_ppuMultiplier, &Image::SetPixelsPerUnitMultiplier)};
  }

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
  ImageType Type() const { return _type; }
  void SetType(ImageType type) { _type = type; }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial 90: the corner, 0 bottom-left
  // going clockwise. Radial 180: the edge, 0 bottom, 1 left, 2 top, 3 right. Radial 360: where
  // the fill starts, 0 bottom, 1 right, 2 top, 3 left.
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool cw) { _fillClockwise = cw; }
  bool FillCenter() const { return _fillCenter; }
  void SetFillCenter(bool v) { _fillCenter = v; }
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool v) { _preserveAspect = v; }
  float PixelsPerUnitMultiplier() const { return _ppuMultiplier; }
  void SetPixelsPerUnitMultiplier(float m) { _ppuMultiplier = m > 0.01f ? m : 0.01f; }
  // Sprite pixels per canvas unit (sprite pixels per unit x multiplier / 100).
  float PixelsPerUnit() const;
  // Sizes the rect to the sprite's pixel size (over PixelsPerUnit()).
  void SetNativeSize();

  void PopulateMesh(Mesh& mesh) override;
  std::shared_ptr<Texture> MainTexture() const override { return _sprite ? _sprite->GetTexture() : nullptr; }

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 protected:
  void SimpleMesh(Mesh& mesh, Rect r) const;
  void SlicedMesh(Mesh& mesh, Rect r) const;
  void FilledMesh(Mesh& mesh, Rect r) const;
  Rect DrawingRect() const;

  std::shared_ptr<Sprite> _sprite;
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  float _fillAmount = 1;
  bool _fillClockwise = true;
  bool _fillCenter = true;
  bool _preserveAspect = false;
  float _ppuMultiplier = 1;
};

// Drops the sprites of every Image under `root` (a view that closes and is drawn no more), so
// that pictures only it showed go now rather than with its nodes at the end of the frame.
void ReleaseSprites(Node& root);

class EmptyImage : public FieldComponent<EmptyImage, Image> {
 public:
  std::string TypeName() const override { return "EmptyImage"; }
  static auto FieldList() { return std::tuple{}; }
  void PopulateMesh(Mesh& mesh) override { mesh.Clear(); }
  void Draw(DrawContext&) override {}
};

}  // namespace Engine
