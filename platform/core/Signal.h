#pragma once
// A multicast callback list. Listeners are added and removed by the id AddListener returns;
// persistent ones (set up with the object, as a template's would be) survive RemoveAllListeners
// and are the only ones a copy keeps. Invoke calls the listeners present when it starts, in the
// order they were added, so a listener may add or remove listeners meanwhile; what a listener
// throws is logged and the others still run. Main thread only.
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {
// Writes "a listener threw: <what>" to the engine log.
void LogListenerError(const std::exception& error);
}  // namespace Detail

template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal& other) : _nextId(other._nextId) { CopyPersistent(other); }
  Signal& operator=(const Signal& other) {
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
  // Removes the listeners added by AddListener.
  void RemoveAllListeners() {
    std::erase_if(_listeners, [](const Entry& e) { return !e.persistent; });
  }
  std::size_t ListenerCount() const { return _listeners.size(); }

  void Invoke(Args... args) const {
    auto snapshot = _listeners;
    for (const auto& e : snapshot) {
      if (!e.fn) continue;
      try {
        e.fn(args...);
      } catch (const std::exception& error) {
        Detail::LogListenerError(error);
      }
    }
  }

 private:
  struct Entry {
    int id;
    bool persistent;
    Callback fn;
  };
  void CopyPersistent(const Signal& other) {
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
