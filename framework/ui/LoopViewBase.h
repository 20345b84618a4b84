#pragma once
// What the recycling list and grid views share: they sit beside a ScrollRect, lay their items out
// in its content, keep only the items in view alive, and take item objects from named item
// templates through per-template pools. The owner's item provider asks NewListViewItem for an
// object of a template, fills it and returns it; items scrolled out of view go back to the pool.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Engine {
class ScrollRect;
}

namespace Loom {

// One item template: a node (usually an inactive child of the content in the view's template),
// the space after each of its items, and how many items to make up front.
struct ItemPrefabConfData {
  Engine::Ref<Engine::Node> mItemPrefab;
  float mPadding = 0;
  int mInitCreateCount = 0;
  static auto FieldList() {
    return std::tuple{Engine::Field("prefab", &ItemPrefabConfData::mItemPrefab),
                      Engine::Field("padding", &ItemPrefabConfData::mPadding),
                      Engine::Field("initCreateCount", &ItemPrefabConfData::mInitCreateCount)};
  }
};

class LoopViewItem : public Engine::ClonableComponent<LoopViewItem> {
 public:
  std::string TypeName() const override { return "LoopViewItem"; }
  int ItemIndex = -1;
  int Row = -1;     // grid items only
  int Column = -1;  // grid items only
  std::string ItemPrefabName;
  float Padding = 0;
};
using LoopListViewItem = LoopViewItem;
using LoopGridViewItem = LoopViewItem;

class LoopViewBase : public Engine::FieldComponent<LoopViewBase> {
 public:
  // "itemPrefabs": [{"prefab": "Viewport/Content/ItemPrefab", "padding": 10, "initCreateCount": 2}]
  static auto FieldList() { return std::tuple{Engine::Field("itemPrefabs", &LoopViewBase::_prefabs)}; }

  std::vector<ItemPrefabConfData>& ItemPrefabDataList() { return _prefabs; }
  Engine::ScrollRect* ScrollRect() const;
  Engine::Node* Content() const;
  Engine::Node* Viewport() const;
  int ItemTotalCount() const { return _count; }
  // Item objects that exist, shown or pooled (what recycling keeps bounded).
  int CreatedItemCount() const { return _created; }

  // Asks the provider again for every shown item.
  void RefreshAllShownItem();
  LoopViewItem* GetShownItemByItemIndex(int itemIndex) const;
  int ShownItemCount() const { return static_cast<int>(_shown.size()); }

 protected:
  LoopViewBase() = default;

  // An item object of the template: a pooled one, or a new copy. Null for an unknown name.
  LoopViewItem* TakeItem(const std::string& prefabName);
  void RecycleItem(LoopViewItem* item);
  const ItemPrefabConfData* FindPrefab(const std::string& prefabName) const;
  // Prepares the templates (hidden) and the items they make up front.
  void PreparePrefabs();
  // The first template's rect size (100 x 100 without one).
  Engine::Vec2 DefaultItemSize() const;
  // Shows the items now in view, asking the provider for each one not shown yet.
  virtual void UpdateShownItems() = 0;
  // Puts every shown item back into its pool.
  void RecycleShownItems();
  // Puts back the shown items outside [first, end), and drops those whose object is gone.
  void RecycleShownItemsOutside(int first, int end);

  std::vector<ItemPrefabConfData> _prefabs;
  int _count = 0;
  // By item index. A copy starts with none: the shown items are the original's objects.
  std::map<int, Engine::Ref<LoopViewItem>> _shown;

 private:
  std::map<std::string, std::vector<Engine::Ref<LoopViewItem>>> _pools;
  int _created = 0;
};

}  // namespace Loom
