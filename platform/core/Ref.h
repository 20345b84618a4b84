#pragma once
// A non-owning reference to a node or component that reads as null once its target is destroyed.
#include <memory>

namespace Engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : _ptr(p) {}
  template <class U>
  Ref(const Ref<U>& other) : _ptr(other.Weak()) {}
  template <class U>
  Ref(const std::shared_ptr<U>& p) : _ptr(std::shared_ptr<T>(p)) {}
  // From a raw pointer to an object that the tree owns (every Node and Component is).
  Ref(T* raw) {
    if (raw) _ptr = std::static_pointer_cast<T>(raw->SharedFromThis());
  }

  T* Get() const {
    T* p = _ptr.lock().get();  // the tree keeps the target alive while it exists
    return (p && !p->IsDestroyed()) ? p : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  std::shared_ptr<T> Lock() const { return Get() ? _ptr.lock() : nullptr; }
  const std::weak_ptr<T>& Weak() const { return _ptr; }
  void Reset() { _ptr.reset(); }

 private:
  std::weak_ptr<T> _ptr;
};

}  // namespace Engine
