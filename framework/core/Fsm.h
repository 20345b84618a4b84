#pragma once
// A small state machine with an owner. States are identified by their class, created on first use
// and kept until the machine is destroyed. A transition is two-phase: the leaving state gets a
// callback and the new state is entered only when that callback runs, so a state can hold the
// switch (for an exit animation, say). A string-keyed data map carries flags to views.
// Main thread only.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/core/LogKit.h"
#include "framework/core/ObjectArray.h"

namespace Loom {

template <class T>
class Fsm;

template <class T>
class FsmState {
 public:
  virtual ~FsmState() = default;

  // The machine holding the state; set when the state is added to it.
  Fsm<T>* CurrFsm = nullptr;

  virtual void OnEnter(const ObjectArray& args) { (void)args; }
  virtual void OnUpdate() {}
  // Another state was requested. Call `callback` (now or later) to let the switch happen; it is
  // empty when the machine is being destroyed.
  virtual void OnLeave(std::function<void()> callback) {
    if (callback) callback();
  }
  virtual void OnDestroy() {}
};

template <class T>
class Fsm {
 public:
  // A state class for the runtime form of ChangeState: StateType::Of<ProcedureGame>().
  struct StateType {
    std::type_index type;
    std::function<std::unique_ptr<FsmState<T>>()> create;

    template <class TState>
    static StateType Of() {
      static_assert(std::is_base_of_v<FsmState<T>, TState>, "a state derives from FsmState<T>");
      return {typeid(TState), [] { return std::unique_ptr<FsmState<T>>(new TState()); }};
    }
  };

  explicit Fsm(T* owner) : Owner(owner) {}
  Fsm(const Fsm&) = delete;
  Fsm& operator=(const Fsm&) = delete;
  ~Fsm() { *_alive = false; }

  T* Owner;

  // Registers the state under its class; a class already registered keeps its first object.
  void AddState(std::unique_ptr<FsmState<T>> state) {
    if (!state) return;
    state->CurrFsm = this;
    std::type_index type = typeid(*state);
    if (_states.count(type)) return;
    _order.push_back(type);
    _states.emplace(type, std::move(state));
  }

  template <class TState>
  void ChangeState(ObjectArray args = {}) {
    ChangeState(StateType::template Of<TState>(), std::move(args));
  }

  void ChangeState(const StateType& type, ObjectArray args = {}) {
    if (!_states.count(type.type)) AddState(type.create());
    if (_current) {
      _prevType = _currentType;
      auto alive = _alive;
      _current->OnLeave([this, alive, target = type.type, args = std::move(args)] {
        if (*alive) Enter(target, args);
      });
      return;
    }
    Enter(type.type, args);
  }

  // The state of class TState, or null when it was never added.
  template <class TState>
  TState* GetState() const {
    auto it = _states.find(typeid(TState));
    return it == _states.end() ? nullptr : static_cast<TState*>(it->second.get());
  }

  // The class of the state entered last (kept after Destroy).
  std::optional<std::type_index> GetCurrStateType() const { return _currentType; }
  // The class that was current when the last transition away from a state was requested.
  std::optional<std::type_index> GetPrevStateType() const { return _prevType; }
  FsmState<T>* CurrentState() const { return _current; }

  void Update() {
    if (_current) _current->OnUpdate();
  }

  // Tells the current state to leave (without a callback), destroys every state in the order
  // they were added, and clears the states and the data.
  void Destroy() {
    if (_current) _current->OnLeave(nullptr);
    for (const auto& type : _order) {
      auto it = _states.find(type);
      if (it != _states.end()) it->second->OnDestroy();
    }
    _current = nullptr;
    _states.clear();
    _order.clear();
    _data.clear();
  }

  // The value stored under the key; the default of T2 when absent or stored with another type
  // (the latter is logged).
  template <class T2>
  T2 GetData(std::string_view key) const {
    auto it = _data.find(key);
    if (it == _data.end()) return T2{};
    if (const T2* value = std::any_cast<T2>(&it->second)) return *value;
    LogKit::E("Fsm data \"" + std::string(key) + "\" holds another type");
    return T2{};
  }

  template <class T2>
  void SetData(std::string_view key, T2 value) {
    if constexpr (std::is_convertible_v<T2, std::string_view> && !std::is_same_v<T2, std::string>)
      _data.insert_or_assign(std::string(key), std::any(std::string(value)));
    else
      _data.insert_or_assign(std::string(key), std::any(std::move(value)));
  }

 private:
  void Enter(std::type_index target, const ObjectArray& args) {
    auto it = _states.find(target);
    if (it == _states.end()) return;  // the machine was destroyed meanwhile
    _current = it->second.get();
    _currentType = target;
    _current->OnEnter(args);
  }

  std::map<std::type_index, std::unique_ptr<FsmState<T>>> _states;
  std::vector<std::type_index> _order;
  std::map<std::string, std::any, std::less<>> _data;
  FsmState<T>* _current = nullptr;
  std::optional<std::type_index> _currentType;
  std::optional<std::type_index> _prevType;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Loom
