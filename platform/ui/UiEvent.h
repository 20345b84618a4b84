#pragma once
// A list of callbacks. Listeners added by code can be removed one by one or all at once;
// persistent ones (set up with the object, as a template's would be) stay.
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  UiEvent() = default;
  // Copies (of an instantiated object) keep only the persistent listeners.
  UiEvent(const UiEvent& other) : _nextId(other._nextId) { CopyPersistent(other); }
  UiEvent& operator=(const UiEvent& other) {
    if (this != &other) {
      _listeners.clear();
      _nextId = other._nextId;
      CopyPersistent(other);
    }
    return *this;
  }

  int AddListener(Callback fn) { return Add(std::move(fn), false); }
  int AddPersistentListener(Callback fn) { return Add(std::move(fn), true); }
  void RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
  }
  // Removes the listeners added by code.
  void RemoveAllListeners() {
    std::erase_if(_listeners, [](const Entry& e) { return !e.persistent; });
  }
  std::size_t ListenerCount() const { return _listeners.size(); }
  // Calls every listener; listeners may add or remove listeners meanwhile.
  void Invoke(Args... args) const {
    auto copy = _listeners;
    for (const auto& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    bool persistent;
    Callback fn;
  };
  void CopyPersistent(const UiEvent& other) {
    for (const auto& e : other._listeners)
      if (e.persistent) _listeners.push_back(e);
  }
  int Add(Callback fn, bool persistent) {
    _listeners.push_back({_nextId, persistent, std::move(fn)});
    return _nextId++;
  }
  std::vector<Entry> _listeners;
  int _nextId = 1;
};

}  // namespace Engine
