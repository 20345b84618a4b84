#pragma once
// The game's side of the multiplier slider: the player's level and coins, a base reward of 100
// coins, the zones' multipliers 2, 3, 5, 3, 2, and the reward paid into the coins.
#include <functional>
#include <vector>

#include "features/slidergame/ISilderGameHandler.h"

namespace Bramble {

class SliderGameHandler : public RevadadIvi::SliderGame::ISilderGameHandler {
 public:
  static constexpr int kBaseClaimNum = 100;

  int GetMainlineLevel() override;
  int GetBaseClaimNum() override { return kBaseClaimNum; }
  std::vector<int> GetMultipleList() override { return {2, 3, 5, 3, 2}; }
  // Adds num coins (stored at once), then tells OfferRewardAction when set.
  void OfferReward(int num, int mul) override;
  int GetTokenNum() override;

  std::function<void(int num, int mul)> OfferRewardAction;
};

}  // namespace Bramble
