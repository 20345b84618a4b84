/*
 * Registers the component and, at Awake, flips its object when the current language reads right to
 * left.
 */
#include "framework/ui/KeepReverseWhenAdded.h"

#include "framework/ui/LingoPackage.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"

namespace Loom {

void KeepReverseWhenAdded::RegisterComponentType() {
  Engine::ComponentRegistry::Register<KeepReverseWhenAdded>("KeepReverseWhenAdded");
}

void KeepReverseWhenAdded::Awake() {
  if (!LingoPackage::CurrentIsRightToLeft()) return;
  auto& rect = Owner().Rect();
  auto scale = rect.LocalScale();
  // Negating keeps the authored size: an x of 1.5 becomes -1.5.
  rect.SetLocalScale({-scale.x, scale.y, scale.z});
}

}  // namespace Loom
