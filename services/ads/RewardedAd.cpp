/*
 * Hands AdManager three callbacks that work together through one shared flag, set by the reward
 * callback and read by the dismiss callback.
 */
#include "services/ads/RewardedAd.h"

#include <memory>
#include <utility>

#include "framework/core/LogKit.h"
#include "services/ads/AdManager.h"

namespace Marigold {

void ShowRewardAdFor(const std::string& placement, Engine::Ref<Engine::Component> popup,
                     std::function<void()> onEarned) {
  auto rewarded = std::make_shared<bool>(false);
  AdManager::Instance().ShowRewardAd(
      placement,
      [rewarded] {
        Loom::LogKit::I("AD Rewarded Success");
        *rewarded = true;
      },
      [](const std::string&) { Loom::LogKit::I("AD Rewarded Fail"); },
      [rewarded, popup, onEarned = std::move(onEarned)] {
        Loom::LogKit::I("AD Rewarded Dismiss");
        // AdManager runs this after either outcome, and a failure leaves the flag false. onEarned
        // must be set.
        if (*rewarded && popup) onEarned();
      });
}

}  // namespace Marigold
