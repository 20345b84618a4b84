#pragma once
// Wraps a recycling grid view: the owner's item provider is never asked for an index outside the
// item count; scroll to an index; count changes (which always refresh the shown items).
#include "framework/ui/LoopGridView.h"
#include "platform/core/FieldList.h"

namespace Loom {

class LoopGridList : public Engine::FieldComponent<LoopGridList> {
 public:
  using OnGetItemByIndex = LoopGridView::OnGetItemByIndex;

  std::string TypeName() const override { return "LoopGridList"; }
  static auto FieldList() { return std::tuple{Engine::Field("loopGridView", &LoopGridList::loopGridView)}; }

  // Taken from the object when not set.
  Engine::Ref<LoopGridView> loopGridView;

  void Init(int itemTotalCount, OnGetItemByIndex onGetItemByIndex);
  void AddPrefab(const ItemPrefabConfData& data);
  void GoToIndex(int index, float offset);
  void SetItemCount(int count, bool resetPos);

 private:
  LoopGridView* View();
  OnGetItemByIndex _onGetItemByIndex;
};

}  // namespace Loom
