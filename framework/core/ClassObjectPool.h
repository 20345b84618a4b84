#pragma once
// Reuse of plain objects, one cache per type. Objects are shared_ptrs: Spawn hands one out,
// Recycle takes it back (at most `capacity` per type, each object at most once). Thread-safe.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "framework/core/LogKit.h"

namespace Loom {

class ClassObjectPool {
 public:
  using Hook = std::function<void(const std::shared_ptr<void>& object)>;

  explicit ClassObjectPool(int defaultCapacity) : _defaultCapacity(defaultCapacity) {}

  // A cached T (the oldest first) or a new one; the spawn hook runs on either.
  template <class T>
  std::shared_ptr<T> Spawn() {
    std::lock_guard lock(_mutex);
    auto& cache = _caches[typeid(T)];
    std::shared_ptr<T> object;
    if (!cache.empty()) {
      object = std::static_pointer_cast<T>(cache.front());
      cache.erase(cache.begin());
    }
    if (!object) object = std::make_shared<T>();
    if (_spawnHook) _spawnHook(object);
    return object;
  }

  // False for null, for a type never spawned here, for a full cache and for an object already cached.
  template <class T>
  bool Recycle(const std::shared_ptr<T>& object) {
    if (!object) {
      LogKit::E("回收的对象为空");
      return false;
    }
    return RecycleAs(TypeOf(object), object);
  }

  template <class T>
  void SetCapacity(int capacity) {
    std::lock_guard lock(_mutex);
    _capacities[typeid(T)] = capacity;
  }
  template <class T>
  void DestroyCache() {
    std::lock_guard lock(_mutex);
    _caches.erase(typeid(T));
  }
  // Empties and removes every cache, then forgets the capacities.
  void Destroy();

  void OnSpawn(Hook hook) { _spawnHook = std::move(hook); }
  void OnRecycle(Hook hook) { _recycleHook = std::move(hook); }

  template <class T>
  std::size_t CachedCount() const {
    std::lock_guard lock(_mutex);
    auto it = _caches.find(typeid(T));
    return it == _caches.end() ? 0 : it->second.size();
  }

 private:
  template <class T>
  static std::type_index TypeOf(const std::shared_ptr<T>& object) {
    if constexpr (std::is_polymorphic_v<T>)
      return typeid(*object);
    else
      return typeid(T);
  }
  bool RecycleAs(std::type_index type, std::shared_ptr<void> object);

  mutable std::recursive_mutex _mutex;
  int _defaultCapacity;
  std::map<std::type_index, int> _capacities;
  std::map<std::type_index, std::vector<std::shared_ptr<void>>> _caches;
  Hook _spawnHook;
  Hook _recycleHook;
};

}  // namespace Loom
