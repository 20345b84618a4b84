#pragma once
// The room procedure: room music and RoomMgr::Open on entry; on leaving, the music pauses and the
// switch waits for the room screen's exit.
#include <functional>

#include "framework/core/App.h"

namespace Marigold {

class ProcedureRoom : public Loom::FsmState<Loom::App> {
 public:
  void OnEnter(const Loom::ObjectArray& args) override;
  void OnLeave(std::function<void()> callback) override;

 private:
  int _audioBgmId = -1;
};

}  // namespace Marigold
