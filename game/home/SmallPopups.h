#pragma once
// The small shared popups of the home screens: the modal text popup (network and ad failures),
// the hints offer of the result screen and the network-lost notice.
#include <memory>
#include <string>

#include "framework/ui/UIView.h"

namespace Marigold {

// Open argument [0]: the text, already translated.
class ToastPopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::PopupLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Common/ToastPopup.prefab"};

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void Start() override;
  void AddEvent() override;

 private:
  std::string _str;
};

// Confirm opens the hint reward popup; closed any other way it raises the popup's completion
// event itself, so the home screen hears of the end either way.
class HintsPopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::PopupLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Common/HintsPopup.prefab"};

  void Start() override;
  void AddEvent() override;
  void OnDestroy() override;
};

class NetWorkDisconnectPopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Common/NetWorkDisconnectPopup.prefab"};

  void Start() override;
  void AddEvent() override;
};

}  // namespace Marigold
