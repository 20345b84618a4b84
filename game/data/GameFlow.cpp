/*
 * Keeps one process-wide pointer to the current flow and forwards home and level requests to it,
 * or logs a warning when it is null.
 */
#include "game/data/GameFlow.h"

#include "framework/core/LogKit.h"

namespace Marigold {

namespace {
IGameFlow* installed = nullptr;
}  // namespace

IGameFlow* IGameFlow::Get() { return installed; }
// Replaces an earlier flow without deleting it, as the pointer is not owned.
void IGameFlow::Install(IGameFlow* flow) { installed = flow; }

void GoHome(const Loom::ObjectArray& args) {
  if (installed)
    installed->EnterHome(args);
  else
    Loom::LogKit::W("GameFlow: no flow installed; staying put");
}

void GoToLevel(const GameplayParam& param) {
  if (installed)
    installed->EnterLevel(param);
  else
    Loom::LogKit::W("GameFlow: no flow installed; the level does not start");
}

}  // namespace Marigold
