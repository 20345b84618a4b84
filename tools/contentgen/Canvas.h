#pragma once
// A software canvas: premultiplied float RGBA pixels, anti-aliased shape fills with any paint
// (solid, gradients), image compositing, area-averaging resize, and PNG files through SDL2_image.
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tools/contentgen/Color.h"
#include "tools/contentgen/Geometry.h"
#include "tools/contentgen/Shape.h"

namespace ContentGen {

// A colour for every point, in drawing units.
using Paint = std::function<Color(Vec)>;
using GradientStops = std::vector<std::pair<float, Color>>;

Paint Solid(Color color);
Paint Linear(Vec from, Vec to, GradientStops stops);
Paint Linear(Vec from, Color a, Vec to, Color b);
Paint Radial(Vec center, float radius, GradientStops stops);
Color Sample(const GradientStops& stops, float t);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Color fill = Clear);

  int Width() const { return _width; }
  int Height() const { return _height; }

  // Drawing units to pixels; pixel centres sit at half-integers.
  const Xform& Transform() const { return _transform; }
  void SetTransform(const Xform& xform) { _transform = xform; }
  // One pixel measured in drawing units.
  float PixelSize() const { return 1.f / _transform.Scale(); }

  // Source-over fill of a shape. `softness` widens the edge ramp to that many pixels.
  void Fill(const Shape& shape, const Paint& paint, float softness = 0);
  void Fill(const Shape& shape, Color color, float softness = 0);
  // Removes what lies under the shape (destination-out).
  void Erase(const Shape& shape, float softness = 0);
  // Source-over of a paint over the whole canvas.
  void Cover(const Paint& paint);
  // Source-over of another canvas with its top-left corner at pixel (x, y).
  void Draw(const Canvas& image, int x, int y, float opacity = 1);
  // Mixes every colour towards its product with `tint`.
  void Grade(Color tint, float amount);
  // Gives every pixel the paint's colour, keeping (and multiplying in) its coverage.
  void Recolor(const Paint& paint);

  Canvas Resized(int width, int height) const;
  Canvas Cropped(int x, int y, int width, int height) const;
  // Straight-alpha colour of one pixel.
  Color Pixel(int x, int y) const;
  bool Opaque() const;

  // Writes RGB when every pixel is opaque, RGBA otherwise. False (with a message on stderr) on failure.
  bool SavePng(const std::filesystem::path& path) const;
  static std::optional<Canvas> LoadPng(const std::filesystem::path& path);
  // From straight-alpha RGBA bytes.
  static Canvas FromRgba(const unsigned char* bytes, int width, int height, int pitch);

 private:
  float* At(int x, int y) { return &_pixels[(static_cast<size_t>(y) * _width + x) * 4]; }
  const float* At(int x, int y) const { return &_pixels[(static_cast<size_t>(y) * _width + x) * 4]; }
  // Calls `coverage(pixel centre in drawing units, distance in pixels)` over the shape's pixels.
  template <typename F>
  void ForShape(const Shape& shape, float softness, F&& visit);

  int _width = 0, _height = 0;
  std::vector<float> _pixels;
  Xform _transform;
};

// Draws with an extra transform for the life of the scope.
class TransformScope {
 public:
  TransformScope(Canvas& canvas, const Xform& xform) : _canvas(canvas), _saved(canvas.Transform()) {
    canvas.SetTransform(_saved * xform);
  }
  ~TransformScope() { _canvas.SetTransform(_saved); }
  TransformScope(const TransformScope&) = delete;
  TransformScope& operator=(const TransformScope&) = delete;

 private:
  Canvas& _canvas;
  Xform _saved;
};

}  // namespace ContentGen
