#pragma once
// The check-mode loading overlay. Open arguments: [0] the kind (required), [1] optional cancel
// action. A cancellable overlay shows its cancel button after three seconds; the button closes the
// overlay and runs the action. Opening it again while open keeps the first kind and action.
#include <functional>
#include <memory>

#include "framework/ui/UIView.h"

namespace Marigold {

class CheckLoadingView : public Loom::UIView {
 public:
  enum class LoadingType { Normal = 0, CanCancel = 1 };
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::BaseLayer, "Assets/Marigold/Bundles/Prefab/UI/Loading/CheckLoadingView.prefab"};
  static constexpr int CancelDelayMs = 3000;

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void Start() override;
  void AddEvent() override;

  // Closes the overlay, then runs the callback when one is given.
  static void CloseLoading(std::function<void()> callback);
  // "{0:P}" of the progress in the loading text.
  void SetProgress(float progress);

 private:
  LoadingType _loadingType = LoadingType::Normal;
  std::function<void()> _onCancel;
};

}  // namespace Marigold
