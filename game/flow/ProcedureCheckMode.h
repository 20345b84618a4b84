#pragma once
// Check mode: element 0 of the arguments, when present, is the reviewer name ("operator_name").
// Back from a check-mode level the list opens again on the kept review list; otherwise the review
// list is fetched (behind the cancellable overlay), the catalogue reloaded, and the list opened, or,
// when the list is not obtained, "操作失败" and home. Leaving cancels a running request.
#include <functional>
#include <memory>

#include "framework/core/App.h"
#include "game/tools/CheckModeFlow.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

namespace Marigold {

class ProcedureCheckMode : public Loom::FsmState<Loom::App> {
 public:
  void OnEnter(const Loom::ObjectArray& args) override;
  void OnLeave(std::function<void()> callback) override;
  Engine::Task<void> RequestPellardInfo();

  // The tools' way into this procedure, and the views the review requests drive; installed once by
  // the game at start-up.
  static void Install();

 private:
  std::shared_ptr<Engine::CancellationSource> _cancellationTokenSource;
};

}  // namespace Marigold
