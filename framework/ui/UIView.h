#pragma once
// The concrete base of the game's views. Game views override, as needed, CreateLogic (by default
// the view has no logic object), Start (calling UIView::Start first), AddEvent, ScriptGenerator,
// OnEnter, OnRefresh, OnDeviceBack and OnExit.
#include <memory>

#include "framework/ui/UIBase.h"

namespace Loom {

class UIView : public UIBase {
 public:
  std::unique_ptr<BaseLogic> CreateLogic(const ObjectArray&) override { return nullptr; }
  void OnDestroy() override { UIBase::OnDestroy(); }
  void OnEnter() override { UIBase::OnEnter(); }
  void OnRefresh() override { UIBase::OnRefresh(); }
  void OnExit() override { UIBase::OnExit(); }
};

}  // namespace Loom
