/*
 * Redraws the UI's current draw list into an off-screen target, reads the pixels back and copies
 * the wanted rectangle into a new texture. The camera supplies just the size of that target. Frame
 * and output both store rows top down, while the rectangle counts from the bottom, so the copy
 * flips the row index on both sides.
 */
#include "platform/ui/CameraCapture.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UiSystem.h"

namespace Engine {

std::shared_ptr<Texture> CaptureCameraFrame(const Camera& camera, Rect pixels) {
  UiSystem* ui = UiSystem::Current();
  Display* display = ui ? ui->GetDisplay() : nullptr;
  if (!display) {
    LogWarning("no display to capture a camera from");
    return nullptr;
  }
  const Vec2 screen = camera.PixelSize();
  RenderTexture target(static_cast<int>(screen.x), static_cast<int>(screen.y));
  Renderer& renderer = display->GetRenderer();
  RenderTexture* previous = renderer.Target();
  renderer.SetTarget(&target);
  renderer.Clear(Color::Black());
  renderer.Execute(ui->List());
  const PixelBuffer frame = renderer.ReadPixels();
  // Restored after the read-back, which needs the off-screen target bound, and before that local
  // target goes out of scope.
  renderer.SetTarget(previous);

  // The casts drop fractions, and a negative width or height becomes 0 below.
  const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
  const int left = static_cast<int>(pixels.x), bottom = static_cast<int>(pixels.y);
  // Starts opaque black; parts of the rectangle outside the frame stay so, and the output keeps
  // the requested size.
  PixelBuffer out(std::max(width, 0), std::max(height, 0), {0, 0, 0, 255});
  for (int y = 0; y < out.height; ++y) {
    // For a 1920-row frame with bottom 0, y = 0 reads row 1919, the lowest one; it is written to
    // the output's last row.
    const int frameY = frame.height - 1 - (bottom + y);  // the frame's rows run top down
    for (int x = 0; x < out.width; ++x) {
      const int frameX = left + x;
      if (frameX < 0 || frameX >= frame.width || frameY < 0 || frameY >= frame.height) continue;
      Color32 c = frame.At(frameX, frameY);
      c.a = 255;  // an RGB texture: no alpha
      out.Set(x, out.height - 1 - y, c);
    }
  }
  return Texture::FromPixels(out, "CaptureCamera");
}

}  // namespace Engine
