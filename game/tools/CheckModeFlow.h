#pragma once
// How the tools' views enter check mode: the game root installs the one implementation (the
// check-mode procedure); before that a request is logged and dropped.
#include "framework/core/ObjectArray.h"

namespace Marigold {

class ICheckModeFlow {
 public:
  virtual ~ICheckModeFlow() = default;
  // The check-mode procedure; element 0 of args, when present, the reviewer name.
  virtual void EnterCheckMode(const Loom::ObjectArray& args) = 0;

  static ICheckModeFlow* Get();
  // The caller keeps the flow alive while installed; null removes it.
  static void Install(ICheckModeFlow* flow);
};

void GoToCheckMode(const Loom::ObjectArray& args = {});

}  // namespace Marigold
