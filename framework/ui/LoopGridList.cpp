/*
 * Forwards to a LoopGridView and filters what reaches it: without a view nothing is forwarded, and
 * an empty template or an index out of range is dropped. The view asks for items through a lambda
 * that checks the index before it calls the owner's provider.
 */
#include "framework/ui/LoopGridList.h"

#include "platform/core/Template.h"

namespace Loom {

LoopGridView* LoopGridList::View() {
  if (!loopGridView) loopGridView = Engine::Ref<LoopGridView>(Owner().GetComponent<LoopGridView>());
  return loopGridView.Get();
}

void LoopGridList::Init(int itemTotalCount, OnGetItemByIndex onGetItemByIndex) {
  _onGetItemByIndex = std::move(onGetItemByIndex);
  LoopGridView* view = View();
  if (!view) return;
  Engine::Ref<LoopGridList> self(this);
  view->InitGridView(itemTotalCount, [self](LoopGridView* grid, int index, int row, int column) -> LoopGridViewItem* {
    LoopGridList* list = self.Get();
    // Null leaves the cell without an item; the view's UpdateShownItems skips it and asks again on
    // its next run.
    if (!list || index < 0 || index >= grid->ItemTotalCount() || !list->_onGetItemByIndex) return nullptr;
    return list->_onGetItemByIndex(grid, index, row, column);
  });
}

void LoopGridList::AddPrefab(const ItemPrefabConfData& data) {
  if (!data.mItemPrefab) return;
  if (LoopGridView* view = View()) view->ItemPrefabDataList().push_back(data);
}

void LoopGridList::GoToIndex(int index, float offset) {
  LoopGridView* view = View();
  if (view && index >= 0 && index < view->ItemTotalCount()) view->MovePanelToItemByIndex(index, offset);
}

void LoopGridList::SetItemCount(int count, bool resetPos) {
  LoopGridView* view = View();
  if (!view) return;
  // resetPos counts only when the count changes.
  if (count != view->ItemTotalCount()) view->SetListItemCount(count, resetPos);
  view->RefreshAllShownItem();
}

}  // namespace Loom
