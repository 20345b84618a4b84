/*
 * Fills ComponentRegistry with the UI components under string names, adds the mesh renderer and
 * box collider that 3D templates use, and gives Material one named factory. It holds no state of
 * its own: its whole effect lies in the registries it fills. Button, ScrollRect, Text and Outline
 * return the same strings from TypeName(), so a rename has to be made in both places.
 */
#include "platform/core/Collider.h"
#include "platform/core/Template.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace Engine {

// Call this before looking up one of these names. Selectable has no entry because its constructor
// is protected: it exists to be derived from, as Button does.
void RegisterUiComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<EmptyImage>("EmptyImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Outline>("Outline");
  ComponentRegistry::Register<RectMask>("RectMask");
  ComponentRegistry::Register<Mask>("Mask");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<EventTrigger>("EventTrigger");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<Dropdown>("Dropdown");
  ComponentRegistry::Register<ShineEffect>("ShineEffect");
  ComponentRegistry::Register<ParticleBurst>("ParticleBurst");
  ComponentRegistry::Register<ClipAnimation>("ClipAnimation");
  // Scene objects of 3D templates.
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  // Materials are registered with a factory instead of a type. Each call makes a new
  // HoleMaskMaterial, and the lambda captures nothing, so it can outlive this function.
  Material::Register("HoleMask", [] { return std::make_shared<HoleMaskMaterial>(); });
}

}  // namespace Engine
