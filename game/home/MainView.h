#pragma once
// The home screen. The remote record "mian_view_config" picks its page each time it starts: the
// normal page (play button, hint reward progress, coins, room button) with the tab bar, the simple
// page A (play button and hints only) or the simple page B (the level grid) with the tab bar. The
// tab bar's home tab shows the room list page.
#include <memory>
#include <string>
#include <string_view>

#include "framework/ui/UIView.h"
#include "platform/core/Ref.h"

namespace Marigold {

class MainBottom;

enum class MainViewType { AView = 0, Normal = 1, BView = 2 };

class MainView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::BaseLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Main/MainView.prefab"};
  static constexpr const char* PlayPage = "root/obj_play_page/";
  static constexpr const char* PageA = "root/obj_simple_A_play_page/";
  static constexpr const char* PageB = "root/obj_simple_B_play_page/";
  static constexpr const char* HomePage = "root/obj_home_page";
  static constexpr const char* BottomMenu = "root/m_item_bottom";
  // The room bars: full width and height on the normal page and on page B; a bar that is not empty
  // is never narrower than MinBarWidth.
  static constexpr float BarWidth = 314, BarHeight = 53, BarWidthB = 424, BarHeightB = 64, MinBarWidth = 70;
  static constexpr float PlayWidthShort = 467, PlayWidthLong = 560, PlayHeight = 175;

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void ScriptGenerator() override;
  void Start() override;
  void AddEvent() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void UpdateView();
  void UpdateRoomView();
  void UpdateHintStateView();
  void UpdateCoin();
  // Progress within the hint reward segment that holds the current mainline level.
  void GetLevelPassRewardProcess(int& number, int& maxNumber) const;
  void AdjustBtnPlaySize(bool isShort);
  void OnRefreshView(int type);
  void OnCheckMainViewMode();

  // The home guide lifts the hint button above its mask and hides the play effect meanwhile.
  void SetHintsLayer();
  void TryResetHintsLayer();
  void SetEffectShow(bool isShow);

  // The room bar's width for done of total pieces, on a bar of that full width.
  static float RoomBarWidth(int done, int total, float fullWidth);
  static int MainViewTypeNow();
  MainBottom* Bottom() const;

 private:
  void SetText(std::string_view path, const std::string& text) const;
  void Show(std::string_view path, bool show) const;
  void SetBar(std::string_view path, int done, int total, float fullWidth, float height) const;
  void Wire(std::string_view path, std::function<void()> action);
  void OnPlay();
  void OnHints();
  void OpenSettings();
  void OnBottomHomeClickButton();
  void OnBottomPlayClickButton();
  void ShowHintsRewardGuide();

  int bottomIndex = -1;
  Engine::Ref<MainBottom> _bottom;
  Engine::Ref<Engine::Node> mainBottomMenu;
};

}  // namespace Marigold
