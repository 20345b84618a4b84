#pragma once
// The out-of-hearts popup of a lost level: revive by a rewarded ad (the hearts come back to the
// maximum and fly into the play screen's heart bar), restart the level from scratch after an
// interstitial, or leave it.
#include <memory>
#include <string>

#include "features/common/TranslatedView.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Marigold {

class GameFailedPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Game/GameFailedPopup.prefab"};
  static constexpr const char* FailureSound = "Assets/Marigold/Bundles/Audio/Sound/failure.mp3";
  static constexpr const char* ReviveSound = "Assets/Marigold/Bundles/Audio/Sound/resurrection.mp3";

  void Start() override;
  void AddEvent() override;
  void ScriptGenerator() override;

  // The hearts' flight into the play screen after a revive; closes the popup at its end.
  Engine::Task<void> PlayAnimation();
  // The revive label: every "3" of the translated text becomes the maximum of hearts.
  static std::string ReviveLabel(std::string translated, int maxHp);

 private:
  void OnRevive();
  // The ad closed after its reward: the hearts come back.
  void OnReviveDismissed();
  void OnRestart();
  void OnLeave();
  std::string LevelName() const;

  Engine::Ref<Engine::Node> img_bg;
  Engine::Ref<Engine::Node> img_hint_bg;
  Engine::Ref<Engine::Node> obj_heart_uncomplete;
  Engine::Ref<Engine::Node> obj_heart_fly_template;
  Engine::Ref<Engine::Node> obj_heart_complete;
  Engine::Ref<Engine::Text> txt_title;
  Engine::Ref<Engine::Button> btn_confirm;
  Engine::Ref<Engine::Node> img_get;
  Engine::Ref<Engine::Text> txt_confirm;
  Engine::Ref<Engine::Button> btn_restart;
  Engine::Ref<Engine::Text> txt_restart;
  Engine::Ref<Engine::Button> btn_close;
  Engine::Ref<Engine::Node> obj_bezier_control_point;

  bool _revived = false;
};

}  // namespace Marigold
