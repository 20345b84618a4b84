#pragma once
// The replay popup of a level played before: its picture and one of two start buttons, chosen by
// whether its saved progress has every patch found. Open argument [0]: the level (LevelConfigPtr).
#include <memory>

#include "features/common/TranslatedView.h"
#include "game/data/LevelConfigData.h"
#include "platform/core/Ref.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Marigold {

class GameLvPlayedPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Game/GameLvPlayedPopup.prefab"};
  static constexpr const char* ResTag = "GameView";

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void Start() override;
  void AddEvent() override;
  void ScriptGenerator() override;

 private:
  void OnStart();

  Engine::Ref<Engine::Image> img_base;
  Engine::Ref<Engine::Button> btn_continue;
  Engine::Ref<Engine::Button> btn_continue_1;
  Engine::Ref<Engine::Button> btn_close;
  LevelConfigPtr _levelConfigData;
};

// Announces a hard level when its play screen starts; closed by a tap on its mask.
class GameHardStartPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Game/GameHardStartPopup.prefab"};
  static constexpr const char* Sound = "hard_animation";

  void OnEnter() override;
};

// Shown over the result screen after a hard level is won; closed by a tap on its mask.
class GameHardEndPopup : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Game/GameHardEndPopup.prefab"};
};

}  // namespace Marigold
