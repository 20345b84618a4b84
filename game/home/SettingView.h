#pragma once
// The settings popup: switches for sound effects, music and vibration (each kept by its owner
// across restarts), the help mail to the support address, and either the version line with the
// privacy and terms pages (from the home screen) or the home and continue buttons (from a level,
// open argument [true]). Ten taps on the version line within one opening open the debug menu.
#include <memory>
#include <string>

#include "framework/ui/UIView.h"

namespace Marigold {

class SettingView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Setting/SettingView.prefab"};
  static constexpr int VersionTapsToDebugMenu = 10;
  static constexpr const char* Content = "root/img_bg/";
  // Settings values (the support address and the web host of the two pages).
  static constexpr const char* SupportMailKey = "support.mail";
  static constexpr const char* WebHostKey = "support.web_host";

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void Start() override;
  void AddEvent() override;
  void OnDeviceBack() override;

  // Exactly one button of each switch shows: "_on" while the setting is on.
  void RefreshButtonState();
  bool IsLevel() const { return _isLevel; }

 private:
  void Show(const std::string& path, bool show) const;
  void Wire(const std::string& path, std::function<void()> action, bool plain = false);
  void OnVersion();
  void OnHelp();
  void OnHome();
  static void OpenPage(const char* page);

  bool _isLevel = false;
  int _clickVersionCount = 0;
};

}  // namespace Marigold
