#pragma once
// The play screen's guide hooks: the four guide overlays (and the highlight that the click
// overlay draws after every hint), widgets lifted above the guide's mask, the slide of the hints
// and settings buttons, the zoom lesson, and the one-shot awaits of a player action. One part of
// GameView, which owns it and forwards to it.
#include <vector>

#include "framework/core/ObjectArray.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace Marigold {

class GameView;
class GameViewBoard;
class OffsetAnimationComp;
class PatchItem;
struct GameViewWidgets;

class GameViewGuide {
 public:
  GameViewGuide(GameView& view, const GameViewWidgets& ui, GameViewBoard& board)
      : _view(view), _ui(ui), _board(board) {}

  // Takes the offset animations of the hints and settings buttons.
  void Initialize();

  // ---- the hints and settings buttons slide out and in while the hints are shown
  void SetHintsShow(bool isShow) { _isHintsShow = isShow; }
  void PlayHintsEnterAnimation();
  void PlayHintsExitAnimation();

  // ---- widgets above the guide's mask
  void SetEntityLayer(Engine::Node* go);
  static void TryResetEntityLayer(Engine::Node* go);
  void SetHintsLayer();
  void TryResetHintsLayer();
  void SetScrollLayer();
  void TryResetScrollLayer();

  // ---- the overlays
  void OnDragMove();
  void OnDragMoveEnd();
  // The click overlay's two holes point at the patch and its tray cell until it is found.
  void ShowHighlight(PatchItem* target, float size);
  void HideHighlight();
  PatchItem* GetCurTutorialItem() const;

  // ---- the zoom lesson: brings the first patch left into view and shows the zoom overlay on it;
  // after the player zoomed, looks at it again and hands over to the tap hint.
  void TriggerZoomTutorial();
  void CallBackTutorial(PatchItem* patchItem);
  void OnTutorialZoom();

  // ---- the player's actions, and the awaits of one each; a signal set earlier releases the first
  // check.
  void OnPatchRemoved() { _onPatchRemoved = true; }
  void OnZoom() { _onTutorialZoom = true; }
  void OnDragEvent() { _onTutorialDragMove = true; }
  Engine::Task<void> AwaitPatchRemoved(Engine::CancellationToken token);
  Engine::Task<void> AwaitZoomPatchItem(Engine::CancellationToken token);
  Engine::Task<void> AwaitDragMove(Engine::CancellationToken token);

 private:
  // Hands an overlay what it points at.
  template <class Overlay>
  static void Feed(Engine::Node* overlay, const Loom::ObjectArray& args) {
    if (auto* component = overlay ? overlay->GetComponent<Overlay>() : nullptr) component->FeedData(args);
  }
  void SetOverlays(bool click, bool drag, bool hints, bool zoom);
  void HideZoomOverlay();
  Engine::Task<void> AwaitSignal(bool GameViewGuide::*signal, Engine::CancellationToken token);

  GameView& _view;
  const GameViewWidgets& _ui;
  GameViewBoard& _board;
  std::vector<Engine::Ref<OffsetAnimationComp>> _offsetHintsAnimationComps;
  Engine::Ref<PatchItem> _curTutorialItem;
  bool _isHintsShow = true;
  bool _onPatchRemoved = false;
  bool _onTutorialZoom = false;
  bool _onTutorialDragMove = false;
};

}  // namespace Marigold
