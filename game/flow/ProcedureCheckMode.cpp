/*
 * Runs check mode as a procedure: entering either reopens the list straight away or starts an
 * asynchronous request whose result decides between the list and home. The cancellation source
 * links the two ends, since OnLeave cancels the one that the running request holds. Install
 * supplies the objects through which the tools enter this procedure and show their views.
 */
#include "game/flow/ProcedureCheckMode.h"

#include <string>

#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/Define.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/tools/CheckModeView.h"
#include "game/tools/CheckModeViews.h"
#include "game/tools/CheckPsdManager.h"
#include "game/tools/ToolToast.h"

namespace Marigold {

using Loom::App;

namespace {

class CheckModeFlow : public ICheckModeFlow {
 public:
  void EnterCheckMode(const Loom::ObjectArray& args) override { App::ChangeProcedure<ProcedureCheckMode>(args); }
};

}  // namespace

void ProcedureCheckMode::Install() {
  // Static, because only raw pointers are handed out and they must stay valid after Install
  // returns.
  static CheckModeFlow flow;
  static CheckModeViews views;
  ICheckModeFlow::Install(&flow);
  CheckPsdManager::Instance().SetViews(&views);
}

void ProcedureCheckMode::OnEnter(const Loom::ObjectArray& args) {
  FsmState::OnEnter(args);
  _cancellationTokenSource = std::make_shared<Engine::CancellationSource>();
  if (!args.empty()) {
    // The pointer form of any_cast yields null for another type, so such an argument is ignored
    // without throwing.
    if (const auto* name = std::any_cast<std::string>(&args[0])) App::SetData("operator_name", *name);
  }
  auto previous = App::Procedure() ? App::Procedure()->GetPrevStateType() : std::nullopt;
  if (previous == std::type_index(typeid(ProcedureGamePlay))) {
    if (auto* ui = App::UI()) ui->OpenSync<CheckModeView>();
    return;
  }
  App::SetData(Define::Const::ISCHECKMODE, true);
  RequestPellardInfo().Forget();
}

Engine::Task<void> ProcedureCheckMode::RequestPellardInfo() {
  // The coroutine keeps its own reference, because entering again replaces the member while an
  // earlier request may still be waiting.
  auto source = _cancellationTokenSource;
  auto request = CheckPsdManager::Instance().RequestPellardInfo(source);
  const bool success = co_await std::move(request);
  // A failed request that was cancelled while this procedure is still current falls through to the
  // toast and the way home.
  if (source->Token().IsCancellationRequested() && !success) {
    // Left meanwhile: the procedure that follows owns the screen.
    if (App::Procedure() && App::Procedure()->CurrentState() != this) co_return;
  }
  if (success) {
    if (auto* ui = App::UI()) ui->OpenSync<CheckModeView>();
    co_return;
  }
  ToolToast::Show("操作失败");
  App::ChangeProcedure<ProcedureMainPlay>();
}

void ProcedureCheckMode::OnLeave(std::function<void()> callback) {
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  FsmState::OnLeave(std::move(callback));
}

}  // namespace Marigold
