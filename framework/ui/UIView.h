#pragma once
// The concrete base of the game's views. Game views override CreateLogic and, as needed, Start
// (calling UIView::Start first), AddEvent, ScriptGenerator, OnEnter, OnRefresh, OnDeviceBack and
// OnExit.
#include "framework/ui/UIBase.h"

namespace Loom {

class UIView : public UIBase {
 public:
  void OnDestroy() override { UIBase::OnDestroy(); }
  void OnEnter() override { UIBase::OnEnter(); }
  void OnRefresh() override { UIBase::OnRefresh(); }
  void OnExit() override { UIBase::OnExit(); }
};

}  // namespace Loom
