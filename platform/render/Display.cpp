/*
 * Opens SDL's video with either a window or a 32-bit surface to draw on, and wraps the resulting
 * SDL renderer in the Renderer that does the drawing. Open constructs the object and calls Start;
 * when Start fails, the destructor releases whatever had been made so far. A frame runs from
 * BeginFrame through the caller's draws to Present, and the drawer is flushed before pixels are
 * read or shown. The current display and the generation count are shared by the whole process and
 * change only once a display has fully opened.
 */
#include "platform/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstring>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/render/PictureMemory.h"
#include "platform/render/Renderer.h"

namespace Engine {

Display* Display::s_current = nullptr;
unsigned Display::s_generation = 0;

// Both numbers must fill their side of the x exactly: "540x960" gives 540 and 960, while
// "540x960px", "x960" and "540x0" fail. The outputs are written only on success, so a caller's
// defaults survive bad text.
bool ParseSize(const std::string& text, int& width, int& height) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* begin = text.data();
  auto [endW, ecW] = std::from_chars(begin, begin + x, w);
  auto [endH, ecH] = std::from_chars(begin + x + 1, begin + text.size(), h);
  if (ecW != std::errc() || ecH != std::errc() || endW != begin + x || endH != begin + text.size()) return false;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

DisplayOptions ParseDisplayOptions(int argc, char** argv) {
  DisplayOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--offscreen") {
      options.offscreen = true;
    } else if (arg == "--size" && i + 1 < argc) {
      // The value is consumed even when it is malformed, so it is not read as an option of its
      // own. The size then stays as it was, 0 by default, which the constructor replaces.
      if (!ParseSize(argv[++i], options.width, options.height))
        LogWarning(std::string("--size wants WxH, not '") + argv[i] + "'");
    }
  }
  return options;
}

std::unique_ptr<Display> Display::Open(DisplayOptions options) {
  std::unique_ptr<Display> display(new Display(std::move(options)));
  if (!display->Start()) return nullptr;
  return display;
}

Display::Display(DisplayOptions options) : _options(std::move(options)) {
  // One bad dimension replaces both: 800 x 0 in a window becomes 540 x 960.
  if (_options.width <= 0 || _options.height <= 0) {
    _options.width = _options.offscreen ? 1080 : 540;
    _options.height = _options.offscreen ? 1920 : 960;
  }
}

bool Display::Start() {
  if (s_current) LogWarning("a second display replaces the current one");
  if (_options.offscreen)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  // Touches arrive as touches; the mouse is handled on its own.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  PictureMemory::Install();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  // SDL counts subsystem starts, so the destructor quits only what this display started.
  _videoStarted = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (_options.offscreen) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _options.width, _options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws straight into the surface's pixels, so the surface has to outlive it.
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
  } else {
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                               _options.height, SDL_WINDOW_RESIZABLE);
    if (_window) {
      _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
      if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!_renderer) {
    LogError(std::string("cannot open the display: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _drawer = std::make_unique<Renderer>(_renderer, _window, _surface);
  // Copies stamped with an older generation are dropped by CopyCache, since textures belong to the
  // renderer that made them.
  ++s_generation;
  s_current = this;
  RefreshSize();
  return true;
}

Display::~Display() {
  // A display already replaced by a newer one must leave the newer one's pointer alone. The
  // teardown then runs from user to used: the drawer, the SDL renderer, and last the window or
  // surface it drew on.
  if (s_current == this) s_current = nullptr;
  _drawer.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  if (_surface) SDL_FreeSurface(_surface);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Display::RefreshSize() {
  int w = 0, h = 0;
  // A failed query or an empty area keeps the last good size, so Width and Height never fall back
  // to 0 once set.
  if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (w == _width && h == _height) return;
  _width = w;
  _height = h;
  Device::SetScreenSize(w, h);
}

void Display::BeginFrame(Color clear, bool covered) {
  // The screen becomes the target before the size is read, because SDL reports a bound target
  // texture's size instead of the screen's.
  _drawer->SetTarget(nullptr);
  _drawer->NextFrame();
  RefreshSize();
  SDL_RenderSetClipRect(_renderer, nullptr);
  if (!covered) _drawer->Clear(clear);
}

void Display::Present() {
  _drawer->Flush();
  // The picture is taken before SDL_RenderPresent, after which a window's back buffer is no longer
  // defined. Clearing the path limits a request to one frame.
  if (!_pendingScreenshot.empty()) {
    SaveScreenshot(_pendingScreenshot);
    _pendingScreenshot.clear();
  }
  SDL_RenderPresent(_renderer);
}

PixelBuffer Display::ReadPixels() const {
  _drawer->Flush();
  // Offscreen, the pixels are converted straight from the surface to bytes in R, G, B, A order,
  // with rows packed at width * 4 whatever the surface's pitch.
  if (_surface) {
    PixelBuffer out(_surface->w, _surface->h);
    SDL_ConvertPixels(_surface->w, _surface->h, _surface->format->format, _surface->pixels, _surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4);
    return out;
  }
  return _drawer->ReadPixels();
}

bool Display::SaveScreenshot(const std::string& path) const { return ReadPixels().SavePng(path); }

}  // namespace Engine
