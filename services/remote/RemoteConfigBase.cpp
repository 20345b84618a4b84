/*
 * Keeps the list of pending record reactions behind one process-wide open flag, so that they can
 * be dropped together and later ones refused.
 */
#include "services/remote/RemoteConfigBase.h"

#include <vector>

#include "services/common/Callbacks.h"

namespace Third {
namespace {

struct State {
  bool open = true;
  std::vector<int> tokens;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

bool RecordSubscriptions::IsOpen() { return Current().open; }

int RecordSubscriptions::Add(std::function<void(bool)> reaction) {
  if (!Current().open) return 0;
  int token = Callbacks::Remote::OnRemoteFetchComplete.AddListener(std::move(reaction));
  Current().tokens.push_back(token);
  return token;
}

void RecordSubscriptions::Remove(int token) {
  // 0 is what Add returns once closed, so there is no listener to remove.
  if (token == 0) return;
  Callbacks::Remote::OnRemoteFetchComplete.RemoveListener(token);
  std::erase(Current().tokens, token);
}

void RecordSubscriptions::Close() {
  auto& state = Current();
  state.open = false;
  // Dropping a listener also releases the record that its closure keeps alive.
  for (int token : state.tokens) Callbacks::Remote::OnRemoteFetchComplete.RemoveListener(token);
  state.tokens.clear();
}

void RecordSubscriptions::ResetForTests() { Current() = State{}; }

}  // namespace Third
