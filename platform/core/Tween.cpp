#include "platform/core/Tween.h"

namespace Engine {
void TweenManager::Update(float, float) {}
void TweenManager::Clear() {}
}  // namespace Engine
