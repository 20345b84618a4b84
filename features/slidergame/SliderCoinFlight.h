#pragma once
// What both slider presentations share: the zone under the arrow and the coins that fly from a
// button into the coin counter, one coin for every 50 granted.
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class Node;
class Text;
}  // namespace Engine

namespace RevadadIvi::SliderGame {

// The zone whose left border is the last one at or left of x (zone 0 before the first border).
int ZoneIndex(float x, const std::vector<float>& borders);

struct CoinFlight {
  Engine::Ref<Engine::Node> coinTemplate;  // one flying coin
  Engine::Ref<Engine::Node> target;        // where the coins land
  Engine::Ref<Engine::Node> coinIcon;      // pulses on every landing
  Engine::Ref<Engine::Text> coinText;      // the counter
  Engine::Ref<Engine::Node> space;         // the rectangle the coins fly in
  float dropSeconds = 0.1f, pathSeconds = 0.5f, pulseSeconds = 0.15f, lastWaitSeconds = 0.15f;
};

inline constexpr int kCoinsPerFlyingCoin = 50;
inline constexpr const char* kCoinSound = "Assets/RevadadIvi/SliderGame/Bundles/Audio/Sound/room_award_gold.mp3";

// Flies num coins from `from`, one every 50 ms, adding 50 to *shown and to the counter as each
// lands; `done` runs lastWaitSeconds after the last one lands, or at once when num is 0. Ends
// quietly when `owner` is destroyed.
Engine::Task<void> FlyCoins(CoinFlight flight, int num, Engine::Ref<Engine::Node> from, int* shown,
                            Engine::Ref<Engine::Node> owner, std::function<void()> done);

}  // namespace RevadadIvi::SliderGame
