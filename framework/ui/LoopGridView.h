#pragma once
// A recycling grid view: items of one size in rows of a fixed column count, filled left to right
// and top to bottom, scrolling vertically. Only the rows in view have item objects.
#include <functional>
#include <map>
#include <string>

#include "framework/ui/LoopViewBase.h"
#include "platform/ui/Layout.h"
#include "platform/core/FieldList.h"

namespace Loom {

class LoopGridView : public Engine::FieldComponent<LoopGridView, LoopViewBase> {
 public:
  using OnGetItemByIndex = std::function<LoopGridViewItem*(LoopGridView*, int index, int row, int column)>;

  std::string TypeName() const override { return "LoopGridView"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("fixedColumnCount", &LoopGridView::FixedColumnCount),
                      Engine::Field("itemSize", &LoopGridView::ItemSize),
                      Engine::Field("itemPadding", &LoopGridView::ItemPadding),
                      Engine::Field("padding", &LoopGridView::Padding)};
  }

  int FixedColumnCount = 1;
  Engine::Vec2 ItemSize{0, 0};     // 0: the first template's size
  Engine::Vec2 ItemPadding{0, 0};  // space between columns and rows
  Engine::Padding Padding;         // around the grid

  void InitGridView(int itemTotalCount, OnGetItemByIndex onGetItemByIndex);
  LoopGridViewItem* NewListViewItem(const std::string& prefabName) { return TakeItem(prefabName); }
  void SetListItemCount(int itemCount, bool resetPos = true);
  // Scrolls so that the item's row starts `offset` below the viewport's top.
  void MovePanelToItemByIndex(int itemIndex, float offset = 0);
  int RowCount() const;

  void LateUpdate() override;

 private:
  Engine::Vec2 CellSize() const;
  float RowPitch() const { return CellSize().y + ItemPadding.y; }
  float MaxScroll() const;
  float Scroll() const;
  void SetScroll(float scroll);
  void ResizeContent();
  void UpdateShownItems() override;

  OnGetItemByIndex _onGetItemByIndex;
  bool _initialized = false;
};

}  // namespace Loom
