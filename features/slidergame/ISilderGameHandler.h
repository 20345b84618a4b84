#pragma once
// What the slider asks of the host game.
#include <vector>

namespace RevadadIvi::SliderGame {

class ISilderGameHandler {
 public:
  virtual ~ISilderGameHandler() = default;
  virtual int GetMainlineLevel() = 0;
  // Base reward in coins.
  virtual int GetBaseClaimNum() = 0;
  // The multiplier of each zone, left to right.
  virtual std::vector<int> GetMultipleList() = 0;
  // Grants num coins won with multiplier mul.
  virtual void OfferReward(int num, int mul) = 0;
  // The coin count shown on the slider.
  virtual int GetTokenNum() = 0;
};

}  // namespace RevadadIvi::SliderGame
