/*
 * Maps names to entity pools and forwards spawn, recycle and hook calls to the pool it finds.
 * Those calls look the name up through Find, which logs a missing one, while GetEntityPool and
 * DestroyEntityPool miss silently. Callers may share ownership of a pool, so the object can
 * outlive its map entry, though its Destroy has run by then.
 */
#include "framework/core/PoolKit.h"

#include "framework/core/LogKit.h"

namespace Loom {

std::shared_ptr<EntityPool> PoolKit::CreateEntityPool(const std::string& poolName, Engine::NodePtr prefab, int capacity,
                                                      bool preload) {
  if (auto it = _entityPools.find(poolName); it != _entityPools.end()) {
    LogKit::E("已存在对象池: " + poolName);
    return it->second;
  }
  // A null result is returned but not stored, so the name stays free for another try.
  auto pool = EntityPool::CreatePool(poolName, std::move(prefab), capacity, preload);
  if (pool) _entityPools.emplace(poolName, pool);
  return pool;
}

void PoolKit::DestroyEntityPool(std::string_view poolName) {
  auto it = _entityPools.find(poolName);
  if (it == _entityPools.end()) return;
  // The local pointer keeps the pool alive after the erase, and code that runs during its Destroy
  // no longer finds it by name.
  auto pool = it->second;
  _entityPools.erase(it);
  pool->Destroy();
}

std::shared_ptr<EntityPool> PoolKit::GetEntityPool(std::string_view poolName) const {
  auto it = _entityPools.find(poolName);
  return it == _entityPools.end() ? nullptr : it->second;
}

// The pointer is borrowed from the map; use it at once and do not keep it.
EntityPool* PoolKit::Find(std::string_view poolName) const {
  auto it = _entityPools.find(poolName);
  if (it != _entityPools.end()) return it->second.get();
  LogKit::E("不存在对象池: " + std::string(poolName));
  return nullptr;
}

Engine::Node* PoolKit::SpawnEntity(std::string_view poolName, Engine::Node* parent, bool worldPositionStays) {
  auto* pool = Find(poolName);
  return pool ? pool->Spawn(parent, worldPositionStays) : nullptr;
}

bool PoolKit::RecycleEntity(std::string_view poolName, Engine::Node* object) {
  if (auto* pool = Find(poolName)) return pool->Recycle(object);
  Engine::Destroy(object);
  return false;
}

void PoolKit::RecycleAllEntity(std::string_view poolName) {
  if (auto* pool = Find(poolName)) pool->RecycleAll();
}

void PoolKit::OnSpawnEntity(std::string_view poolName, EntityPool::Hook hook) {
  if (auto* pool = Find(poolName)) pool->OnSpawn(std::move(hook));
}

void PoolKit::OnRecycleEntity(std::string_view poolName, EntityPool::Hook hook) {
  if (auto* pool = Find(poolName)) pool->OnRecycle(std::move(hook));
}

void PoolKit::Destroy() {
  _classPool.Destroy();
  // With the pools moved to a local map, a callback that creates or destroys a pool during
  // teardown changes the member and not the map being iterated.
  auto pools = std::move(_entityPools);
  _entityPools.clear();
  for (auto& [name, pool] : pools) pool->Destroy();
}

}  // namespace Loom
