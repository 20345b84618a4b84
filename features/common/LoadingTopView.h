#pragma once
// The overlay shown while a feature's package downloads: the translated "room_loading" text with
// dots that cycle every 200 ms and the progress in percent, and a close button that the opener
// shows when the player may give up; closing runs CloseAction, then closes the overlay.
#include <functional>
#include <memory>
#include <string>

#include "framework/ui/UIView.h"

namespace RevadadIvi::Common {

class LoadingTopView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/RevadadIvi/Common/Bundles/Prefab/UI/LoadingTopView.prefab"};

  void AddEvent() override;
  void OnEnter() override;
  void Update() override;

  void SetProgress(float progress) { _progress = progress; }
  void SetCloseButtonVisible(bool visible);
  // "{text}{dots} {percent}%": the dots are `tick` mod 4, the percent the progress rounded to four
  // decimal places (ties to even) times 100.
  static std::string FormatLoading(const std::string& text, int tick, float progress);

  std::function<void()> CloseAction;

 private:
  void ShowText();

  std::string _text;
  float _progress = 0;
  float _elapsed = 0;
  int _tick = 0;
};

}  // namespace RevadadIvi::Common
