#pragma once
// Wraps a recycling list view: the owner's item provider is never asked for an index outside the
// item count; scroll to an index; count changes (an unchanged count does nothing at all).
#include "framework/ui/LoopListView.h"
#include "platform/core/FieldList.h"

namespace Loom {

class LoopList : public Engine::FieldComponent<LoopList> {
 public:
  using OnGetItemByIndex = LoopListView::OnGetItemByIndex;

  std::string TypeName() const override { return "LoopList"; }
  static auto FieldList() { return std::tuple{Engine::Field("loopListView", &LoopList::loopListView)}; }

  // Taken from the object when not set.
  Engine::Ref<LoopListView> loopListView;

  void Init(int itemTotalCount, OnGetItemByIndex onGetItemByIndex);
  void AddPrefab(const ItemPrefabConfData& data);
  void GoToIndex(int index, float offset);
  void SetItemCount(int count, bool resetPos);

 private:
  LoopListView* View();
  OnGetItemByIndex _onGetItemByIndex;
};

}  // namespace Loom
