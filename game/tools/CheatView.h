#pragma once
// The debug menu: behind the access-code panel (shown on every open; the code comes from the
// settings file and is never logged or shown), the check-mode entry, the debug switches, setters
// for coins and the current level, simulated paid ad impressions, the ad SDK's mediation debugger
// and a copy of the push-messaging token. The settings panel opens it with CheatView::Open().
#include <memory>
#include <string>

#include "framework/ui/UIView.h"

namespace Marigold {

class CheatView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::BaseLayer, "Assets/Marigold/Bundles/Prefab/UI/CheckMode/CheatView.prefab"};
  static constexpr const char* Menu = "root/ScrollView/Viewport/Content/menu/";
  static constexpr const char* ReviewerName = "tester";

  // The settings panel's door: opens the menu (behind its access-code panel).
  static CheatView* Open();

  void Start() override;
  void AddEvent() override;

  enum class AdFormat { Banner, Interstitial, Rewarded };
  // One simulated paid impression of the format, through the real revenue path.
  static void SimulateRevenue(AdFormat format);

 private:
  void OnEnterCode();
  void OnMenuButton(const char* name, std::function<void()> action);
  std::string InputText(const char* name) const;
  static void CopyPushToken();
};

}  // namespace Marigold
