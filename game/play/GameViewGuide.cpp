/*
 * Drives the guide side of the play screen by switching four overlays through one setter, raising
 * single widgets on sorted canvases of their own and sliding the hint and settings buttons. An
 * overlay that points at something is made active first and fed its target second. The zoom lesson
 * runs from TriggerZoomTutorial through CallBackTutorial, which stores the patch, to
 * OnTutorialZoom, which relies on that stored patch. The awaits poll plain flags once a frame, and
 * the flags are set by the small inline methods of the class.
 */
#include "game/play/GameViewGuide.h"

#include <any>

#include "framework/core/UtilityTimer.h"
#include "framework/ui/SortingOrderHelper.h"
#include "game/data/OffsetAnimationComp.h"
#include "game/play/GameView.h"
#include "game/play/GameViewBoard.h"
#include "game/play/GameViewWidgets.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "game/play/TutorialPopups.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"

namespace Marigold {

void GameViewGuide::Initialize() {
  // A missing button or one without the animation is skipped, so the list may stay empty. Entries
  // are appended, so a second call would list the same animations twice.
  for (Engine::Button* button : {_ui.btn_hints.Get(), _ui.btn_setting.Get()})
    if (auto* offset = button ? button->Owner().GetComponent<OffsetAnimationComp>() : nullptr)
      _offsetHintsAnimationComps.emplace_back(offset);
}

// ---- the hints and settings buttons ------------------------------------------------------------

void GameViewGuide::PlayHintsEnterAnimation() {
  // While the hints are hidden neither slide plays, so the state set by SetHintsShow must be in
  // place before the call.
  if (!_isHintsShow) return;
  for (auto& comp : _offsetHintsAnimationComps)
    if (comp) comp->PlayEnterAnimation();
}

void GameViewGuide::PlayHintsExitAnimation() {
  if (!_isHintsShow) return;
  for (auto& comp : _offsetHintsAnimationComps)
    if (comp) comp->PlayExitAnimation();
}

// ---- lifting widgets above the guide's mask ------------------------------------------------------

void GameViewGuide::SetEntityLayer(Engine::Node* go) {
  if (!go) return;
  // Get-or-add keeps repeated calls from stacking a second canvas or raycaster on the same node.
  go->GetOrAddComponent<Engine::GraphicRaycaster>();
  auto* canvas = go->GetOrAddComponent<Engine::Canvas>();
  // Without the override the node would go on sorting with its parent canvas, and the layer and
  // order set next would not lift it.
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName("BaseLayer");
  canvas->SetSortingOrder(10);
  auto* helper = go->GetOrAddComponent<Loom::SortingOrderHelper>();
  helper->Initialize();
  helper->SetSortingOrder(&_view);
}

// Undoes SetEntityLayer, taking the raycaster off before the canvas it works with. Each part is
// looked up first, so a node that was never lifted passes through unchanged. The parts are removed
// whoever added them, so only nodes without a canvas of their own should be lifted.
void GameViewGuide::TryResetEntityLayer(Engine::Node* go) {
  if (!go) return;
  if (auto* raycaster = go->GetComponent<Engine::GraphicRaycaster>()) go->RemoveComponent(raycaster);
  if (auto* canvas = go->GetComponent<Engine::Canvas>()) go->RemoveComponent(canvas);
  if (auto* helper = go->GetComponent<Loom::SortingOrderHelper>()) go->RemoveComponent(helper);
}

// The remembered patch is dropped because this step points at a button, so GetCurTutorialItem
// returns null from here on.
void GameViewGuide::SetHintsLayer() {
  SetOverlays(false, false, true, false);
  Feed<TutorialHintsPatchPopup>(_ui.obj_TutorialHintsPatchPopup.Get(), {});
  _curTutorialItem.Reset();
  if (_ui.btn_hints) SetEntityLayer(&_ui.btn_hints->Owner());
}

void GameViewGuide::TryResetHintsLayer() {
  if (_ui.btn_hints) TryResetEntityLayer(&_ui.btn_hints->Owner());
}

// Unlike SetHintsLayer, this activates the hint overlay without hiding the other three, and it
// feeds the overlay a true flag where the button step passes no arguments.
void GameViewGuide::SetScrollLayer() {
  if (_ui.obj_TutorialHintsPatchPopup) _ui.obj_TutorialHintsPatchPopup->SetActive(true);
  Feed<TutorialHintsPatchPopup>(_ui.obj_TutorialHintsPatchPopup.Get(), {std::any(true)});
  _curTutorialItem.Reset();
  SetEntityLayer(_ui.trans_content.Get());
}

void GameViewGuide::TryResetScrollLayer() { TryResetEntityLayer(_ui.trans_content.Get()); }

// ---- the overlays --------------------------------------------------------------------------------

void GameViewGuide::OnDragMove() { SetOverlays(false, true, false, false); }

void GameViewGuide::OnDragMoveEnd() { SetOverlays(false, false, false, false); }

// The target must not be null, since its tray cell is read directly. The patch is remembered so
// that ClickPatch can tell when the highlighted one has been found and take the highlight down.
void GameViewGuide::ShowHighlight(PatchItem* target, float size) {
  SetOverlays(true, false, false, false);
  _curTutorialItem = Engine::Ref<PatchItem>(target);
  Feed<TutorialClickPatchPopup>(_ui.obj_TutorialClickPatchPopup.Get(),
                                {std::any(target), std::any(target->GetRelativeCell()), std::any(size)});
}

void GameViewGuide::HideHighlight() {
  _curTutorialItem.Reset();
  if (_ui.obj_TutorialClickPatchPopup) _ui.obj_TutorialClickPatchPopup->SetActive(false);
}

PatchItem* GameViewGuide::GetCurTutorialItem() const { return _curTutorialItem.Get(); }

// All four states are set in one call, so showing one overlay also hides the rest, and four false
// values clear the screen. A widget that is not bound is skipped.
void GameViewGuide::SetOverlays(bool click, bool drag, bool hints, bool zoom) {
  if (_ui.obj_TutorialClickPatchPopup) _ui.obj_TutorialClickPatchPopup->SetActive(click);
  if (_ui.obj_TutorialDragMovePopup) _ui.obj_TutorialDragMovePopup->SetActive(drag);
  if (_ui.obj_TutorialHintsPatchPopup) _ui.obj_TutorialHintsPatchPopup->SetActive(hints);
  if (_ui.obj_TutorialZoomPatchPopup) _ui.obj_TutorialZoomPatchPopup->SetActive(zoom);
}

// ---- the zoom lesson -----------------------------------------------------------------------------
// The zoom overlay's own reactions (its mask, the zoom and tap hints) come with the guide's
// overlays; here the screen does its part: the pan, the locks and the lifted patch.

void GameViewGuide::TriggerZoomTutorial() {
  // With no patch left the lesson does not start, and nothing has been changed yet.
  PatchItem* target = _view.FirstPatchLeft();
  if (!target) return;
  _view.CancelScrollRectDragging();
  // The tray may still be scrolling when the lambda runs, so it holds a Ref and gives up if the
  // patch has gone by then.
  Engine::Ref<PatchItem> ref(target);
  auto show = [this, ref] {
    if (!ref) return;
    Engine::Camera* camera = GameViewBoard::UICamera();
    if (!GameViewBoard::IsUIVisible(&ref->Owner(), camera))
      _board.MoveUIIntoView(&ref->Owner(), camera, [this, ref] {
        if (ref) CallBackTutorial(ref.Get());
      });
    CallBackTutorial(ref.Get());
  };
  // The lesson waits for the tray to reach the patch's cell; a patch without a cell has nothing to
  // scroll to and goes on at once.
  if (PatchItemCell* cell = target->GetRelativeCell())
    cell->ScrollToItem(false, show);
  else
    show();
}

// Zoom is unlocked because the player has to perform the gesture in this step. The patch is stored
// for OnTutorialZoom and lifted above the mask.
void GameViewGuide::CallBackTutorial(PatchItem* patchItem) {
  _view.SetLockZoom(false, true);
  _view.UpdateHintsNumber(false);
  SetOverlays(false, false, false, true);
  Feed<TutorialZoomPatchPopup>(_ui.obj_TutorialZoomPatchPopup.Get(), {std::any(patchItem)});
  _curTutorialItem = Engine::Ref<PatchItem>(patchItem);
  if (patchItem) SetEntityLayer(&patchItem->Owner());
}

void GameViewGuide::HideZoomOverlay() {
  if (_ui.obj_TutorialZoomPatchPopup) _ui.obj_TutorialZoomPatchPopup->SetActive(false);
}

void GameViewGuide::OnTutorialZoom() {
  // A copy is taken so that a later change of the current item cannot redirect the delayed steps
  // to another patch.
  Engine::Ref<PatchItem> patch = _curTutorialItem;
  // The overlay is looked up again at each use, since it may have gone during the delay or the
  // pan.
  auto zoomOverlay = [this] {
    Engine::Node* overlay = _ui.obj_TutorialZoomPatchPopup.Get();
    return overlay ? overlay->GetComponent<TutorialZoomPatchPopup>() : nullptr;
  };
  if (auto* overlay = zoomOverlay()) overlay->OnZoom();
  // The player gets 500 ms of zooming before the board is locked and panned to the patch. The
  // patch may be found during the wait or the pan, so both callbacks check it again and only hide
  // the overlay in that case.
  Loom::Utility::Timer::SetTimeout(
      500,
      [this, patch, zoomOverlay] {
        if (!patch || patch->IsCollected()) return HideZoomOverlay();
        _view.SetLockZoom(true, true);
        _board.LookAtPatchItem(patch.Get(), [this, patch, zoomOverlay] {
          if (!patch || patch->IsCollected()) return HideZoomOverlay();
          TryResetEntityLayer(&patch->Owner());
          if (auto* overlay = zoomOverlay()) overlay->OnZoomEnd();
        });
      },
      _view.Owner().DestroyToken());
}

// ---- one-shot awaits -----------------------------------------------------------------------------

// The part lives as long as the screen's object; its liveness is checked before each look.
Engine::Task<void> GameViewGuide::AwaitSignal(bool GameViewGuide::*signal, Engine::CancellationToken token) {
  // The node's Ref stands in for this object's own lifetime, so it must be tested before the flag
  // is read through this.
  Engine::Ref<Engine::Node> alive = _view.Owner().AsRef();
  for (;;) {
    // The wait comes before the first check, so even a signal that is already set completes on the
    // next frame at the earliest.
    co_await Engine::NextFrame(token);
    if (!alive) throw Engine::OperationCanceled();
    if (this->*signal) {
      // Clearing the flag makes one action release one await; of two waiters on the same flag, the
      // first to look takes it.
      this->*signal = false;
      co_return;
    }
  }
}

Engine::Task<void> GameViewGuide::AwaitPatchRemoved(Engine::CancellationToken token) {
  return AwaitSignal(&GameViewGuide::_onPatchRemoved, std::move(token));
}

Engine::Task<void> GameViewGuide::AwaitZoomPatchItem(Engine::CancellationToken token) {
  return AwaitSignal(&GameViewGuide::_onTutorialZoom, std::move(token));
}

Engine::Task<void> GameViewGuide::AwaitDragMove(Engine::CancellationToken token) {
  return AwaitSignal(&GameViewGuide::_onTutorialDragMove, std::move(token));
}

}  // namespace Marigold
