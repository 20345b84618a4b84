#pragma once
// The home screen procedure: home music, then the home view with the procedure's arguments
// (element 0, when present, the bottom tab to select). Leaving waits until the home view has closed.
#include <functional>

#include "framework/core/App.h"

namespace Marigold {

class ProcedureMainPlay : public Loom::FsmState<Loom::App> {
 public:
  void OnEnter(const Loom::ObjectArray& args) override;
  void OnLeave(std::function<void()> callback) override;
};

}  // namespace Marigold
