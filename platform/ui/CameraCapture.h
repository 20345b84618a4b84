#pragma once
// Reads back what a camera shows: the UI's current frame drawn once more into a render texture
// of the screen's size, and a rectangle of it copied into a new opaque texture. The renderer's
// target is left as it was.
#include <memory>

#include "platform/core/Math.h"

namespace Engine {

class Camera;
class Texture;

// `pixels`: x, y from the screen's bottom-left corner, width and height, in pixels (cut to whole
// numbers and to the screen). Null without a display.
std::shared_ptr<Texture> CaptureCameraFrame(const Camera& camera, Rect pixels);

}  // namespace Engine
