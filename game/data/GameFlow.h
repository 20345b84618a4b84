#pragma once
// How the views and managers below the game root move the player between the home screen and a
// level. The game root installs the one implementation at start-up; before that (and in tests
// that install none) a request is logged and dropped.
#include "framework/core/ObjectArray.h"
#include "game/data/GameplayParam.h"

namespace Marigold {

class IGameFlow {
 public:
  virtual ~IGameFlow() = default;
  // The home procedure; args as the home view takes them (element 0: the bottom tab).
  virtual void EnterHome(const Loom::ObjectArray& args) = 0;
  // The level procedure with that level.
  virtual void EnterLevel(const GameplayParam& param) = 0;

  // The installed flow, or null.
  static IGameFlow* Get();
  // Installs the flow (null removes it); the caller keeps it alive while installed.
  static void Install(IGameFlow* flow);
};

// Shortcuts that log and do nothing while no flow is installed.
void GoHome(const Loom::ObjectArray& args = {});
void GoToLevel(const GameplayParam& param);

}  // namespace Marigold
