#pragma once
// Conversions between screen points (pixels, y up), world points and rect-local points through
// a camera (null: the default UI view).
#include "platform/core/Node.h"
#include "platform/ui/Camera.h"

namespace Engine::UiSpace {

// Where the camera ray through the screen point meets the rect's plane; false when it runs
// parallel to the plane.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec3& world);
// The same point in the rect's local space (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera);
Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);

}  // namespace Engine::UiSpace
