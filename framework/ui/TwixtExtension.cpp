/*
 * Mirrors a tween's target across x = 0: an end of (300, 0, 0) becomes (-300, 0, 0). A second call
 * mirrors it back.
 */
#include "framework/ui/TwixtExtension.h"

#include <variant>

#include "framework/ui/LingoPackage.h"

namespace Loom {

Engine::Tween TwixtExtension::FixRTL(Engine::Tween tween) {
  if (!tween.IsActive() || !LingoPackage::CurrentIsRightToLeft()) return tween;
  auto end = tween.EndValue();
  if (const auto* to = std::get_if<Engine::Vec3>(&end)) tween.ChangeEndValue(Engine::Vec3{-to->x, to->y, to->z});
  return tween;
}

}  // namespace Loom
