#pragma once
// Pictures: pixel buffers on the CPU and textures that the renderer draws. A texture keeps its
// decoded pixels, so it can be made before any display exists and read back at any time; the
// renderer's copy is made on first use and again after the display changes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Scaling.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace Engine {

template <class Key, class Copy>
class CopyCache;

// A rectangle of whole pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// RGBA bytes, rows from the top.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  PixelBuffer() = default;
  PixelBuffer(int w, int h, Color32 fill = {0, 0, 0, 0});
  bool Empty() const { return width <= 0 || height <= 0; }
  Color32 At(int x, int y) const;
  void Set(int x, int y, Color32 c);
  // Writes a PNG file; false with a log line on failure.
  bool SavePng(const std::string& path) const;
};

// A picture decoded into the textures' pixel format, with its alpha known. Made on any thread.
struct DecodedPicture {
  struct FreeSurface {
    void operator()(SDL_Surface* surface) const;
  };
  std::unique_ptr<SDL_Surface, FreeSurface> surface;  // 32-bit ARGB; null on failure
  bool hasAlpha = false;
  std::string error;
};

// Decodes PNG or JPEG bytes, converts them and looks for transparency; safe on any thread.
DecodedPicture DecodePicture(std::string_view bytes);

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Null with a log line when the bytes are not a picture SDL_image can read.
  static std::shared_ptr<Texture> FromPngBytes(std::string_view bytes, std::string name = {});
  static std::shared_ptr<Texture> FromFile(const std::string& path);
  static std::shared_ptr<Texture> FromPixels(const PixelBuffer& pixels, std::string name = {});
  // Takes ownership of the surface (converted to 32-bit ARGB when needed).
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});
  // On the main thread, from a picture decoded anywhere; null when it failed (no log line).
  static std::shared_ptr<Texture> FromDecoded(DecodedPicture picture, std::string name = {});
  // A 1 x 1 opaque white texture, shared.
  static std::shared_ptr<Texture> White();

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::string& Name() const { return _name; }
  // Whether any pixel is not fully opaque.
  bool HasAlpha() const { return _hasAlpha; }
  // How the pixels of one part cover what lies under them (worked out once per part).
  enum class Coverage { Clear, Translucent, Opaque };
  Coverage CoverageOf(PixelRect source) const;
  // Whether every pixel of one part is the same, and which (32-bit ARGB): it is drawn at any size
  // as a block of that colour (worked out once per part).
  bool IsPlain(PixelRect source, std::uint32_t& colour) const;
  PixelBuffer Pixels() const;
  // Replaces the pixels (same or new size); the renderer's copy is refreshed on next use.
  void SetPixels(const PixelBuffer& pixels);
  SDL_Surface* Surface() const { return _surface; }
  // Tells these pixels apart from every other texture's and from this one's earlier pixels.
  std::uint64_t PixelsId() const { return _pixelsId; }
  // Linear filtering when scaled (default) or nearest neighbour.
  void SetSmooth(bool smooth) { _smooth = smooth; }

  // The renderer's copy for the current display; null when no display runs.
  SDL_Texture* SdlTexture();
  // For the software renderer, which blits these itself: the pixels, opaque ones without an
  // alpha channel (so that a faded draw takes SDL's constant-alpha blitter).
  SDL_Surface* BlitSurface() const { return _opaqueView ? _opaqueView : _surface; }
  // For the software renderer: the `source` part already scaled to width x height with this
  // texture's filtering, kept while that size is drawn frame after frame (see CopyCache); opaque
  // parts without an alpha channel. Null: draw the original scaled.
  SDL_Surface* ScaledCopy(PixelRect source, int width, int height, unsigned frame);
  // Drops every texture's scaled copies that no frame drew for a while, also of the pictures no
  // longer drawn at all (kept for a later screen); the renderer calls it once per frame.
  static void DropStaleCopies(unsigned frame);
  std::size_t ScaledCopyCount() const;
  // The same, scaled for one draw alone (a tween's frame) into one buffer that every texture
  // shares: valid until the next call. Null when it cannot be scaled. The buffer goes once no
  // frame has drawn through it for a while (DropStaleCopies).
  SDL_Surface* ScaledOnce(PixelRect source, int width, int height) const;
  static std::size_t ScaledOnceBytes();
  // The same, only the `part` of the scaled picture and a row at a time, handed to `take` (see
  // Scaling::LinearPart); false when this texture is not scaled linearly.
  bool ScaleRows(PixelRect source, int width, int height, PixelRect part, const Scaling::RowSink& take) const;

 private:
  struct ScaledKey {
    PixelRect source;
    int width, height;
    bool operator==(const ScaledKey&) const = default;
  };

  Texture();
  SDL_Surface* MakeScaledCopy(const ScaledKey& key) const;
  bool ScaleInto(const ScaledKey& key, SDL_Surface* copy) const;
  void Adopt(SDL_Surface* surface);
  void Adopt(DecodedPicture picture);
  void ReleaseGpu();

  struct PartLook {
    PixelRect source;
    Coverage coverage;
    bool plain;
    std::uint32_t colour;
  };
  const PartLook& LookAt(PixelRect source) const;

  mutable std::vector<PartLook> _coverage;
  SDL_Surface* _surface = nullptr;
  SDL_Surface* _opaqueView = nullptr;  // _surface's pixels read as RGB when none is translucent
  SDL_Texture* _gpu = nullptr;
  unsigned _gpuGeneration = 0;
  bool _gpuStale = true;
  int _width = 0, _height = 0;
  bool _hasAlpha = false;
  bool _smooth = true;
  std::uint64_t _pixelsId = 0;
  std::string _name;
  std::unique_ptr<CopyCache<ScaledKey, SDL_Surface>> _scaled;
};

}  // namespace Engine
