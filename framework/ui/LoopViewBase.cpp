/*
 * Holds what the list and grid views share: access to the scroll rect's nodes, and one pool of
 * items per template name. TakeItem reuses a pooled item or instantiates the template under the
 * content node; RecycleItem hides an item and puts it back in the pool of the name it was made
 * with.
 */
#include "framework/ui/LoopViewBase.h"

#include "platform/core/Template.h"
#include "platform/ui/ScrollRect.h"

namespace Loom {

Engine::ScrollRect* LoopViewBase::ScrollRect() const { return Owner().GetComponent<Engine::ScrollRect>(); }

Engine::Node* LoopViewBase::Content() const {
  auto* scroll = ScrollRect();
  return scroll ? scroll->Content() : nullptr;
}

// Without a scroll rect the view's own node serves as the viewport.
Engine::Node* LoopViewBase::Viewport() const {
  auto* scroll = ScrollRect();
  return scroll ? scroll->Viewport() : GetNode();
}

const ItemPrefabConfData* LoopViewBase::FindPrefab(const std::string& prefabName) const {
  for (const auto& prefab : _prefabs)
    if (prefab.mItemPrefab && prefab.mItemPrefab->Name() == prefabName) return &prefab;
  return nullptr;
}

Engine::Vec2 LoopViewBase::DefaultItemSize() const {
  for (const auto& prefab : _prefabs)
    if (prefab.mItemPrefab) return prefab.mItemPrefab->Rect().Size();
  return {100, 100};
}

void LoopViewBase::PreparePrefabs() {
  for (auto& prefab : _prefabs) {
    Engine::Node* node = prefab.mItemPrefab.Get();
    if (!node) continue;
    node->SetActive(false);
    auto& pool = _pools[node->Name()];
    for (int i = static_cast<int>(pool.size()); i < prefab.mInitCreateCount; ++i) {
      LoopViewItem* item = TakeItem(node->Name());
      if (item) RecycleItem(item);
    }
  }
}

LoopViewItem* LoopViewBase::TakeItem(const std::string& prefabName) {
  auto& pool = _pools[prefabName];
  while (!pool.empty()) {
    LoopViewItem* item = pool.back().Get();
    pool.pop_back();
    // A pooled item may have been destroyed meanwhile; its empty reference is dropped and the next
    // one tried.
    if (!item) continue;
    item->Owner().SetActive(true);
    return item;
  }
  const ItemPrefabConfData* prefab = FindPrefab(prefabName);
  Engine::Node* content = Content();
  if (!prefab || !content) return nullptr;
  Engine::NodePtr node = Engine::Instantiate(*prefab->mItemPrefab, content);
  node->SetName(prefabName);
  // Fixed to the top-left corner, from which the views count item positions: x to the right, y
  // negative downwards.
  node->Rect().SetAnchors({0, 1}, {0, 1});
  node->Rect().SetPivot({0, 1});
  auto* item = node->GetOrAddComponent<LoopViewItem>();
  item->ItemPrefabName = prefabName;
  item->Padding = prefab->mPadding;
  node->SetActive(true);
  ++_created;
  return item;
}

void LoopViewBase::RecycleItem(LoopViewItem* item) {
  if (!item) return;
  // -1 marks the item as standing at no index, which GetItemLeftTopInViewport checks.
  item->ItemIndex = item->Row = item->Column = -1;
  item->Owner().SetActive(false);
  _pools[item->ItemPrefabName].emplace_back(item);
}

}  // namespace Loom
