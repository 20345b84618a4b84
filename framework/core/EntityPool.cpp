/*
 * Reuses instances of a template node instead of creating a new one for every request. Nodes move
 * between two lists: a spawn takes the oldest cached node or instantiates the template, and a
 * recycle puts the node back while there is room. Both lists hold references that turn null once a
 * node is destroyed elsewhere. The spawn hook sees a node that is fully set up, and the recycle
 * hook runs before the node returns under the inactive root.
 */
#include "framework/core/EntityPool.h"

#include <algorithm>

#include "framework/core/LogKit.h"

namespace Loom {

std::shared_ptr<EntityPool> EntityPool::CreatePool(std::string poolName, Engine::NodePtr prefab, int capacity,
                                                   bool preload) {
  if (poolName.empty() || !prefab) {
    LogKit::E("poolName is null");
    return nullptr;
  }
  std::shared_ptr<EntityPool> pool(new EntityPool(std::move(poolName), std::move(prefab), capacity));
  if (preload) pool->PreLoad();
  return pool;
}

EntityPool::EntityPool(std::string poolName, Engine::NodePtr prefab, int capacity)
    : _poolName(std::move(poolName)), _prefab(std::move(prefab)), _capacity(capacity) {
  auto root = Engine::Node::Create(_poolName + " [Pool]");
  Engine::DontDestroyOnLoad(root.get());
  root->SetActive(false);
  _root = Engine::Ref<Engine::Node>(root);
}

EntityPool::~EntityPool() = default;

bool EntityPool::IsCached(const Engine::Node* object) const {
  return std::any_of(_cache.begin(), _cache.end(), [&](const auto& ref) { return ref.Get() == object; });
}

void EntityPool::PreLoad() {
  for (int i = 0; i < _capacity; ++i) {
    auto instance = Engine::Instantiate(*_prefab, _root.Get(), true);
    _cache.emplace_back(instance);
  }
}

Engine::Node* EntityPool::Spawn(Engine::Node* parent, bool worldPositionStays) {
  Engine::NodePtr object;
  if (!_cache.empty()) {
    object = _cache.front().Lock();  // null when destroyed meanwhile: a new instance replaces it
    _cache.erase(_cache.begin());
  }
  if (!object) object = Engine::Instantiate(*_prefab);
  _active.emplace_back(object);
  object->SetParent(parent, worldPositionStays);
  if (!object->ActiveSelf()) object->SetActive(true);
  object->Rect().SetLocalScale({1, 1, 1});
  if (_spawnHook) _spawnHook(object.get());
  return object.get();
}

bool EntityPool::Recycle(Engine::Node* object) {
  if (!object || object->IsDestroyed()) return false;
  // Dead references go out together with this node, so _active also sheds instances that were
  // destroyed elsewhere.
  std::erase_if(_active, [&](const auto& ref) { return !ref.Get() || ref.Get() == object; });
  if (static_cast<int>(_cache.size()) >= _capacity || !_root) {
    // With capacity 2 and two nodes cached, a third is destroyed here. A node recycled twice is
    // already one of the two, so it must be left alive.
    if (!IsCached(object)) Engine::Destroy(object);
    return false;
  }
  if (_recycleHook) _recycleHook(object);
  if (!IsCached(object)) _cache.emplace_back(object);
  object->SetParent(_root.Get(), true);
  return true;
}

void EntityPool::RecycleAll() {
  // Recycle erases from _active, which would invalidate the iterators of a loop running over it,
  // hence the copy.
  auto active = _active;
  for (auto& ref : active) Recycle(ref.Get());
  _active.clear();
}

void EntityPool::Destroy() {
  Engine::Destroy(_root.Get());
  _cache.clear();
  _active.clear();
  _spawnHook = nullptr;
  _recycleHook = nullptr;
}

}  // namespace Loom
