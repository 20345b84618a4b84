#pragma once
// The play screen after the last find, up to the result screen: the board zooms back and stops
// taking input, the tray and reset button fade, every patch pops in over the masked picture, the
// counter and hearts fade, the picture sways, and the result screen opens. One part of GameView,
// which owns it and forwards to it.
#include "platform/core/Task.h"

namespace Marigold {

class GameView;
class GameViewBoard;
class GameViewGuide;
struct GameViewWidgets;

class GameViewSuccess {
 public:
  GameViewSuccess(GameView& view, const GameViewWidgets& ui, GameViewBoard& board, GameViewGuide& guide)
      : _view(view), _ui(ui), _board(board), _guide(guide) {}

  // The level is won: starts the sequence once.
  void OnLevelSuccess();
  Engine::Task<void> PlayLevelSuccess();
  Engine::Task<void> PlaySuccessShowAllPatch();
  void PlayGameViewAnim();
  bool IsSuccessPlaying() const { return _isSuccessPlaying; }

 private:
  GameView& _view;
  const GameViewWidgets& _ui;
  GameViewBoard& _board;
  GameViewGuide& _guide;
  bool _isSuccessPlaying = false;
};

}  // namespace Marigold
