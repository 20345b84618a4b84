#pragma once
// The views the review requests drive: the check-mode loading overlay and the debug menu, through
// the view kit. The game root installs one into CheckPsdManager.
#include "game/tools/CheckPsdManager.h"

namespace Marigold {

class CheckModeViews : public ICheckModeViews {
 public:
  void OpenLoading(std::function<void()> cancel) override;
  void CloseLoading() override;
  void CloseCheatView() override;
};

}  // namespace Marigold
