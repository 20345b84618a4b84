#pragma once
// Process-wide instances created on first use. Instance() only constructs; the owner calls
// Initialize() when it wants the service started, and Dispose() when it stops it.
#include <string>
#include <typeinfo>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

namespace Loom {

// T needs a parameterless constructor reachable from Singleton<T> (public, or befriend it).
template <class T>
class Singleton {
 public:
  // Created once, under a per-type lock; a constructor that throws leaves no instance, and the
  // next call tries again. Never destroyed.
  static T& Instance() {
    static T* instance = new T();
    return *instance;
  }

  virtual void Initialize() {}
  virtual void Dispose() {}

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
};

namespace detail {
// "Loom::AndroidRatingMgr" -> "AndroidRatingMgr".
std::string ShortTypeName(const std::type_info& type);
}  // namespace detail

// A manager that is an engine component. Instance() returns the registered live component, else
// the first active one in the loaded scenes, else a new one on a new object named after the class.
// The first instance survives scene loads; a later duplicate destroys its own object.
// Main thread only; needs a running runtime.
template <class T>
class ActorSingleton : public Engine::Component {
 public:
  static T* Instance() {
    if (T* live = Registered().Get()) return live;
    if (auto* runtime = Engine::Runtime::Current()) {
      if (T* found = runtime->template FindFirstActive<T>()) Registered() = Engine::Ref<T>(found);
    }
    if (!Registered().Get()) {
      auto node = Engine::Node::Create(detail::ShortTypeName(typeid(T)));
      T* added = node->template AddComponent<T>();
      if (!Registered().Get()) Registered() = Engine::Ref<T>(added);
    }
    return Registered().Get();
  }

  // The creation hook. Subclasses that override it call this first.
  void Awake() override {
    Engine::DontDestroyOnLoad(&Owner());
    T* self = static_cast<T*>(this);
    T* live = Registered().Get();
    if (live && live != self) {
      Engine::Destroy(&Owner());
      return;
    }
    Registered() = Engine::Ref<T>(self);
  }

 private:
  static Engine::Ref<T>& Registered() {
    static Engine::Ref<T> registered;
    return registered;
  }
};

}  // namespace Loom
