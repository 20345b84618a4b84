#pragma once
// What a view class declares about itself: its layer, the asset path of its template (also the
// resource tag of the template) and whether closing hides it instead of destroying it.
//
//   class SettingView : public Loom::UIView {
//    public:
//     static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::PopupLayer,
//                                                            "Assets/Marigold/Bundles/UI/Setting/SettingView.prefab"};
//     ...
//   };
#include <concepts>
#include <cstdint>
#include <string>

namespace Loom {

// The layers of views, bottom first. Each name is also the canvas sorting layer of its views.
enum class UILayer : std::int32_t {
  SceneLayer = 0,
  BaseLayer = 1,
  MiddleLayer = 2,
  PopupLayer = 3,
  TopLayer = 4,
  NotifyLayer = 5,
};
inline constexpr int kUILayerCount = 6;

struct UIViewAttribute {
  UILayer uiLayer = UILayer::BaseLayer;
  std::string path;
  bool hideWhenRemove = false;
};

// Whether a view class declares `static const UIViewAttribute ViewAttribute`.
template <class T>
concept HasViewAttribute = requires {
  { T::ViewAttribute } -> std::convertible_to<const UIViewAttribute&>;
};

}  // namespace Loom
