#pragma once
// The event bus (App::Event). Callbacks are registered under string ids; a dispatch runs every
// callback of its id at once, or queues the call for the next drain (EventKit::Update, once per
// frame). The first subscription of an id fixes its argument list; a callback or a dispatch with
// another list is refused with an error log.
//
// A callback's identity, which RemoveEvent matches, is
// - (object, member function) for a callback bound to an EventOwner: EventDelegate(this, &View::OnCoin);
// - the function for a plain function pointer;
// - the delegate itself for a lambda: keep the delegate (or a copy) to remove it later.
// Objects are told apart by an id that is never reused, not by their address. When an EventOwner
// is destroyed, every subscription bound to it or made with it as target is dropped, so a
// callback never runs on a freed object.
//
// Registration, removal and synchronous dispatch run on the main thread; a queued dispatch may
// come from any thread.
#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/MainThread.h"

namespace Loom {

class EventKit;

// Base of every object that subscribes with member functions or names itself as a target.
class EventOwner {
 public:
  EventOwner();
  EventOwner(const EventOwner&);
  EventOwner& operator=(const EventOwner&) { return *this; }
  virtual ~EventOwner();

  std::uint64_t OwnerId() const { return _ownerId; }

 private:
  friend class EventKit;
  const std::uint64_t _ownerId;
  mutable std::atomic<bool> _subscribed{false};
};

namespace detail {

// What RemoveEvent compares.
struct CallbackIdentity {
  const std::type_info* kind = nullptr;  // type of the function pointer, or of the lambda marker
  std::uint64_t owner = 0;               // owner id of a bound object, 0 for none
  std::uint64_t token = 0;               // unique id of a lambda delegate, 0 for none
  std::array<unsigned char, 16> function{};

  bool operator==(const CallbackIdentity& o) const {
    return (kind == o.kind || (kind && o.kind && *kind == *o.kind)) && owner == o.owner && token == o.token &&
           function == o.function;
  }
};

std::uint64_t NextEventId();

template <class F>
std::array<unsigned char, 16> FunctionBytes(F f) {
  static_assert(sizeof(F) <= 16, "function pointer too large");
  std::array<unsigned char, 16> bytes{};
  std::memcpy(bytes.data(), &f, sizeof(F));
  return bytes;
}

}  // namespace detail

// A callback taking Args (plain value types: EventDelegate<int, std::string>).
template <class... Args>
class EventDelegate {
  static_assert(((std::is_same_v<Args, std::decay_t<Args>>)&&...),
                "event arguments are plain value types (int, std::string), not references");

 public:
  using Function = std::function<void(const Args&...)>;

  // A member function of an EventOwner.
  template <class O, class C, class... P>
  requires std::derived_from<O, C> && std::derived_from<O, EventOwner> &&(sizeof...(P) == sizeof...(Args))
      EventDelegate(O* object, void (C::*method)(P...))
      : _owner(object) {
    _id.kind = &typeid(method);
    _id.owner = object->OwnerId();
    _id.function = detail::FunctionBytes(method);
    _fn = [object, method](const Args&... args) { (object->*method)(args...); };
  }
  template <class O, class C, class... P>
  requires std::derived_from<O, C> && std::derived_from<O, EventOwner> &&(sizeof...(P) == sizeof...(Args))
      EventDelegate(const O* object, void (C::*method)(P...) const)
      : _owner(object) {
    _id.kind = &typeid(method);
    _id.owner = object->OwnerId();
    _id.function = detail::FunctionBytes(method);
    _fn = [object, method](const Args&... args) { (object->*method)(args...); };
  }

  // A plain function.
  template <class... P>
  requires(sizeof...(P) == sizeof...(Args)) EventDelegate(void (*function)(P...)) {
    _id.kind = &typeid(function);
    _id.function = detail::FunctionBytes(function);
    _fn = [function](const Args&... args) { function(args...); };
  }

  // A lambda or any other callable; this delegate and its copies are one identity.
  template <class F>
  requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, EventDelegate> &&
           std::is_invocable_v<F&, const Args&...>) EventDelegate(F&& callable)
      : _fn(std::forward<F>(callable)) {
    _id.kind = &typeid(EventDelegate);
    _id.token = detail::NextEventId();
  }

  void operator()(const Args&... args) const { _fn(args...); }
  bool operator==(const EventDelegate& o) const { return _id == o._id; }

 private:
  friend class EventKit;
  Function _fn;
  detail::CallbackIdentity _id;
  const EventOwner* _owner = nullptr;
};

template <class O, class C, class... P>
EventDelegate(O*, void (C::*)(P...)) -> EventDelegate<std::decay_t<P>...>;
template <class O, class C, class... P>
EventDelegate(const O*, void (C::*)(P...) const) -> EventDelegate<std::decay_t<P>...>;
template <class... P>
EventDelegate(void (*)(P...)) -> EventDelegate<std::decay_t<P>...>;

class EventKit {
 public:
  EventKit();
  ~EventKit();
  EventKit(const EventKit&) = delete;
  EventKit& operator=(const EventKit&) = delete;

  // Subscribes; with a target, RemoveEventTarget(target) drops this subscription later.
  template <class... Args>
  void AddEvent(std::string_view id, const EventDelegate<Args...>& callback, const EventOwner* target = nullptr) {
    AddOrRemoveEvent(id, typeid(EventDelegate<Args...>), MakeMember(callback), target, true);
  }
  // Drops the most recently added callback equal to `callback`.
  template <class... Args>
  void RemoveEvent(std::string_view id, const EventDelegate<Args...>& callback) {
    AddOrRemoveEvent(id, typeid(EventDelegate<Args...>), MakeMember(callback), nullptr, false);
  }
  void RemoveEventAll(std::string_view id);
  void RemoveEventTarget(const EventOwner* target);

  // Runs the callbacks of `id` now, or queues the call for the next drain when `async`.
  void DispatchEvent(std::string_view id) { Dispatch<>(id, false); }
  template <class B>
  requires std::same_as<B, bool>
  void DispatchEvent(std::string_view id, B async) { Dispatch<>(id, async); }
  // DispatchEvent<int, std::string>(id, 3, "text") or (id, 3, "text", true) to queue.
  template <class T1, class... Rest>
  void DispatchEvent(std::string_view id, const std::type_identity_t<T1>& a1, const std::type_identity_t<Rest>&... rest,
                     bool async = false) {
    Dispatch<T1, Rest...>(id, async, a1, rest...);
  }

  // Runs every queued dispatch, also those queued while draining.
  void Update();

  // Number of callbacks under an id (for tests and diagnostics).
  std::size_t CallbackCount(std::string_view id) const;

 private:
  struct Member {
    detail::CallbackIdentity id;
    std::shared_ptr<const void> fn;  // EventDelegate<Args...>::Function
    std::uint64_t target = 0;        // owner id of the subscription's target, 0 for none
  };
  using Members = std::vector<Member>;
  struct Registration {
    std::type_index type;
    std::shared_ptr<const Members> members;
  };

  template <class... Args>
  static Member MakeMember(const EventDelegate<Args...>& callback) {
    if (callback._owner) callback._owner->_subscribed = true;
    return {callback._id, std::make_shared<typename EventDelegate<Args...>::Function>(callback._fn)};
  }

  void AddOrRemoveEvent(std::string_view id, std::type_index type, Member member, const EventOwner* target, bool isAdd);
  // The members of `id` if its type is `type`; null (with the error log on a type mismatch) otherwise.
  std::shared_ptr<const Members> Snapshot(std::string_view id, std::type_index type);
  void Enqueue(std::function<void()> entry);
  void DropOwner(std::uint64_t owner);
  static void ForgetOwner(std::uint64_t owner);
  friend class EventOwner;

  template <class... Args>
  void Dispatch(std::string_view id, bool async, const Args&... args) {
    if (async) {
      {
        std::lock_guard lock(_mutex);
        if (!_events.count(id)) return;
      }
      Enqueue([this, key = std::string(id), stored = std::make_tuple(args...)] {
        std::apply([&](const Args&... a) { Invoke<Args...>(key, a...); }, stored);
      });
      return;
    }
    ENGINE_ASSERT_MAIN_THREAD("the event bus");
    Invoke<Args...>(id, args...);
  }

  // Runs the members registered when the dispatch began, except those whose object or target was
  // destroyed by an earlier member of this same dispatch.
  template <class... Args>
  void Invoke(std::string_view id, const Args&... args) {
    std::lock_guard lock(_mutex);
    auto members = Snapshot(id, typeid(EventDelegate<Args...>));
    if (!members) return;
    using Function = typename EventDelegate<Args...>::Function;
    DispatchScope scope(*this);
    for (const auto& m : *members)
      if (!Destroyed(m)) (*static_cast<const Function*>(m.fn.get()))(args...);
  }

  // Owners destroyed while a synchronous dispatch runs, noted until the outermost one ends.
  struct DispatchScope {
    explicit DispatchScope(EventKit& kit) : kit(kit) { ++kit._dispatchDepth; }
    ~DispatchScope() {
      if (--kit._dispatchDepth == 0) kit._destroyedDuringDispatch.clear();
    }
    EventKit& kit;
  };
  bool Destroyed(const Member& m) const;

  mutable std::recursive_mutex _mutex;
  std::map<std::string, Registration, std::less<>> _events;
  std::deque<std::function<void()>> _queue;
  std::map<std::uint64_t, std::vector<std::function<void()>>> _targets;
  int _dispatchDepth = 0;
  std::vector<std::uint64_t> _destroyedDuringDispatch;
};

}  // namespace Loom
