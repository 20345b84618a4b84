/*
 * Runs the callbacks of a cancelled state and manages their registration. Register stores a
 * callback under an id, Dispose removes it by that id, and Cancel runs what is left, once.
 * CreateLinked builds on these by registering a callback on each given token that cancels the new
 * source.
 */
#include "platform/core/Cancellation.h"

#include "platform/core/Log.h"

namespace Engine {

void detail::CancellationState::Cancel() {
  if (cancelled) return;
  // The flag is set and the list emptied before any callback runs, so a callback may cancel again,
  // register or dispose without disturbing the loop.
  cancelled = true;
  auto pending = std::move(callbacks);
  callbacks.clear();
  for (auto& [id, callback] : pending) {
    try {
      callback();
    } catch (const std::exception& e) {
      LogError(std::string("cancellation callback threw: ") + e.what());
    }
  }
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& o) noexcept {
  if (this != &o) {
    Dispose();
    _state = std::move(o._state);
    _id = o._id;
    o._id = 0;
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (auto s = _state.lock()) {
    std::erase_if(s->callbacks, [this](const auto& entry) { return entry.first == _id; });
  }
  _state.reset();
  _id = 0;
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!_state) return {};
  if (_state->cancelled) {
    callback();
    return {};
  }
  int id = _state->nextId++;
  _state->callbacks.emplace_back(id, std::move(callback));
  return CancellationRegistration(_state, id);
}

std::shared_ptr<CancellationSource> CancellationSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
  auto source = std::make_shared<CancellationSource>();
  // Weak, so that the tokens' callbacks do not keep the linked state alive.
  std::weak_ptr<detail::CancellationState> weak = source->_state;
  for (const auto& token : tokens) {
    source->_links.push_back(token.Register([weak] {
      if (auto s = weak.lock()) s->Cancel();
    }));
  }
  return source;
}

}  // namespace Engine
