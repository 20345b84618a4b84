#pragma once
// Tween helpers for right-to-left languages.
#include "platform/core/Tween.h"

namespace Loom {

class TwixtExtension {
 public:
  // Under a right-to-left language, a tween of a 3-D vector (a move or a scale) ends at (-x, y, z)
  // instead, from the same start. Any other tween, or a left-to-right language: unchanged.
  // Returns the same tween.
  static Engine::Tween FixRTL(Engine::Tween tween);
};

}  // namespace Loom
