#pragma once
// Base of the game's data models: one lazily created instance per type, like Singleton<T>.
#include "framework/core/Singleton.h"

namespace Marigold {

template <class T>
class BaseModel {
 public:
  static T& Instance() {
    static T* instance = new T();
    return *instance;
  }

  virtual void Initialize() {}
  virtual void Dispose() {}

 protected:
  BaseModel() = default;
  virtual ~BaseModel() = default;
  BaseModel(const BaseModel&) = delete;
  BaseModel& operator=(const BaseModel&) = delete;
};

}  // namespace Marigold
