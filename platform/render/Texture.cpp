/*
 * Turns picture files, bytes and pixel buffers into textures, and hands their pixels to the
 * renderer in the form a draw needs. The ways in meet in Adopt, which takes over a 32-bit ARGB
 * surface and resets what was derived from the earlier pixels: the opaque view, the part looks,
 * the scaled copies and the freshness of the renderer's copy. Those are rebuilt on demand, by
 * LookAt for coverage, SdlTexture for the renderer's copy, and ScaledCopy or ScaledOnce for
 * software scaling. Two main-thread statics are shared by all textures, the set of those with
 * scaled copies and the one-draw buffer, and both age through DropStaleCopies, which needs a call
 * per frame.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_set>

#include "platform/assets/BandedPng.h"
#include "platform/core/Log.h"
#include "platform/core/Parallel.h"
#include "platform/render/CopyCache.h"
#include "platform/render/Display.h"
#include "platform/render/Scaling.h"

namespace Engine {

// Negative sizes become 0, so the byte count cannot go negative and Empty() holds for them.
PixelBuffer::PixelBuffer(int w, int h, Color32 fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
  // The cast comes first so that the product is worked out in size_t, not in int.
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

// Outside the picture this reads transparent black, as Set ignores writes there, so callers may
// run over the edges. Inside, the offset is (y * width + x) * 4: in a picture 10 wide, pixel (3,
// 2) starts at byte 92.
Color32 PixelBuffer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void PixelBuffer::Set(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

bool PixelBuffer::SavePng(const std::string& path) const {
  if (Empty()) {
    LogError("cannot save an empty picture to " + path);
    return false;
  }
  // The surface borrows the buffer's bytes without copying, so freeing it below leaves them alone.
  // The const_cast is needed because SDL takes a plain pointer; saving just reads the pixels.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    LogError(std::string("cannot save a picture: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) LogError("cannot write " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

// The cache exists from construction on, so the other methods use _scaled without a null check.
Texture::Texture() : _scaled(std::make_unique<CopyCache<ScaledKey, SDL_Surface>>(true)) {}

namespace {
// The textures whose scaled copies are asked for (main thread only, as the renderer).
std::unordered_set<Texture*>& WithCopies() {
  static std::unordered_set<Texture*> textures;
  return textures;
}
}  // namespace

Texture::~Texture() {
  // The set holds plain pointers and owns nothing, so a dying texture must take itself out or
  // DropStaleCopies would follow a dangling one.
  WithCopies().erase(this);
  ReleaseGpu();
  // The view borrows _surface's pixels, so it goes before the surface that owns them.
  if (_opaqueView) SDL_FreeSurface(_opaqueView);
  if (_surface) SDL_FreeSurface(_surface);
}

// Also forgets the scaled copies. A renderer texture is destroyed just when its generation is
// still the current one; otherwise the pointer is merely dropped, since destroying it again would
// be a double free.
void Texture::ReleaseGpu() {
  // Textures of a closed display were freed with its renderer.
  if (_gpu && _gpuGeneration == Display::Generation() && Display::Current()) SDL_DestroyTexture(_gpu);
  _gpu = nullptr;
  _scaled->Clear();
}

namespace {

// Converts to 32-bit ARGB (freeing the original) and tells whether any pixel is not opaque;
// a format without alpha needs no look at the pixels.
DecodedPicture Convert(SDL_Surface* surface) {
  // Takes ownership of the surface on every path. Null in gives an empty result without an error
  // text.
  DecodedPicture out;
  if (!surface) return out;
  // Asked before the conversion, because afterwards the format has an alpha mask whatever the
  // source was. Palettes and colour keys count too, as they can carry transparency without a mask.
  const bool formatHasAlpha =
      surface->format->Amask != 0 || surface->format->palette != nullptr || SDL_HasColorKey(surface);
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = converted;
    if (!surface) {
      out.error = SDL_GetError();
      return out;
    }
  }
  out.surface.reset(surface);
  if (!formatHasAlpha) return out;
  SDL_LockSurface(surface);
  // Stops at the first pixel whose top byte is not 0xFF: 0x80FF0000 gives 0x80 and settles it. An
  // opaque picture is read to its end.
  for (int y = 0; y < surface->h && !out.hasAlpha; ++y) {
    // Rows are stepped by pitch, not by width * 4, since SDL may pad them.
    auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                       static_cast<std::size_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        out.hasAlpha = true;
        break;
      }
  }
  SDL_UnlockSurface(surface);
  return out;
}

}  // namespace

void DecodedPicture::FreeSurface::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {

// A 32-bit surface whose pixels are not cleared first: the decoder or scaler writes every one, so
// its threads take the first touch of the new memory side by side instead of SDL clearing it all
// on one thread. The surface frees its pixels as any other does.
SDL_Surface* UnclearedSurface(int width, int height, std::uint32_t format = SDL_PIXELFORMAT_ARGB8888) {
  const int pitch = width * 4;
  // Must come from SDL's allocator, because SDL_FreeSurface will hand it to SDL_free.
  void* pixels = SDL_malloc(static_cast<std::size_t>(pitch) * height);
  if (!pixels) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format);
  if (!surface) {
    SDL_free(pixels);
    return nullptr;
  }
  // SDL marks a surface made from given memory as not owning it. Without clearing the flag,
  // SDL_FreeSurface would leave the pixels behind.
  surface->flags &= ~SDL_PREALLOC;
  return surface;
}

// A banded PNG decodes on several threads straight into the textures' pixel format; null when the
// bytes are not one or do not decode (the ordinary reader then tries them and says why).
DecodedPicture DecodeBands(std::string_view bytes) {
  DecodedPicture out;
  const auto layout = BandedPng::Read(bytes);
  if (!layout) return out;
  SDL_Surface* surface = UnclearedSurface(layout->width, layout->height);
  if (!surface) return out;
  bool translucent = false;
  auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
  const int threads = Parallel::ThreadsFor(static_cast<std::size_t>(layout->width) * layout->height);
  if (!BandedPng::Decode(*layout, pixels, surface->pitch, threads, translucent)) {
    // The surface may be partly written here, so it is dropped and the caller sees a null one.
    SDL_FreeSurface(surface);
    return out;
  }
  out.surface.reset(surface);
  out.hasAlpha = translucent;
  return out;
}

}  // namespace

DecodedPicture DecodePicture(std::string_view bytes) {
  // The banded reader goes first; a null surface from it just means falling through to SDL_image.
  if (DecodedPicture banded = DecodeBands(bytes); banded.surface) return banded;
  // The stream reads the caller's bytes in place, so they must last until this function returns.
  // The 1 below makes IMG_Load_RW close the stream, also when loading fails.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    DecodedPicture failed;
    failed.error = IMG_GetError();
    return failed;
  }
  return Convert(surface);
}

void Texture::Adopt(SDL_Surface* surface) { Adopt(Convert(surface)); }

// Takes over the picture's surface and makes everything derived from the old pixels invalid. A
// picture without a surface leaves a texture of size 0 x 0.
void Texture::Adopt(DecodedPicture picture) {
  if (_surface) SDL_FreeSurface(_surface);
  _surface = picture.surface.release();
  _width = _surface ? _surface->w : 0;
  _height = _surface ? _surface->h : 0;
  _hasAlpha = picture.hasAlpha;
  if (_opaqueView) SDL_FreeSurface(_opaqueView);
  // Shares the pixels and pitch of _surface but reads the alpha byte as unused. It has to be
  // rebuilt with each new surface, as it points into that surface's memory.
  _opaqueView = _surface && !_hasAlpha ? SDL_CreateRGBSurfaceWithFormatFrom(_surface->pixels, _width, _height, 32,
                                                                            _surface->pitch, SDL_PIXELFORMAT_RGB888)
                                       : nullptr;
  // One counter serves all textures and starts at 1, so 0 remains the id of a texture that has
  // adopted nothing. Atomic, so two threads cannot draw the same number.
  static std::atomic<std::uint64_t> nextPixelsId{1};
  _pixelsId = nextPixelsId++;
  // The renderer's copy is kept and just marked, so SdlTexture can refill it in place when size
  // and format still match.
  _gpuStale = true;
  _scaled->Clear();
  _coverage.clear();
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  if (!surface) return nullptr;
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<Texture> t(new Texture());
  t->_name = std::move(name);
  t->Adopt(surface);
  // Adopt drops the error text of a failed conversion, so the null surface is the sign of failure
  // and SDL is asked for the reason.
  if (!t->_surface) {
    LogError("cannot convert the picture " + t->_name + ": " + SDL_GetError());
    return nullptr;
  }
  return t;
}

std::shared_ptr<Texture> Texture::FromPngBytes(std::string_view bytes, std::string name) {
  DecodedPicture picture = DecodePicture(bytes);
  if (!picture.surface) {
    LogError("cannot decode the picture " + (name.empty() ? std::string("(bytes)") : name) + ": " + picture.error);
    return nullptr;
  }
  return FromDecoded(std::move(picture), std::move(name));
}

std::shared_ptr<Texture> Texture::FromDecoded(DecodedPicture picture, std::string name) {
  if (!picture.surface) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->_name = std::move(name);
  t->Adopt(std::move(picture));
  return t;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    LogError("cannot load the picture " + path + ": " + IMG_GetError());
    return nullptr;
  }
  return FromSurface(surface, path);
}

std::shared_ptr<Texture> Texture::FromPixels(const PixelBuffer& pixels, std::string name) {
  if (pixels.Empty()) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->_name = std::move(name);
  t->SetPixels(pixels);
  // SetPixels reports nothing when it fails; on a new texture a surface still null tells it.
  return t->_surface ? t : nullptr;
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = FromPixels(PixelBuffer(1, 1, {255, 255, 255, 255}), "white");
  return white;
}

// Wraps the caller's bytes, then converts them into a surface of its own, so the buffer may change
// or go afterwards. If either step fails, the texture keeps its earlier pixels.
void Texture::SetPixels(const PixelBuffer& pixels) {
  SDL_Surface* wrapped =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32,
                                         pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!wrapped) return;
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(wrapped, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(wrapped);
  if (!copy) return;
  // Has to run before Adopt, which overwrites the old size compared here.
  if (_gpu && (copy->w != _width || copy->h != _height)) ReleaseGpu();
  Adopt(copy);
}

PixelBuffer Texture::Pixels() const {
  // Starts out transparent black, which is what a texture without a surface returns.
  PixelBuffer out(_width, _height);
  if (!_surface) return out;
  SDL_ConvertPixels(_width, _height, SDL_PIXELFORMAT_ARGB8888, _surface->pixels, _surface->pitch,
                    SDL_PIXELFORMAT_RGBA32, out.rgba.data(), _width * 4);
  return out;
}

namespace {

// Opaque pixels go to the renderer without an alpha channel: the software renderer then blends
// them, when faded, with its fast constant-alpha blitter instead of its per-pixel one.
std::uint32_t CopyFormat(bool opaque) { return opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888; }

}  // namespace

// Scans a part once for both coverage and plainness and remembers the answer. The reference points
// into _coverage, so it holds until the next look is added or the pixels are replaced; callers
// read it at once.
const Texture::PartLook& Texture::LookAt(PixelRect source) const {
  for (const auto& look : _coverage)
    if (look.source == source) return look;
  // Clips the part to the picture: x 90 with w 20 in a texture 100 wide looks at columns 90 to 99.
  const int x0 = std::max(0, source.x), y0 = std::max(0, source.y);
  const int x1 = std::min(_width, source.x + source.w), y1 = std::min(_height, source.y + source.h);
  // A part with nothing inside the picture is not plain, which also keeps the read of the first
  // pixel within bounds.
  bool anyShown = false, anyUnder = false, plain = x0 < x1 && y0 < y1;
  const auto* pixels = static_cast<const std::uint8_t*>(_surface->pixels);
  const std::uint32_t first =
      plain ? reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(y0) * _surface->pitch)[x0] : 0;
  for (int y = y0; y < y1; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(y) * _surface->pitch);
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t alpha = row[x] >> 24;
      anyShown = anyShown || alpha != 0;
      anyUnder = anyUnder || alpha != 0xFF;
      plain = plain && row[x] == first;
    }
    if (!plain && (!_hasAlpha || (anyShown && anyUnder))) break;  // all that is asked is known
  }
  // Without alpha the part is opaque whatever the scan saw. Otherwise no visible pixel means
  // Clear, and a mix such as alphas 0 and 255 means Translucent.
  const Coverage coverage = !_hasAlpha  ? Coverage::Opaque
                            : !anyShown ? Coverage::Clear
                            : anyUnder  ? Coverage::Translucent
                                        : Coverage::Opaque;
  if (_coverage.size() >= 32) _coverage.clear();  // parts that keep changing (a filled bar) are not kept
  return _coverage.emplace_back(PartLook{source, coverage, plain, first});
}

// A texture without alpha answers at once, with no scan.
Texture::Coverage Texture::CoverageOf(PixelRect source) const {
  return _hasAlpha && _surface ? LookAt(source).coverage : Coverage::Opaque;
}

// Without a surface the colour is left untouched. Otherwise it is set to the part's first pixel
// even when the answer is false, so it means something just on true.
bool Texture::IsPlain(PixelRect source, std::uint32_t& colour) const {
  if (!_surface) return false;
  const PartLook& look = LookAt(source);
  colour = look.colour;
  return look.plain;
}

// Returns the existing copy when it is fresh, refills it when just the pixels changed, and makes a
// new one when the display, size or format changed.
SDL_Texture* Texture::SdlTexture() {
  Display* display = Display::Current();
  if (!display || !_surface) return nullptr;
  if (_gpu && _gpuGeneration != Display::Generation()) _gpu = nullptr;  // freed with the old renderer
  if (_gpu && !_gpuStale) return _gpu;
  if (_gpu) {
    std::uint32_t format = 0;
    int w = 0, h = 0;
    SDL_QueryTexture(_gpu, &format, nullptr, &w, &h);
    // The format can differ at the same size: new pixels with transparency need an alpha channel
    // that the copy of an opaque picture lacks.
    if (w == _width && h == _height && format == CopyFormat(!_hasAlpha)) {
      SDL_UpdateTexture(_gpu, nullptr, _surface->pixels, _surface->pitch);
      _gpuStale = false;
      return _gpu;
    }
    ReleaseGpu();
  }
  _gpu = SDL_CreateTexture(display->SdlRenderer(), CopyFormat(!_hasAlpha), SDL_TEXTUREACCESS_STATIC, _width, _height);
  if (!_gpu) {
    LogError("cannot make a texture for " + _name + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(_gpu, nullptr, _surface->pixels, _surface->pitch);
  SDL_SetTextureScaleMode(_gpu, _smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // Remembered so that a later call, or ReleaseGpu, can tell whether this texture still belongs to
  // the running renderer.
  _gpuGeneration = Display::Generation();
  _gpuStale = false;
  return _gpu;
}

SDL_Surface* Texture::ScaledCopy(PixelRect source, int width, int height, unsigned frame) {
  if (!_surface || width <= 0 || height <= 0) return nullptr;
  // Registers the texture so that DropStaleCopies reaches its copies even when it is no longer
  // drawn.
  WithCopies().insert(this);
  // A copy one pixel wider or taller serves as well (the same picture placed a hair apart by two
  // screens): drawn from its corner, it shows the size asked for.
  for (const auto [wider, taller] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
    if (SDL_Surface* near = _scaled->Find({source, width + wider, height + taller}, frame)) return near;
  // The exact size comes after the neighbours: for 100 x 40, first 101 x 40, 100 x 41 and 101 x 41
  // are looked for, then 100 x 40 itself.
  const ScaledKey key{source, width, height};
  return _scaled->Get(key, frame, [&] { return MakeScaledCopy(key); });
}

std::size_t Texture::ScaledCopyCount() const { return _scaled->Count(); }

namespace {
// The buffer of the sizes drawn once (a tween's frames), which every texture shares, grown as
// needed and let go once no frame has drawn through it for a while (main thread only).
struct OnceBuffer {
  std::vector<std::uint32_t> pixels;
  SDL_Surface* view = nullptr;
  // The number from the latest DropStaleCopies call, and that number as it stood at the last draw
  // through the buffer.
  unsigned frame = 0, lastUse = 0;

  // The view goes first, as it points into the vector's memory.
  void Release() {
    if (view) SDL_FreeSurface(view);
    view = nullptr;
    std::vector<std::uint32_t>().swap(pixels);  // its memory goes too
  }
};

OnceBuffer& Once() {
  static OnceBuffer once;
  return once;
}
}  // namespace

void Texture::DropStaleCopies(unsigned frame) {
  // A texture whose cache reports false leaves the set; its next ScaledCopy puts it back.
  std::erase_if(WithCopies(), [frame](Texture* texture) { return !texture->_scaled->DropStale(frame); });
  OnceBuffer& once = Once();
  once.frame = frame;
  // Unsigned subtraction gives the right distance even after the frame counter has wrapped round
  // to 0.
  if (frame - once.lastUse > CopyCache<ScaledKey, SDL_Surface>::KeepFrames) once.Release();
}

// Counts the memory held, not the part the current view uses.
std::size_t Texture::ScaledOnceBytes() { return Once().pixels.capacity() * sizeof(std::uint32_t); }

SDL_Surface* Texture::ScaledOnce(PixelRect source, int width, int height) const {
  if (!_surface || width <= 0 || height <= 0) return nullptr;
  const ScaledKey key{source, width, height};
  OnceBuffer& once = Once();
  once.lastUse = once.frame;
  // This is why an earlier result is valid just until the next call. The view is also tied to the
  // vector's address, which the resize below may change.
  if (once.view) SDL_FreeSurface(once.view);
  // Grows but never shrinks: after 200 x 100 (20000 pixels), a 50 x 50 request keeps 20000 and
  // uses the first 2500.
  once.pixels.resize(std::max(once.pixels.size(), static_cast<std::size_t>(key.width) * key.height));
  once.view = SDL_CreateRGBSurfaceWithFormatFrom(once.pixels.data(), key.width, key.height, 32, key.width * 4,
                                                 CopyFormat(CoverageOf(key.source) == Coverage::Opaque));
  if (once.view && !ScaleInto(key, once.view)) {
    SDL_FreeSurface(once.view);
    once.view = nullptr;
  }
  return once.view;
}

// Unlike LookAt, this does not clip the source, so it must lie within the picture. False is
// returned before `take` is handed any row.
bool Texture::ScaleRows(PixelRect source, int width, int height, PixelRect part, const Scaling::RowSink& take) const {
  if (!_surface || !_smooth || width <= 0 || height <= 0) return false;
  const auto* from = static_cast<const std::uint8_t*>(_surface->pixels) +
                     static_cast<std::size_t>(source.y) * _surface->pitch + source.x * 4;
  Scaling::LinearPart(from, _surface->pitch, source.w, source.h, width, height, {part.x, part.y, part.w, part.h}, take);
  return true;
}

SDL_Surface* Texture::MakeScaledCopy(const ScaledKey& key) const {
  // The memory starts with arbitrary contents, so ScaleInto has to fill all of it; on failure the
  // copy is thrown away, not shown.
  SDL_Surface* copy = UnclearedSurface(key.width, key.height, CopyFormat(CoverageOf(key.source) == Coverage::Opaque));
  if (!copy) return nullptr;
  if (!ScaleInto(key, copy)) {
    SDL_FreeSurface(copy);
    return nullptr;
  }
  return copy;
}

// Fills the copy's pixels from the key's part, which must lie within the picture. Shared by the
// kept copies and the one-draw buffer, so both look the same.
bool Texture::ScaleInto(const ScaledKey& key, SDL_Surface* copy) const {
  // Linearly on several threads, or by SDL's nearest-pixel scaler.
  if (_smooth) {
    // The address of the part's top-left pixel: for a source at (10, 5) and a pitch of 400, 5 *
    // 400 + 10 * 4 = 2040 bytes in.
    const auto* from = static_cast<const std::uint8_t*>(_surface->pixels) +
                       static_cast<std::size_t>(key.source.y) * _surface->pitch + key.source.x * 4;
    Scaling::Linear(from, _surface->pitch, key.source.w, key.source.h, static_cast<std::uint8_t*>(copy->pixels),
                    copy->pitch, key.width, key.height);
    return true;
  }
  // SDL's scaler wants one format on both sides.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(copy->pixels, key.width, key.height, 32, copy->pitch,
                                                           SDL_PIXELFORMAT_ARGB8888);
  // The target is a second view of the copy's pixels, labelled ARGB even when the copy is RGB888.
  // Both keep the colours in the same bits, so the result lands in the copy directly.
  SDL_Rect src{key.source.x, key.source.y, key.source.w, key.source.h};
  const bool scaled = target && SDL_SoftStretch(_surface, &src, target, nullptr) == 0;
  // Frees the view alone, as the pixels belong to the copy; SDL accepts null here when the view
  // could not be made.
  SDL_FreeSurface(target);
  return scaled;
}

}  // namespace Engine
