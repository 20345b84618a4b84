/*
 * Runs the room tutorial as numbered steps, each looked up from the room handler and shown on an
 * overlay view. RunNextTutorial is the hub: it reports the finished step, loads the next one and
 * passes it to the method for its type. Plain dialogs and highlights move on at once and waits
 * after their delay, while click dialogs, buttons and drags stay until Callback or another call of
 * RunNextTutorial. The first number without a config ends the run through Dispose.
 */
#include "features/room/RoomTutorialMgr.h"

#include "features/room/RoomDefine.h"
#include "features/room/RoomMgr.h"
#include "features/room/TutorialTopView.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "services/analytics/Analytics.h"

namespace RevadadIvi::Room {

namespace Constant = Define::Constant;
using Loom::LogKit;

void RoomTutorialMgr::StartTutorial() {
  _isTutorialing = true;
  // RunNextTutorial adds one before its lookup, so the first step is 1.
  _step = 0;
  RunNextTutorial(true);
}

void RoomTutorialMgr::RunNextTutorial(bool isFirst) {
  // _step still holds the finished step here; the first run has none to report.
  if (!isFirst) Third::Analytics::Track("tutorial_end", {{"tutorial_id", _step}, {"step", _step}});
  _step += 1;
  auto handler = RoomMgr::Instance().GetRoomHandler();
  _roomTutorialConfig = handler ? handler->GetTutorialConfig(_step) : nullptr;
  Third::Analytics::Track("tutorial_start", {{"tutorial_id", _step}, {"step", _step}});
  if (!_roomTutorialConfig) {
    Dispose();
    return;
  }

  // A step that moves on at once calls this method again from inside its handler and replaces the
  // field, so the local copy keeps this step's config for the lines below.
  auto config = _roomTutorialConfig;
  // Opens the overlay ahead of beforeAction, so the action can already find it.
  GetTutorialTopView();
  if (config->beforeAction && *config->beforeAction) (*config->beforeAction)();
  const auto& type = config->type;
  if (type == Constant::TutorialDialog || type == Constant::TutorialClickDialog) {
    ShowDialog(config);
  } else if (type == Constant::TutorialWait) {
    Wait(config).Forget();
  } else if (type == Constant::TutorialHighLight) {
    Highlight(config);
  } else if (type == Constant::TutorialClickBtn) {
    ClickButton(config);
  } else if (type == Constant::TutorialDragTo) {
    DragTo(config);
  }
  if (config->afterAction && *config->afterAction) (*config->afterAction)();
}

void RoomTutorialMgr::Callback(const RoomTutorialConfigPtr& config) {
  if (config && config->beforeAction && *config->beforeAction) (*config->beforeAction)();
  RunNextTutorial(false);
}

void RoomTutorialMgr::ShowDialog(const RoomTutorialConfigPtr& config) {
  if (auto overlay = GetTutorialTopView()) overlay->SetTutorialConfig(config);
  if (config->type == Constant::TutorialDialog) RunNextTutorial(false);
}

Engine::Task<void> RoomTutorialMgr::Wait(RoomTutorialConfigPtr config) {
  if (auto overlay = GetTutorialTopView()) overlay->SetTutorialConfig(config);
  // Cancelling the previous wait leaves one timer at most that can advance the tutorial.
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  auto source = std::make_shared<Engine::CancellationSource>();
  _cancellationTokenSource = source;
  try {
    // Milliseconds become seconds, and the floating divisor keeps the fraction: 1500 gives 1.5.
    co_await Engine::Delay(config->paramInt / 1000.0, false, source->Token());
  } catch (const Engine::OperationCanceled&) {
    co_return;
  }
  // Dispose may have ended the tutorial around the moment the delay ran out; without this check a
  // finished tutorial would go on to another step.
  if (source->IsCancellationRequested() || !_isTutorialing) co_return;
  RunNextTutorial(false);
}

void RoomTutorialMgr::Highlight(const RoomTutorialConfigPtr& config) {
  if (auto overlay = GetTutorialTopView()) overlay->SetTutorialConfig(config);
  RunNextTutorial(false);
}

// Does not advance: the step lasts until the run is moved on from outside this method.
void RoomTutorialMgr::ClickButton(const RoomTutorialConfigPtr& config) {
  if (auto overlay = GetTutorialTopView()) overlay->SetTutorialConfig(config);
}

void RoomTutorialMgr::DragTo(const RoomTutorialConfigPtr& config) {
  if (auto overlay = GetTutorialTopView()) overlay->SetTutorialConfig(config);
}

TutorialTopView* RoomTutorialMgr::GetTutorialTopView() {
  auto* ui = Loom::App::UI();
  if (!ui) return nullptr;
  // A view that is registered but already null is passed over, and a new one is opened.
  if (auto* open = ui->GetUI<TutorialTopView>(); open && !open->IsNull()) return open;
  return ui->OpenSync<TutorialTopView>();
}

void RoomTutorialMgr::EndForWantOfTarget() {
  LogKit::W("[room] the tutorial ends at step " + std::to_string(_step) + " for want of its target; it counts as done");
  // Stored before Dispose, so the guide counts as completed although its remaining steps were not
  // shown.
  if (auto* storage = Loom::App::LocalStorage()) {
    storage->SetData(Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 1);
    storage->Save();
  }
  Dispose();
}

// Can run more than once: a missing timer is skipped, and an overlay that is absent or already
// closing is left alone.
void RoomTutorialMgr::Dispose() {
  _isTutorialing = false;
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  _cancellationTokenSource.reset();
  if (auto* ui = Loom::App::UI(); ui && ui->GetUI<TutorialTopView>() && !ui->IsClosing(typeid(TutorialTopView)))
    ui->Close<TutorialTopView>();
}

}  // namespace RevadadIvi::Room
