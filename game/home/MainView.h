#pragma once
// The home screen: the next mainline level on the play button, the coins, and the hint reward
// progress with its claim state.
#include <memory>

#include "framework/ui/UIView.h"
#include "game/play/GamePlayManager.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Marigold {

class MainView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::BaseLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Main/MainView.prefab"};
  static constexpr const char* PlayPage = "root/obj_play_page/";

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void ScriptGenerator() override;
  void Start() override;
  void AddEvent() override;
  void OnDestroy() override;

  void UpdateView();
  void UpdateHintStateView();
  void UpdateCoin();
  // Progress within the hint reward segment that holds the current mainline level.
  void GetLevelPassRewardProcess(int& number, int& maxNumber) const;

 private:
  void SetText(const char* path, const std::string& text) const;
  void Show(const char* path, bool show) const;
  void OnPlay();
  // The hint reward claim, or the progress of the segment while nothing waits.
  static void OnHints();

  int _bottomIndex = -1;
};

}  // namespace Marigold
