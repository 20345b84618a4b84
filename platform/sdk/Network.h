#pragma once
// The phone's internet reachability, as the outside SDKs and the ad wrapper ask for it: the knob
// "stand_ins.network.reachable" (default true), unless a test has set it.
namespace Engine::Sdk {

class Network {
 public:
  static bool IsReachable();
  static void SetReachable(bool reachable);
};

}  // namespace Engine::Sdk
