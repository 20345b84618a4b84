#pragma once
// The small shared popups of the home screens: the modal text popup (network and ad failures),
// the hints offer of the result screen and the network-lost notice.
#include <memory>
#include <string>

#include "features/common/TranslatedView.h"

namespace Marigold {

// Open argument [0]: the text, already translated.
class ToastPopup : public RevadadIvi::Common::TranslatedView {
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
class HintsPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::PopupLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Common/HintsPopup.prefab"};

  void AddEvent() override;
  void OnDestroy() override;
};

class NetWorkDisconnectPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Common/NetWorkDisconnectPopup.prefab"};

  void AddEvent() override;
};

}  // namespace Marigold
