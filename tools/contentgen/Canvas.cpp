/*
 * Draws antialiased shapes, gradients and other canvases into a float RGBA buffer, and converts
 * that buffer to and from PNG. Colours passed in have straight alpha, but pixels are stored
 * premultiplied, so blending and resampling work on all four channels alike. Shape drawing goes
 * from the shape's bounds through the current transform to a pixel range, then maps each pixel
 * centre back to local space to get coverage and paint. Cover and Recolor use the same inverse
 * mapping, while Draw, Cropped and Resized work in plain pixels. Alpha is divided out again when a
 * pixel is read, which is also how saving gets its bytes.
 */
#include "tools/contentgen/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/assets/BandedPng.h"

namespace ContentGen {

Paint Solid(Color color) {
  return [color](Vec) { return color; };
}

// Stops must be non-empty and in ascending order; t outside their range takes the nearest end
// colour. Two stops at one position make a hard edge: with A at 0, B and C at 0.5 and D at 1, t =
// 0.5 gives B, while t = 0.6 lies between C and D with k = 0.2.
Color Sample(const GradientStops& stops, float t) {
  if (t <= stops.front().first) return stops.front().second;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      float span = stops[i].first - stops[i - 1].first;
      float k = span > 0 ? (t - stops[i - 1].first) / span : 1.f;
      return Mix(stops[i - 1].second, stops[i].second, k);
    }
  }
  return stops.back().second;
}

// Projects the point on the axis, so t is 0 at from, 1 at to, and constant across the axis. From
// (0,0) to (10,0), the point (5,7) gives 50 / 100 = 0.5. The lambda captures by value, so the
// paint can outlive this call's arguments.
Paint Linear(Vec from, Vec to, GradientStops stops) {
  Vec axis = to - from;
  float len2 = Dot(axis, axis);
  return [=](Vec p) { return Sample(stops, Dot(p - from, axis) / len2); };
}

Paint Linear(Vec from, Color a, Vec to, Color b) { return Linear(from, to, {{0.f, a}, {1.f, b}}); }

// Beyond the radius t exceeds 1, so the last stop's colour carries on outwards.
Paint Radial(Vec center, float radius, GradientStops stops) {
  return [=](Vec p) { return Sample(stops, Length(p - center) / radius); };
}

Canvas::Canvas(int width, int height, Color fill) : _width(width), _height(height) {
  // Widening before the multiplication keeps the element count from overflowing int.
  _pixels.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = fill.r * fill.a;
    _pixels[i + 1] = fill.g * fill.a;
    _pixels[i + 2] = fill.b * fill.a;
    _pixels[i + 3] = fill.a;
  }
}

template <typename F>
void Canvas::ForShape(const Shape& shape, float softness, F&& visit) {
  if (shape.bounds.Empty()) return;
  // A soft edge reaches softness / 2 pixels past the outline, and the extra 1.5 leaves room for
  // antialiasing. Softness 8 grows the box by 5.5. Without the margin the edge would be cut off
  // straight.
  Box box = _transform.Apply(shape.bounds).Grown(softness / 2 + 1.5f);
  int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
  int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
  int x1 = std::min(_width - 1, static_cast<int>(std::ceil(box.x1)));
  int y1 = std::min(_height - 1, static_cast<int>(std::ceil(box.y1)));
  Xform inverse = _transform.Inverse();
  float scale = _transform.Scale();
  float ramp = std::max(1.f, softness);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Vec local = inverse.Apply(Vec{x + 0.5f, y + 0.5f});
      // The distance is negative inside the shape and measured in local units; scaling turns it
      // into pixels so that edges stay equally sharp at any zoom.
      float d = shape.distance(local) * scale;
      // A hard edge is a ramp one pixel wide: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives
      // 0. For wider ramps the limits are passed in reverse, as coverage must fall while d grows.
      float coverage = ramp <= 1.f ? Clamp01(0.5f - d) : Smoothstep(ramp / 2, -ramp / 2, d);
      if (coverage > 0) visit(At(x, y), local, coverage);
    }
  }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
  // Source-over blending: half-opaque white on opaque black gives colour 0.5 and alpha 1.
  ForShape(shape, softness, [&](float* px, Vec local, float coverage) {
    Color c = paint(local);
    float a = c.a * coverage;
    float keep = 1 - a;
    px[0] = c.r * a + px[0] * keep;
    px[1] = c.g * a + px[1] * keep;
    px[2] = c.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
  });
}

void Canvas::Fill(const Shape& shape, Color color, float softness) { Fill(shape, Solid(color), softness); }

void Canvas::Erase(const Shape& shape, float softness) {
  // Scaling colour together with alpha keeps the pixel premultiplied, so what remains fades
  // without changing hue.
  ForShape(shape, softness, [](float* px, Vec, float coverage) {
    for (int i = 0; i < 4; ++i) px[i] *= 1 - coverage;
  });
}

void Canvas::Cover(const Paint& paint) {
  Xform inverse = _transform.Inverse();
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      Color c = paint(inverse.Apply(Vec{x + 0.5f, y + 0.5f}));
      float* px = At(x, y);
      float keep = 1 - c.a;
      px[0] = c.r * c.a + px[0] * keep;
      px[1] = c.g * c.a + px[1] * keep;
      px[2] = c.b * c.a + px[2] * keep;
      px[3] = c.a + px[3] * keep;
    }
  }
}

// The position is in pixels and may be negative, as the loops are clipped to both canvases. With x
// = -3, source column 3 lands in column 0. Source pixels are already premultiplied, so opacity
// scales their colour as well as their alpha.
void Canvas::Draw(const Canvas& image, int x, int y, float opacity) {
  int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
  int sx1 = std::min(image._width, _width - x), sy1 = std::min(image._height, _height - y);
  for (int sy = sy0; sy < sy1; ++sy) {
    for (int sx = sx0; sx < sx1; ++sx) {
      const float* src = image.At(sx, sy);
      float* dst = At(x + sx, y + sy);
      float keep = 1 - src[3] * opacity;
      for (int i = 0; i < 4; ++i) dst[i] = src[i] * opacity + dst[i] * keep;
    }
  }
}

// The factor for each colour channel moves from 1 towards the tint as amount grows. Alpha stays as
// it is, and the tint's own alpha is ignored.
void Canvas::Grade(Color tint, float amount) {
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] *= Mixf(1, tint.r, amount);
    _pixels[i + 1] *= Mixf(1, tint.g, amount);
    _pixels[i + 2] *= Mixf(1, tint.b, amount);
  }
}

// Existing alpha acts as a mask: the old colour is dropped, and the paint's alpha multiplies the
// mask.
void Canvas::Recolor(const Paint& paint) {
  Xform inverse = _transform.Inverse();
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      float* px = At(x, y);
      if (px[3] <= 0) continue;
      Color c = paint(inverse.Apply(Vec{x + 0.5f, y + 0.5f}));
      float a = px[3] * c.a;
      px[0] = c.r * a;
      px[1] = c.g * a;
      px[2] = c.b * a;
      px[3] = a;
    }
  }
}

namespace {

// Area-averaging resample of one axis. `count` lines of `from` samples become lines of `to`
// samples; `stride` steps along the line, `lineStride` between lines (both in floats).
void ResampleAxis(const std::vector<float>& src, std::vector<float>& dst, int from, int to, int count, size_t srcStride,
                  size_t srcLine, size_t dstStride, size_t dstLine) {
  // Each output sample covers ratio input samples. Going from 5 to 2 the ratio is 2.5, so the
  // first output weighs inputs 0, 1 and 2 by 1, 1 and 0.5 and divides by 2.5. When enlarging from
  // 2 to 4, each output falls within one input and simply repeats it.
  double ratio = static_cast<double>(from) / to;
  for (int line = 0; line < count; ++line) {
    for (int i = 0; i < to; ++i) {
      double start = i * ratio, end = (i + 1) * ratio;
      double acc[4] = {0, 0, 0, 0}, total = 0;
      for (int s = static_cast<int>(start); s < from && s < end; ++s) {
        double w = std::min<double>(end, s + 1) - std::max<double>(start, s);
        if (w <= 0) continue;
        const float* p = &src[line * srcLine + s * srcStride];
        for (int k = 0; k < 4; ++k) acc[k] += p[k] * w;
        total += w;
      }
      float* q = &dst[line * dstLine + i * dstStride];
      for (int k = 0; k < 4; ++k) q[k] = static_cast<float>(acc[k] / total);
    }
  }
}

}  // namespace

// Resizes the width first, then the height. The second pass swaps the strides, so that a line is a
// column: samples are a row apart and lines one pixel apart.
Canvas Canvas::Resized(int width, int height) const {
  Canvas wide(width, _height);
  ResampleAxis(_pixels, wide._pixels, _width, width, _height, 4, static_cast<size_t>(_width) * 4, 4,
               static_cast<size_t>(width) * 4);
  Canvas result(width, height);
  ResampleAxis(wide._pixels, result._pixels, _height, height, width, static_cast<size_t>(width) * 4, 4,
               static_cast<size_t>(width) * 4, 4);
  return result;
}

// Draws at the negated offset, so source column x becomes column 0. Any part of the rectangle
// outside this canvas keeps the new canvas's fill.
Canvas Canvas::Cropped(int x, int y, int width, int height) const {
  Canvas result(width, height);
  result.Draw(*this, -x, -y);
  return result;
}

Color Canvas::Pixel(int x, int y) const {
  const float* p = At(x, y);
  // Colour cannot be recovered at zero alpha, and returning early avoids dividing by it.
  if (p[3] <= 0) return Clear;
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// The limit leaves room for float rounding after blending. An alpha of 0.999 still rounds to byte
// 255, so saving without an alpha channel loses nothing.
bool Canvas::Opaque() const {
  for (size_t i = 3; i < _pixels.size(); i += 4)
    if (_pixels[i] < 0.999f) return false;
  return true;
}

namespace {

unsigned char ToByte(float v) { return static_cast<unsigned char>(Clamp01(v) * 255.f + 0.5f); }

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

}  // namespace

bool Canvas::SavePng(const std::filesystem::path& path) const {
  bool opaque = Opaque();
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, _width, _height, opaque ? 24 : 32,
                                                    opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  if (!surface) {
    std::fprintf(stderr, "contentgen: cannot make a surface: %s\n", SDL_GetError());
    return false;
  }
  for (int y = 0; y < _height; ++y) {
    // Rows may be padded, so they are found by pitch rather than by width; the encoder gets the
    // same pitch.
    auto* row = static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < _width; ++x) {
      Color c = Pixel(x, y);
      unsigned char* out = row + x * (opaque ? 3 : 4);
      out[0] = ToByte(c.r);
      out[1] = ToByte(c.g);
      out[2] = ToByte(c.b);
      if (!opaque) out[3] = ToByte(c.a);
    }
  }
  // Banded, so that the game decodes large pictures on several threads; any reader opens it.
  const std::string png = Engine::BandedPng::Encode(static_cast<const std::uint8_t*>(surface->pixels), surface->pitch,
                                                    _width, _height, opaque ? 3 : 4);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffer, so the check after it catches late write errors as well as a
  // failed open.
  out.close();
  if (!out) {
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

std::optional<Canvas> Canvas::LoadPng(const std::filesystem::path& path) {
  SurfacePtr loaded(IMG_Load(path.string().c_str()), SDL_FreeSurface);
  if (!loaded) return std::nullopt;
  // Converting first gives the fixed R, G, B, A byte order that FromRgba reads, whatever pixel
  // format the file was loaded in.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) return std::nullopt;
  return FromRgba(static_cast<const unsigned char*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
}

// Takes straight-alpha bytes, with pitch as the distance between rows in bytes, and copies them,
// so the caller may free the source afterwards. Red 255 with alpha 128 is stored as about 0.502 in
// both channels. Colour under zero alpha is lost.
Canvas Canvas::FromRgba(const unsigned char* bytes, int width, int height, int pitch) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bytes + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      const unsigned char* in = row + x * 4;
      float a = in[3] / 255.f;
      float* px = canvas.At(x, y);
      px[0] = in[0] / 255.f * a;
      px[1] = in[1] / 255.f * a;
      px[2] = in[2] / 255.f * a;
      px[3] = a;
    }
  }
  return canvas;
}

}  // namespace ContentGen
