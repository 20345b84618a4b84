#pragma once
// The hint reward popups. GameCollectHintsPopup hands unclaimed hints over to the player's stock
// with a flight of hint icons into a hint counter: from the result screen (open argument [0] true)
// the player claims 2 hints or, after a rewarded ad, 4; from home every unclaimed hint is credited
// at once. The stock is saved before any flight starts, so closing the popup early loses nothing;
// its destruction raises "GameCollectHintsPopupCompleteEvent".
// GameCollectHintsNofullPopup shows how far the player is in the current reward segment.
#include <memory>
#include <vector>

#include "features/common/TranslatedView.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class Button;
class CanvasGroup;
class Slider;
class Text;
}  // namespace Engine

namespace Marigold {

class OffsetAnimationComp;

class GameCollectHintsPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Game/GameCollectHintsPopup.prefab"};
  static constexpr const char* OpenSound = "Assets/Marigold/Bundles/Audio/Sound/settlement_firework_paper.mp3";
  static constexpr const char* ArriveSound = "Assets/Marigold/Bundles/Audio/Sound/obtain_props.mp3";
  static constexpr int ClaimedHints = 2;

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void ScriptGenerator() override;
  void Start() override;
  void AddEvent() override;
  void OnDestroy() override;

  // The icons' flight into the counter, then the counter slides away and the popup closes.
  Engine::Task<void> PlayRewardAnimation();

 private:
  void OnClaim();
  void OnClaimMultiple();
  void OnClaimMultipleDismissed();
  // Both claim buttons leave and the counter appears.
  void HideClaimButtons();
  void ShowReward() const;

  Engine::Ref<Engine::Node> img_reward_template;
  Engine::Ref<Engine::Node> img_reward;
  Engine::Ref<Engine::Node> img_reward_bg;
  Engine::Ref<Engine::Text> txt_reward;
  Engine::Ref<Engine::CanvasGroup> cg_hints_bg_parent;
  Engine::Ref<Engine::Node> img_hints_bg;
  Engine::Ref<Engine::Node> img_red;
  Engine::Ref<Engine::Text> txt_red;
  Engine::Ref<Engine::Node> obj_hints_target;
  Engine::Ref<Engine::Button> btn_claim_multiple;
  Engine::Ref<Engine::Button> btn_claim;
  Engine::Ref<Engine::Node> obj_bezier_control_point;

  std::vector<Engine::Vec3> _path;
  bool _isLevelSuccess = false;
  int _unclaimedHintsNumber = ClaimedHints;
  int _hintsNumber = 0;
  bool _claimed = false;
  Engine::Ref<OffsetAnimationComp> _claimMultipleOffsetAnimationComp;
  Engine::Ref<OffsetAnimationComp> _claimOffsetAnimationComp;
};

class GameCollectHintsNofullPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Game/GameCollectHintsNofullPopup.prefab"};

  void Start() override;
  void AddEvent() override;
  // Position of the current mainline level in its hint reward segment.
  static void GetLevelPassRewardProcess(int& number, int& maxNumber);
};

}  // namespace Marigold
