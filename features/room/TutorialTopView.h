#pragma once
// The room tutorial's overlay, above every screen. The tutorial runner hands it one step at a
// time: a dialog text, a highlighted copy of a widget, a tappable copy of a button that presses
// the real one, a wait blocker, or a drag hint from a piece to its place. Targets are children of
// other open views, found by the view's class name and a child path. A step without cleanBefore
// keeps what the earlier steps show (a dialog stays under the next button or drag hint).
#include <memory>
#include <string>

#include "features/room/RoomTutorialConfig.h"
#include "framework/ui/UIView.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Engine {
class Text;
}

namespace RevadadIvi::Room {

class TutorialTopView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::TopLayer, "Assets/RevadadIvi/Room/Bundles/Prefab/UI/Guide/TutorialTopView.prefab"};
  // Alpha of the real button while its copy takes the tap.
  static constexpr float HiddenAlpha = 0.01f;
  static constexpr float DragHintSeconds = 2.0f;
  // How long a click step waits for its button's view to open before the tutorial gives up.
  static constexpr double TargetWaitSeconds = 5.0;

  void ScriptGenerator() override;
  void AddEvent() override;
  void OnDestroy() override;

  // Shows one step.
  void SetTutorialConfig(const RoomTutorialConfigPtr& config);
  void CleanBefore();
  void ShowDialog();
  void ShowHighLight();
  void ShowClickBtn();
  void ShowWait();
  void ShowDragTo();

  const RoomTutorialConfigPtr& GetTutorialConfig() const { return _roomTutorialConfig; }
  // The open view whose class is named `viewType` ("RoomView" or "RevadadIvi::Room::RoomView").
  static Loom::UIBase* FindView(const std::string& viewType);

 private:
  // The child at `path` of the step's view, or null when the view or the child is missing.
  Engine::Node* FindTarget(const std::string& path) const;
  Engine::Node* FindTargetOrLog(const std::string& path) const;
  // A click step whose button is not there yet (its view still opening) shows it once it is; one
  // that never comes ends the tutorial, rather than leave the player under the overlay.
  Engine::Task<void> WaitForClickTarget(RoomTutorialConfigPtr step);
  // A copy of `target` under `layer`, lying exactly over it on screen.
  Engine::Node* CopyOver(Engine::Node& target, Engine::Node& layer) const;
  void OnClickCopy();
  void OnEventListenerClick();
  // Gives the real button of a click step its full alpha back.
  void RestoreClickTarget();

  Engine::Ref<Engine::Node> obj_event_listener;
  Engine::Ref<Engine::Node> obj_highlight;
  Engine::Ref<Engine::Node> obj_drag_to_finger;
  Engine::Ref<Engine::Node> obj_click_btn;
  Engine::Ref<Engine::Node> obj_click_finger;
  Engine::Ref<Engine::Node> obj_dialog;
  Engine::Ref<Engine::Node> img_dialog_body;
  Engine::Ref<Engine::Text> txt_dialog_content;
  Engine::Ref<Engine::Node> img_dialog_tips;
  Engine::Ref<Engine::Node> obj_wait;
  RoomTutorialConfigPtr _roomTutorialConfig;
  Engine::Ref<Engine::Node> _clickTarget;
  Engine::Ref<Engine::Node> _clickCopy;
};

}  // namespace RevadadIvi::Room
