#pragma once
// The level-loading screen: the translated "loading" word with animated dots and, after two
// seconds, the download percentage the level controller reports.
#include <memory>
#include <string>

#include "framework/ui/UIView.h"

namespace Marigold {

class LoadingView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::BaseLayer, "Assets/Marigold/Bundles/Prefab/UI/Loading/LoadingView.prefab"};

  void Update() override;
  // Progress as a fraction 0..1.
  void SetProgress(float progress);
  // The percent text: the fraction with two decimals, "12.50 %".
  static std::string FormatPercent(float progress);

 private:
  float _allTime = 0;
  float _lastTime = 0;
  std::string _percentString;
};

}  // namespace Marigold
