#pragma once
// Operations on scene objects of 3D templates: layers by name, reading back what a camera shows,
// and switching a standard material to transparent drawing.
#include <concepts>
#include <memory>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Node.h"

namespace Engine {
class Camera;
class Material;
class Texture;
}  // namespace Engine

namespace Marigold {

namespace EntityExtension {
// Puts the node on the layer of that name; an unknown name logs an error and changes nothing.
Engine::Node* Layer(Engine::Node* node, std::string_view layerName);
template <std::derived_from<Engine::Component> T>
T* Layer(T* component, std::string_view layerName) {
  Layer(component->GetNode(), layerName);
  return component;
}
}  // namespace EntityExtension

namespace CameraExtension {
// The camera's frame drawn once more, and the rectangle (pixels from the bottom-left corner, cut
// to whole numbers) copied into a new opaque texture of the rectangle's size. Null without a
// display.
std::shared_ptr<Engine::Texture> CaptureCamera(const Engine::Camera& camera, Engine::Rect rect);
}  // namespace CameraExtension

namespace MaterialExtension {
// "_Mode" 3, "_SrcBlend" 5 (source alpha), "_DstBlend" 10 (one minus source alpha), "_ZWrite" 0,
// "_ALPHATEST_ON" and "_ALPHAPREMULTIPLY_ON" off, "_ALPHABLEND_ON" on, render queue 3000.
void SetStandardMaterialToTransparentMode(Engine::Material& material);
}  // namespace MaterialExtension

}  // namespace Marigold
