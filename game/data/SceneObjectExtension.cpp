/*
 * Small stateless helpers over nodes, cameras and materials: a layer lookup by name, a forwarded
 * camera capture and a fixed set of material settings.
 */
#include "game/data/SceneObjectExtension.h"

#include <string>

#include "framework/core/LogKit.h"
#include "platform/core/LayerNames.h"
#include "platform/render/Texture.h"
#include "platform/ui/CameraCapture.h"
#include "platform/ui/Graphic.h"

namespace Marigold {

Engine::Node* EntityExtension::Layer(Engine::Node* node, std::string_view layerName) {
  const int layer = Engine::LayerMask::NameToLayer(layerName);
  // A negative index means the name was not found; returning the node anyway keeps calls
  // chainable.
  if (layer < 0) {
    Loom::LogKit::E("no layer is named \"" + std::string(layerName) + "\"");
    return node;
  }
  node->SetLayer(layer);
  return node;
}

std::shared_ptr<Engine::Texture> CameraExtension::CaptureCamera(const Engine::Camera& camera, Engine::Rect rect) {
  return Engine::CaptureCameraFrame(camera, rect);
}

void MaterialExtension::SetStandardMaterialToTransparentMode(Engine::Material& material) {
  material.SetFloat("_Mode", 3);
  // With a source alpha of 0.25 the result is 0.25 of the surface plus 0.75 of what is behind it.
  material.SetFloat("_SrcBlend", 5);
  material.SetFloat("_DstBlend", 10);
  material.SetFloat("_ZWrite", 0);
  material.DisableKeyword("_ALPHATEST_ON");
  material.EnableKeyword("_ALPHABLEND_ON");
  material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  material.SetRenderQueue(3000);
}

}  // namespace Marigold
