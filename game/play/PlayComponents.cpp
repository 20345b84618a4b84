/*
 * Enters the components of level play in the component registry under the names by which templates
 * refer to them. Run it before building such a template, so that the names can be resolved.
 */
#include "game/play/PlayComponents.h"

#include "game/data/OffsetAnimationComp.h"
#include "game/data/RotatingRing.h"
#include "game/play/BezierFlyToTarget.h"
#include "game/play/DragHandlerComp.h"
#include "game/play/GameViewAnimation.h"
#include "game/play/HorizontalScrollListManager.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "game/play/PatchItemClick.h"
#include "game/play/PinchZoom.h"
#include "game/play/ScaleToFit.h"
#include "game/play/TutorialPopups.h"
#include "platform/core/Template.h"

namespace Marigold {

void RegisterPlayComponentTypes() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<PatchItem>("PatchItem");
  ComponentRegistry::Register<PatchItemClick>("PatchItemClick");
  ComponentRegistry::Register<BezierFlyToTarget>("BezierFlyToTarget");
  ComponentRegistry::Register<PatchItemCell>("PatchItemCell");
  ComponentRegistry::Register<HorizontalScrollListManager>("HorizontalScrollListManager");
  // The prefix keeps this type apart from the framework's PinchZoom, from which it derives, and
  // matches its TypeName.
  ComponentRegistry::Register<PinchZoom>("Marigold.PinchZoom");
  ComponentRegistry::Register<DragHandlerComp>("DragHandlerComp");
  ComponentRegistry::Register<ScaleToFit>("ScaleToFit");
  ComponentRegistry::Register<GameViewAnimation>("GameViewAnimation");
  // From here on the types are registered by functions kept beside their own code; a new guide
  // overlay belongs in RegisterGuideOverlays, not in this list.
  OffsetAnimationComp::RegisterComponentType();
  RotatingRing::RegisterComponentType();  // the loading view's spinner
  RegisterGuideOverlays();
}

}  // namespace Marigold
