/*
 * Maps the scroll position to a range of rows and keeps item objects for that range alone.
 * LateUpdate runs UpdateShownItems each frame, which recycles the items outside the range and asks
 * the provider for the ones it lacks. The content node's anchored y is the scroll position, and
 * its height, set by ResizeContent, decides what MaxScroll allows. InitGridView must run first;
 * until then nothing is shown.
 */
#include "framework/ui/LoopGridView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ScrollRect.h"

namespace Loom {

void LoopGridView::InitGridView(int itemTotalCount, OnGetItemByIndex onGetItemByIndex) {
  _onGetItemByIndex = std::move(onGetItemByIndex);
  // RowCount and the row and column arithmetic divide by this, so it must not be 0.
  FixedColumnCount = std::max(1, FixedColumnCount);
  if (Engine::Node* content = Content()) {
    content->Rect().SetAnchors({0, 1}, {1, 1});
    content->Rect().SetPivot({0, 1});
  }
  PreparePrefabs();
  RecycleShownItems();
  _count = std::max(0, itemTotalCount);
  _initialized = true;
  ResizeContent();
  SetScroll(0);
  UpdateShownItems();
}

Engine::Vec2 LoopGridView::CellSize() const { return ItemSize.x > 0 && ItemSize.y > 0 ? ItemSize : DefaultItemSize(); }

// Rounds up: 10 items in 3 columns give (10 + 2) / 3 = 4 rows.
int LoopGridView::RowCount() const { return (_count + FixedColumnCount - 1) / FixedColumnCount; }

float LoopGridView::Scroll() const {
  Engine::Node* content = Content();
  return content ? content->Rect().AnchoredPosition().y : 0;
}

void LoopGridView::SetScroll(float scroll) {
  if (Engine::Node* content = Content()) {
    Engine::Vec2 p = content->Rect().AnchoredPosition();
    content->Rect().SetAnchoredPosition({p.x, scroll});
  }
}

float LoopGridView::MaxScroll() const {
  Engine::Node* content = Content();
  Engine::Node* viewport = Viewport();
  if (!content || !viewport) return 0;
  return std::max(0.0f, content->Rect().SizeDelta().y - viewport->Rect().Size().y);
}

void LoopGridView::ResizeContent() {
  Engine::Node* content = Content();
  if (!content) return;
  int rows = RowCount();
  float height = Padding.top + Padding.bottom + rows * CellSize().y + std::max(0, rows - 1) * ItemPadding.y;
  Engine::Vec2 size = content->Rect().SizeDelta();
  if (size.y != height) content->Rect().SetSizeDelta({size.x, height});
}

void LoopGridView::UpdateShownItems() {
  Engine::Node* viewport = Viewport();
  if (!_initialized || !viewport) return;
  float pitch = RowPitch();
  float from = Scroll() - Padding.top, to = from + viewport->Rect().Size().y;
  // Adding the gap drops a row once only the gap below it is in view. With rows of 100, a gap of
  // 10, no padding, scroll 250 and a viewport of 300, the first row is floor(260 / 110) = 2 and
  // the end is ceil(550 / 110) = 5, so rows 2 to 4 are shown.
  int firstRow = std::max(0, static_cast<int>(std::floor((from + ItemPadding.y) / pitch)));
  int endRow = std::min(RowCount(), static_cast<int>(std::ceil(to / pitch)));
  int first = firstRow * FixedColumnCount, end = std::min(_count, endRow * FixedColumnCount);

  RecycleShownItemsOutside(first, end);
  Engine::Vec2 cell = CellSize();
  for (int i = first; i < end; ++i) {
    if (_shown.count(i) || !_onGetItemByIndex) continue;
    int row = i / FixedColumnCount, column = i % FixedColumnCount;
    LoopGridViewItem* item = _onGetItemByIndex(this, i, row, column);
    if (!item) continue;
    item->ItemIndex = i;
    item->Row = row;
    item->Column = column;
    item->Owner().Rect().SetAnchoredPosition(
        {Padding.left + column * (cell.x + ItemPadding.x), -(Padding.top + row * (cell.y + ItemPadding.y))});
    _shown[i] = Engine::Ref<LoopGridViewItem>(item);
  }
}

void LoopGridView::SetListItemCount(int itemCount, bool resetPos) {
  _count = std::max(0, itemCount);
  ResizeContent();
  // Comes after ResizeContent, because MaxScroll reads the new content height.
  SetScroll(resetPos ? 0 : std::min(Scroll(), MaxScroll()));
  RefreshAllShownItem();
}

void LoopGridView::MovePanelToItemByIndex(int itemIndex, float offset) {
  if (itemIndex < 0 || itemIndex >= _count) return;
  if (auto* scroll = ScrollRect()) scroll->StopMovement();
  float rowStart = Padding.top + static_cast<float>(itemIndex / FixedColumnCount) * RowPitch();
  SetScroll(Engine::Clamp(rowStart - offset, 0, MaxScroll()));
  UpdateShownItems();
}

void LoopGridView::LateUpdate() { UpdateShownItems(); }

}  // namespace Loom
