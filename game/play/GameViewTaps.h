#pragma once
// The play screen's reactions to the player on the board: the wrong tap on the picture, the
// effects of a found patch and the combo, the hint flow with its rewarded-advert fallback, the
// hints-button glow on tray selection, the long-press preview and the debug quick collector. One
// part of GameView, which owns it and forwards to it; the hint and heart counts are PlayRules'.
#include "game/play/GamePlayModel.h"
#include "platform/core/Math.h"

namespace Engine {
class Node;
}  // namespace Engine

namespace Marigold {

class GameView;
class GameViewBoard;
class GameViewGuide;
class GameViewSuccess;
class PatchItem;
struct GameViewWidgets;

class GameViewTaps {
 public:
  GameViewTaps(GameView& view, const GameViewWidgets& ui, GameViewBoard& board, GameViewGuide& guide,
               const GameViewSuccess& success)
      : _view(view), _ui(ui), _board(board), _guide(guide), _success(success) {}

  // A tap on the picture that found nothing costs a heart.
  void OnBasePointerDown();
  void OnBasePointerUp();
  void ClickPatch(IPatchItem& patchItem, const PatchList* hide2Display, const PatchList* display2Hide);
  // Scrolls the tray to a patch left, pans the board to it and highlights it; with no hint left,
  // offers a rewarded advert that grants one and tries again.
  void OnHintClick(bool isCost);
  bool IsHintClicked() const { return _isHintClicked; }
  // Collects the next patch left (or all of them).
  void QuickCollector(bool isCollecteOne);
  void OnPatchSelected(const PatchPtr& patchData);
  void OnPatchLongPress(const PatchPtr& patchData);
  void OnPatchLongPressCancel();

 private:
  void ShowMistake(Engine::Vec2 screen);
  void HideAfter(Engine::Node* node, int milliseconds);
  void ShowCombo(PatchItem& item, int n);
  void HintTarget(PatchItem* target);
  // The locks a running hint holds, taken or given back.
  void LockForHint(bool isLock, bool isIgnoreGuide);

  GameView& _view;
  const GameViewWidgets& _ui;
  GameViewBoard& _board;
  GameViewGuide& _guide;
  const GameViewSuccess& _success;
  bool _isHintClicked = false;
  double _lastDownTime = 0;
};

}  // namespace Marigold
