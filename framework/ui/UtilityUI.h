#pragma once
// Small UI utilities: a deferred layout rebuild, conversions between world, screen and UI points,
// and transform helpers. Screen points are pixels, y up. The main camera is the scene's main
// camera; the UI camera is App::UI's ("UIRoot/UICamera"), 10 world units tall, so one world unit
// is 192 reference pixels.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Node.h"

namespace Loom::Utility {

namespace UI {
// Rebuilds the rect's layout on the next frame (a routine on the App object).
void RefreshLayout(Engine::Node* rect);
}  // namespace UI

// Through the main camera.
Engine::Vec2 WorldPointToScreenPoint(Engine::Vec3 world);
Engine::Vec3 ScreenPointToWorldPoint(Engine::Vec2 screen, float planeZ);
// Through the UI camera.
Engine::Vec2 UIPointToScreenPoint(Engine::Vec3 world);
// The world point on the rect's plane under the screen point; (0, 0, 0) when the ray misses.
Engine::Vec3 ScreenPointToUIPoint(const Engine::Node* rt, Engine::Vec2 screen);
// The point in the rect's local space under the screen point; (0, 0) when the ray misses.
Engine::Vec2 ScreenPointToUILocalPoint(const Engine::Node* parentRT, Engine::Vec2 screen);

namespace EntityAndTransform {
// Destroys (at the end of the frame) every child but those named in excludeNames, from the last
// child to the first, telling onChildRemoved about each first.
void RemoveAllChildren(Engine::Node* transform, const std::vector<std::string>& excludeNames = {},
                       const std::function<void(Engine::Node*)>& onChildRemoved = {});
// rectA's world position in rectB's local space.
Engine::Vec2 APosInBLocal(const Engine::Node* rectA, const Engine::Node* rectB);
}  // namespace EntityAndTransform

}  // namespace Loom::Utility
