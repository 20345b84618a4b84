/*
 * Forwards to a LoopListView, fetched from the owner when not set, and drops calls with an empty
 * template or an index out of range. Init hands the view a lambda that stands between it and the
 * owner's provider.
 */
#include "framework/ui/LoopList.h"

#include "platform/core/Template.h"

namespace Loom {

LoopListView* LoopList::View() {
  if (!loopListView) loopListView = Engine::Ref<LoopListView>(Owner().GetComponent<LoopListView>());
  return loopListView.Get();
}

void LoopList::Init(int itemTotalCount, OnGetItemByIndex onGetItemByIndex) {
  _onGetItemByIndex = std::move(onGetItemByIndex);
  LoopListView* view = View();
  if (!view) return;
  Engine::Ref<LoopList> self(this);
  view->InitListView(itemTotalCount, [self](LoopListView* list, int index) -> LoopListViewItem* {
    LoopList* owner = self.Get();
    // The count is read from the view at each call, so the check holds after SetItemCount has
    // changed it; null makes the view skip the index.
    if (!owner || index < 0 || index >= list->ItemTotalCount() || !owner->_onGetItemByIndex) return nullptr;
    return owner->_onGetItemByIndex(list, index);
  });
}

void LoopList::AddPrefab(const ItemPrefabConfData& data) {
  if (!data.mItemPrefab) return;
  if (LoopListView* view = View()) view->ItemPrefabDataList().push_back(data);
}

void LoopList::GoToIndex(int index, float offset) {
  LoopListView* view = View();
  if (view && index >= 0 && index < view->ItemTotalCount()) view->MovePanelToItemIndex(index, offset);
}

void LoopList::SetItemCount(int count, bool resetPos) {
  LoopListView* view = View();
  if (!view || count == view->ItemTotalCount()) return;
  view->SetListItemCount(count, resetPos);
}

}  // namespace Loom
