#pragma once
// A multicast callback with add, remove and raise, as the hub's notifications use it. Add returns
// a token for Remove. A raise calls the callbacks added before it, in order; what one of them
// throws is logged and the others still run. Main thread only.
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "framework/core/LogKit.h"

namespace Third {

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  int Add(Callback callback) {
    _callbacks.emplace_back(++_lastToken, std::move(callback));
    return _lastToken;
  }
  void Remove(int token) {
    std::erase_if(_callbacks, [token](const auto& entry) { return entry.first == token; });
  }
  bool Empty() const { return _callbacks.empty(); }
  std::size_t Count() const { return _callbacks.size(); }
  void Clear() { _callbacks.clear(); }

  void Invoke(Args... args) const {
    auto snapshot = _callbacks;  // callbacks may add or remove callbacks
    for (const auto& entry : snapshot) {
      try {
        entry.second(args...);
      } catch (const std::exception& e) {
        Loom::LogKit::Exception(e);
      }
    }
  }

 private:
  std::vector<std::pair<int, Callback>> _callbacks;
  int _lastToken = 0;
};

}  // namespace Third
