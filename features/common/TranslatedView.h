#pragma once
// The base of the views whose template labels hold term keys: once the view has started (its
// start hook, OnEnter included), every label under it takes its translation.
#include "framework/ui/UIView.h"

namespace RevadadIvi::Common {

class TranslatedView : public Loom::UIView {
 public:
  void Start() override;
};

}  // namespace RevadadIvi::Common
