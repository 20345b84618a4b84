#pragma once
// The screen: SDL's video system with a resizable window and an accelerated renderer (software
// when none is available), or, offscreen, a software renderer drawing into a surface under SDL's
// dummy video driver. Both draw through the same Renderer.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

class Renderer;

struct DisplayOptions {
  bool offscreen = false;
  int width = 0, height = 0;  // 0: 1080 x 1920 offscreen, 540 x 960 in a window
  std::string title = "Marigold";
};

// Reads "--offscreen" and "--size WxH" (other arguments are left alone).
DisplayOptions ParseDisplayOptions(int argc, char** argv);
// "WxH" with positive integers; false otherwise.
bool ParseSize(const std::string& text, int& width, int& height);

class Display {
 public:
  // Opens the screen; null, with a log line, when SDL's video, the window or the renderer cannot
  // be made. Opening a second display replaces the current one.
  static std::unique_ptr<Display> Open(DisplayOptions options = {});
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The display of this process, null when none is open.
  static Display* Current() { return s_current; }
  // Bumped whenever a display opens; textures made for an older one are made again.
  static unsigned Generation() { return s_generation; }

  bool Offscreen() const { return _options.offscreen; }
  // The drawable size in pixels (follows window resizes).
  int Width() const { return _width; }
  int Height() const { return _height; }
  Vec2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  // Reads the drawable size again (after a window resize).
  void RefreshSize();

  Renderer& GetRenderer() { return *_drawer; }
  SDL_Renderer* SdlRenderer() const { return _renderer; }

  // Starts a new frame on the screen, cleared unless the caller's first draw covers every pixel
  // opaquely (`covered`).
  void BeginFrame(Color clear = Color::Black(), bool covered = false);
  // Shows the frame (a window flips; offscreen the surface keeps it).
  void Present();
  // The pixels of the frame drawn so far (the last presented one offscreen).
  PixelBuffer ReadPixels() const;
  // Writes the last frame as PNG; false with a log line on failure.
  bool SaveScreenshot(const std::string& path) const;
  // Writes the next presented frame as PNG (exact for windows too).
  void RequestScreenshot(std::string path) { _pendingScreenshot = std::move(path); }

 private:
  explicit Display(DisplayOptions options);
  bool Start();

  static Display* s_current;
  static unsigned s_generation;
  DisplayOptions _options;
  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<Renderer> _drawer;
  bool _videoStarted = false;
  int _width = 0, _height = 0;
  std::string _pendingScreenshot;
};

}  // namespace Engine
