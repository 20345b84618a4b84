#pragma once
// Base of the game's data models: one lazily created instance per type (a Singleton<T>).
// A model with a private constructor befriends Loom::Singleton<T>.
#include "framework/core/Singleton.h"

namespace Marigold {

template <class T>
class BaseModel : public Loom::Singleton<T> {
 protected:
  BaseModel() = default;
};

}  // namespace Marigold
