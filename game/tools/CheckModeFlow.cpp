/*
 * Holds one non-owning pointer to the check-mode flow and forwards entry requests to it; the last
 * Install wins and null clears it.
 */
#include "game/tools/CheckModeFlow.h"

#include "framework/core/LogKit.h"

namespace Marigold {
namespace {
ICheckModeFlow* installed = nullptr;
}  // namespace

ICheckModeFlow* ICheckModeFlow::Get() { return installed; }
void ICheckModeFlow::Install(ICheckModeFlow* flow) { installed = flow; }

void GoToCheckMode(const Loom::ObjectArray& args) {
  if (installed)
    installed->EnterCheckMode(args);
  else
    Loom::LogKit::W("no check-mode flow installed; staying");
}

}  // namespace Marigold
