/*
 * Backs the multiplier slider with the player's saved level and coins.
 */
#include "game/play/SliderGameHandler.h"

#include "game/data/PlayerDataManager.h"

namespace Bramble {

using Marigold::PlayerDataManager;

int SliderGameHandler::GetMainlineLevel() { return PlayerDataManager::Instance().CurrMainlineLevel(); }

void SliderGameHandler::OfferReward(int num, int mul) {
  auto& player = PlayerDataManager::Instance();
  // `num` is added as it stands; `mul` is only passed on. The callback runs last and can read the
  // new balance.
  player.SetCoin(player.Coin() + num);
  if (OfferRewardAction) OfferRewardAction(num, mul);
}

int SliderGameHandler::GetTokenNum() { return PlayerDataManager::Instance().Coin(); }

}  // namespace Bramble
