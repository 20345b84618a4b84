#pragma once
// The review panel of a level won in check mode: the level's net pass count from the review
// service, and pass (+1) / reject (-1) after a confirmation, or back to the check-mode list. After a
// change it shows the new count for a second and goes back to the list on its own.
//
// The result screen calls CheckModeComp::Attach(its "obj_root/obj_checkmode" object, the level)
// when it starts in check mode.
#include <memory>

#include "game/data/LevelConfigData.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Marigold {

class CheckModeComp : public Engine::ClonableComponent<CheckModeComp> {
 public:
  static constexpr const char* TemplatePath = "Assets/Marigold/Bundles/Prefab/UI/CheckMode/CheckModeComp.prefab";
  static constexpr int ShowCountMs = 1000;

  // The panel from its template under the parent, showing the level; null when the template is
  // not to be had.
  static CheckModeComp* Attach(Engine::Node& parent, LevelConfigPtr levelData);
  // The same from a template already at hand.
  static CheckModeComp* Attach(const Engine::Node& prefab, Engine::Node& parent, LevelConfigPtr levelData);

  std::string TypeName() const override { return "CheckModeComp"; }
  void Start() override;

  void SetLevelData(LevelConfigPtr levelData);
  void RefreshPassCount();
  void OnBtnBackClick();
  Engine::Task<void> OnBtnPassCallback(int diff);
  Engine::Task<void> ChangePassCountMeta(int diffNum);
  int PassCount() const { return _passCount; }

 private:
  LevelConfigPtr _levelData;
  int _passCount = 0;
};

}  // namespace Marigold
