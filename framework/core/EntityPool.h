#pragma once
// A named pool of instances of one template node. Cached instances wait under an inactive root
// "<name> [Pool]" that survives scene loads; a full cache destroys what it cannot take.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Node.h"

namespace Loom {

class EntityPool {
 public:
  using Hook = std::function<void(Engine::Node* object)>;

  // Null (with the error log "poolName is null") for an empty name or a missing template.
  static std::shared_ptr<EntityPool> CreatePool(std::string poolName, Engine::NodePtr prefab, int capacity = 10,
                                                bool preload = false);
  ~EntityPool();

  // Instantiates `capacity` instances into the cache.
  void PreLoad();
  // A cached instance (skipping destroyed ones) or a new one, active, under `parent`, scale 1.
  Engine::Node* Spawn(Engine::Node* parent = nullptr, bool worldPositionStays = false);
  // True when the instance was cached; false (destroying it) when the cache is full.
  bool Recycle(Engine::Node* object);
  void RecycleAll();
  void OnSpawn(Hook hook) { _spawnHook = std::move(hook); }
  void OnRecycle(Hook hook) { _recycleHook = std::move(hook); }
  // Destroys the root with every cached instance; instances handed out are left alone.
  void Destroy();

  const std::string& PoolName() const { return _poolName; }
  int Capacity() const { return _capacity; }
  std::size_t CachedCount() const { return _cache.size(); }
  std::size_t ActiveCount() const { return _active.size(); }
  Engine::Node* Root() const { return _root.Get(); }

 private:
  EntityPool(std::string poolName, Engine::NodePtr prefab, int capacity);
  bool IsCached(const Engine::Node* object) const;

  std::string _poolName;
  Engine::NodePtr _prefab;
  int _capacity;
  std::vector<Engine::Ref<Engine::Node>> _cache;   // oldest first
  std::vector<Engine::Ref<Engine::Node>> _active;  // handed out, in order
  Engine::Ref<Engine::Node> _root;
  Hook _spawnHook;
  Hook _recycleHook;
};

}  // namespace Loom
