/*
 * Answers whether the network is reachable from a value set at run time, or from a knob while none
 * has been set.
 */
#include "platform/sdk/Network.h"

#include <optional>

#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {
namespace {
struct State {
  // Empty means not set, which differs from a set false: that one overrides the knob.
  std::optional<bool> reachable;
};
}  // namespace

bool Network::IsReachable() {
  auto& state = EpochState<State>();
  return state.reachable.value_or(KnobBool("network", "reachable", true));
}

void Network::SetReachable(bool reachable) {
  EpochState<State>().reachable = reachable;
  Journal::Record("network", "SetReachable", {{"reachable", reachable}});
}

}  // namespace Engine::Sdk
