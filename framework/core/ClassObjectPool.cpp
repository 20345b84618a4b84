/*
 * Takes objects back into their type's cache, which only a Spawn of that type creates.
 */
#include "framework/core/ClassObjectPool.h"

#include <algorithm>

namespace Loom {

bool ClassObjectPool::RecycleAs(std::type_index type, std::shared_ptr<void> object) {
  std::lock_guard lock(_mutex);
  auto it = _caches.find(type);
  if (it == _caches.end()) return false;
  auto& cache = it->second;
  auto capacity = _capacities.find(type);
  int limit = capacity != _capacities.end() ? capacity->second : _defaultCapacity;
  if (static_cast<int>(cache.size()) >= limit) return false;
  if (std::find(cache.begin(), cache.end(), object) != cache.end()) return false;
  // Runs after every refusal, so the hook sees only objects that will be cached.
  if (_recycleHook) _recycleHook(object);
  cache.push_back(std::move(object));
  return true;
}

// The hooks survive; recycling is refused until a type is spawned again.
void ClassObjectPool::Destroy() {
  std::lock_guard lock(_mutex);
  _caches.clear();
  _capacities.clear();
}

}  // namespace Loom
