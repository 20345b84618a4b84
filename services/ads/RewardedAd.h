#pragma once
// A rewarded ad asked for by a popup, through the ad placement policy: the reward, failure and
// dismiss logs, and `onEarned` once the ad has closed after earning its reward, while the popup
// still exists. A failed or unrewarded ad changes nothing.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Marigold {

void ShowRewardAdFor(const std::string& placement, Engine::Ref<Engine::Component> popup,
                     std::function<void()> onEarned);

}  // namespace Marigold
