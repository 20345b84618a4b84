#pragma once
// The pools (App::Pool): one class-object pool (default capacity 50 per type) and any number of
// named entity pools.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/ClassObjectPool.h"
#include "framework/core/EntityPool.h"

namespace Loom {

class PoolKit {
 public:
  PoolKit() : _classPool(50) {}

  template <class T>
  std::shared_ptr<T> SpawnClassObject() {
    return _classPool.Spawn<T>();
  }
  template <class T>
  bool RecycleClassObject(const std::shared_ptr<T>& object) {
    return _classPool.Recycle(object);
  }
  void OnSpawnClassObject(ClassObjectPool::Hook hook) { _classPool.OnSpawn(std::move(hook)); }
  void OnRecycleClassObject(ClassObjectPool::Hook hook) { _classPool.OnRecycle(std::move(hook)); }
  template <class T>
  void SetCapacityClass(int capacity) {
    _classPool.SetCapacity<T>(capacity);
  }
  template <class T>
  void DestroyClassObjectPool() {
    _classPool.DestroyCache<T>();
  }
  void DestroyAllClassObjectPool() { _classPool.Destroy(); }
  ClassObjectPool& ClassPool() { return _classPool; }

  // An existing name logs "已存在对象池: " + name and returns the existing pool unchanged.
  std::shared_ptr<EntityPool> CreateEntityPool(const std::string& poolName, Engine::NodePtr prefab, int capacity = 10,
                                               bool preload = false);
  void DestroyEntityPool(std::string_view poolName);
  std::shared_ptr<EntityPool> GetEntityPool(std::string_view poolName) const;
  // The operations on a named pool log "不存在对象池: " + name when there is none.
  Engine::Node* SpawnEntity(std::string_view poolName, Engine::Node* parent = nullptr, bool worldPositionStays = false);
  // Without such a pool the object is destroyed.
  bool RecycleEntity(std::string_view poolName, Engine::Node* object);
  void RecycleAllEntity(std::string_view poolName);
  void OnSpawnEntity(std::string_view poolName, EntityPool::Hook hook);
  void OnRecycleEntity(std::string_view poolName, EntityPool::Hook hook);

  // Teardown: the class pool, then every entity pool.
  void Destroy();

 private:
  EntityPool* Find(std::string_view poolName) const;

  ClassObjectPool _classPool;
  std::map<std::string, std::shared_ptr<EntityPool>, std::less<>> _entityPools;
};

}  // namespace Loom
