#pragma once
// Runs the host's room tutorial script one step after the other on the tutorial overlay
// (TutorialTopView).
// "dialog" and "high_light" steps advance at once (the dialog stays on screen under the next
// step), "wait" advances after its delay, "click_button" and "drag_to" wait for the overlay to
// call RunNextTutorial(false), "click_dialog" waits for the overlay too. Main thread only.
#include <memory>

#include "features/room/RoomTutorialConfig.h"
#include "framework/core/Singleton.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

namespace RevadadIvi::Room {

class TutorialTopView;

class RoomTutorialMgr : public Loom::Singleton<RoomTutorialMgr> {
 public:
  void Initialize() override {}
  // Ends the tutorial: a running wait never advances and the overlay closes.
  void Dispose() override;

  // Ends a run whose step points at a button that never appears (a home layout without a room
  // button): the tutorial counts as done ("FIRST_UNLOCK_ROOM_GUIDE_COMPLETED"), so the unlock popup
  // does not come back after every won level.
  void EndForWantOfTarget();

  void StartTutorial();
  bool IsTutorialing() const { return _isTutorialing; }
  // Ends the current step and starts the next.
  void RunNextTutorial(bool isFirst);
  // Runs the step's before-action, then advances.
  void Callback(const RoomTutorialConfigPtr& config);

  void ShowDialog(const RoomTutorialConfigPtr& config);
  Engine::Task<void> Wait(RoomTutorialConfigPtr config);
  void Highlight(const RoomTutorialConfigPtr& config);
  void ClickButton(const RoomTutorialConfigPtr& config);
  void DragTo(const RoomTutorialConfigPtr& config);

  // The open overlay, or a newly opened one; null without a UI kit.
  TutorialTopView* GetTutorialTopView();

  int CurrentStep() const { return _step; }
  const RoomTutorialConfigPtr& CurrentConfig() const { return _roomTutorialConfig; }

 private:
  friend class Loom::Singleton<RoomTutorialMgr>;
  RoomTutorialMgr() = default;

  bool _isTutorialing = false;
  int _step = 0;
  RoomTutorialConfigPtr _roomTutorialConfig;
  std::shared_ptr<Engine::CancellationSource> _cancellationTokenSource;
};

}  // namespace RevadadIvi::Room
