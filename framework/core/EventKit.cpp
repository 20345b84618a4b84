/*
 * Keeps callback lists under string ids and removes callbacks when their owners go away. Member
 * lists are never changed in place: each change builds a new list and swaps it in, so a running
 * dispatch can go on iterating the one it started with. One recursive mutex per bus guards the
 * state, because callbacks and stored removal entries call back into the same bus. A process-wide
 * registry of buses lets a dying owner reach each of them. Queued calls wait until Update runs
 * them in order.
 */
#include "framework/core/EventKit.h"

#include <algorithm>

#include "framework/core/LogKit.h"
#include "platform/core/MainThread.h"

namespace Loom {
namespace {

constexpr const char* kSignatureError = "参数类型或者数量错误！！！";

// Every live bus, so that a destroyed owner can be dropped from all of them.
struct Registry {
  std::mutex mutex;
  std::vector<EventKit*> kits;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();  // outlives every static bus
  return *registry;
}

}  // namespace

namespace detail {
std::uint64_t NextEventId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}
}  // namespace detail

EventOwner::EventOwner() : _ownerId(detail::NextEventId()) {}
// A copy gets an id of its own and starts unsubscribed, so destroying it does not drop the
// subscriptions of the source.
EventOwner::EventOwner(const EventOwner&) : _ownerId(detail::NextEventId()) {}
EventOwner::~EventOwner() {
  // Objects that never subscribed skip the walk over all buses.
  if (_subscribed) EventKit::ForgetOwner(_ownerId);
}

EventKit::EventKit() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.kits.push_back(this);
}

EventKit::~EventKit() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.kits, this);
}

void EventKit::AddOrRemoveEvent(std::string_view id, std::type_index type, Member member, const EventOwner* target,
                                bool isAdd) {
  ENGINE_ASSERT_MAIN_THREAD("the event bus");
  std::lock_guard lock(_mutex);
  auto it = _events.find(id);
  // Applies to removal too: a callback with another argument list can't match a member of this id.
  if (it != _events.end() && it->second.type != type) {
    LogKit::E(kSignatureError);
    return;
  }
  if (isAdd) {
    if (it == _events.end())
      it = _events.emplace(std::string(id), Registration{type, std::make_shared<Members>()}).first;
    if (target) member.target = target->OwnerId();
    auto members = std::make_shared<Members>(*it->second.members);
    members->push_back(member);
    it->second.members = std::move(members);
    if (target) {
      // Set here for the target; MakeMember sets it for the object a callback is bound to. Without
      // the flag the destructor would leave the subscription behind.
      target->_subscribed = true;
      _targets[target->OwnerId()].push_back(
          [this, key = std::string(id), type, member] { AddOrRemoveEvent(key, type, member, nullptr, false); });
    }
    return;
  }
  if (it == _events.end()) return;
  const Members& current = *it->second.members;
  // Searches backwards to find the newest match. For [A, B, A] and A, the distance from the match
  // to rend is 3, so index 2 is erased and the first A stays.
  auto last = std::find_if(current.rbegin(), current.rend(), [&](const Member& m) { return m.id == member.id; });
  if (last == current.rend()) return;
  auto members = std::make_shared<Members>(current);
  members->erase(members->begin() + (std::distance(last, current.rend()) - 1));
  // An id without members loses its registration and with it the fixed argument list; the next
  // subscription may choose another.
  if (members->empty())
    _events.erase(it);
  else
    it->second.members = std::move(members);
}

void EventKit::RemoveEventAll(std::string_view id) {
  std::lock_guard lock(_mutex);
  if (auto it = _events.find(id); it != _events.end()) _events.erase(it);
}

void EventKit::RemoveEventTarget(const EventOwner* target) {
  if (!target) return;
  std::lock_guard lock(_mutex);
  auto it = _targets.find(target->OwnerId());
  if (it == _targets.end()) return;
  // The entries are moved out first so that they outlive the erased map node. Each one locks the
  // mutex again, which works because it is recursive.
  auto entries = std::move(it->second);
  _targets.erase(it);
  for (auto& entry : entries) entry();
}

void EventKit::DropOwner(std::uint64_t owner) {
  std::lock_guard lock(_mutex);
  // A running dispatch still holds its old member list, so removal alone would not stop it;
  // Destroyed consults this note before each call.
  if (_dispatchDepth > 0) _destroyedDuringDispatch.push_back(owner);
  if (auto it = _targets.find(owner); it != _targets.end()) {
    auto entries = std::move(it->second);
    _targets.erase(it);
    for (auto& entry : entries) entry();
  }
  // The entries above cover subscriptions made with the owner as target. This pass finds callbacks
  // bound to the owner itself, whatever their target.
  for (auto it = _events.begin(); it != _events.end();) {
    const Members& current = *it->second.members;
    if (std::none_of(current.begin(), current.end(), [&](const Member& m) { return m.id.owner == owner; })) {
      ++it;
      continue;
    }
    auto members = std::make_shared<Members>(current);
    std::erase_if(*members, [&](const Member& m) { return m.id.owner == owner; });
    if (members->empty()) {
      it = _events.erase(it);
    } else {
      it->second.members = std::move(members);
      ++it;
    }
  }
}

void EventKit::ForgetOwner(std::uint64_t owner) {
  std::vector<EventKit*> kits;
  {
    // The registry lock is released before any bus lock is taken. A callback that destroys an
    // owner arrives here holding its bus lock, so nesting the two the other way round could
    // deadlock.
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    kits = registry.kits;
  }
  for (auto* kit : kits) kit->DropOwner(owner);
}

std::shared_ptr<const EventKit::Members> EventKit::Snapshot(std::string_view id, std::type_index type) {
  auto it = _events.find(id);
  if (it == _events.end()) return nullptr;
  if (it->second.type != type) {
    LogKit::E(kSignatureError);
    return nullptr;
  }
  return it->second.members;
}

bool EventKit::Destroyed(const Member& m) const {
  if (_destroyedDuringDispatch.empty()) return false;
  auto gone = [&](std::uint64_t owner) {
    // 0 means no owner or target, and real ids start at 1.
    return owner != 0 && std::find(_destroyedDuringDispatch.begin(), _destroyedDuringDispatch.end(), owner) !=
                             _destroyedDuringDispatch.end();
  };
  return gone(m.id.owner) || gone(m.target);
}

void EventKit::Enqueue(std::function<void()> entry) {
  std::lock_guard lock(_mutex);
  _queue.push_back(std::move(entry));
}

void EventKit::Update() {
  ENGINE_ASSERT_MAIN_THREAD("the event bus");
  for (;;) {
    std::function<void()> entry;
    {
      std::lock_guard lock(_mutex);
      if (_queue.empty()) return;
      entry = std::move(_queue.front());
      _queue.pop_front();
    }
    // Runs without the lock held by this loop. The entry looks up its members only now, so
    // callbacks removed since queuing are not called.
    entry();
  }
}

std::size_t EventKit::CallbackCount(std::string_view id) const {
  std::lock_guard lock(_mutex);
  auto it = _events.find(id);
  return it == _events.end() ? 0 : it->second.members->size();
}

}  // namespace Loom
