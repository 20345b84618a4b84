/*
 * Keeps item objects for the part of the list in view, where each item may have its own length.
 * _sizes holds the lengths, _starts their running sums, and _positionsDirty says the sums are out
 * of date; LayoutPositions rebuilds them and sizes the content. LateUpdate first runs
 * UpdateShownItems, which finds the visible range by binary search and measures newly shown items,
 * then UpdateSnap, which moves the list towards a target. The drag handlers set the state that
 * UpdateSnap reads and pass the event on.
 */
#include "framework/ui/LoopListView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Runtime.h"
#include "platform/ui/ScrollRect.h"

namespace Loom {
namespace {

float UnscaledFrameTime() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->UnscaledDeltaTime() : 0;
}

}  // namespace

void LoopListView::InitListView(int itemTotalCount, OnGetItemByIndex onGetItemByIndex,
                                const LoopListViewInitParam& initParam) {
  _onGetItemByIndex = std::move(onGetItemByIndex);
  _param = initParam;
  if (Engine::Node* content = Content()) {
    if (Vertical())
      content->Rect().SetAnchors({0, 1}, {1, 1});
    else
      content->Rect().SetAnchors({0, 0}, {0, 1});
    content->Rect().SetPivot({0, 1});
  }
  PreparePrefabs();
  RecycleShownItems();
  _count = std::max(0, itemTotalCount);
  // A negative length marks an item as not measured, since 0 counts as a measured length.
  _sizes.assign(static_cast<std::size_t>(_count), -1.0f);
  _positionsDirty = true;
  _initialized = true;
  SetScroll(0);
  UpdateShownItems();
}

// ---- geometry --------------------------------------------------------------------------------

float LoopListView::ViewportLength() const {
  Engine::Node* viewport = Viewport();
  if (!viewport) return 0;
  Engine::Vec2 size = viewport->Rect().Size();
  return Vertical() ? size.y : size.x;
}

float LoopListView::Scroll() const {
  Engine::Node* content = Content();
  if (!content) return 0;
  Engine::Vec2 p = content->Rect().AnchoredPosition();
  // Content moves up (+y) in a vertical list but left (-x) in a horizontal one; the sign makes the
  // scroll grow forwards in both.
  return Vertical() ? p.y : -p.x;
}

void LoopListView::SetScroll(float scroll) {
  Engine::Node* content = Content();
  if (!content) return;
  Engine::Vec2 p = content->Rect().AnchoredPosition();
  if (Vertical())
    p.y = scroll;
  else
    p.x = -scroll;
  content->Rect().SetAnchoredPosition(p);
}

float LoopListView::MaxScroll() const {
  float total = _starts.empty() ? 0 : _starts.back();
  return std::max(0.0f, total - ViewportLength());
}

float LoopListView::ItemLength(int index) const {
  float measured = _sizes[static_cast<std::size_t>(index)];
  if (measured >= 0) return measured;
  Engine::Vec2 size = DefaultItemSize();
  float padding = _prefabs.empty() ? 0 : _prefabs.front().mPadding;
  return (Vertical() ? size.y : size.x) + padding;
}

float LoopListView::ItemStart(int index) {
  LayoutPositions();
  return _starts[static_cast<std::size_t>(index)];
}

void LoopListView::LayoutPositions() {
  if (!_positionsDirty) return;
  _positionsDirty = false;
  // One entry more than the items: lengths 100, 50 and 80 give starts 0, 100, 150 and the total
  // 230, which MaxScroll reads.
  _starts.resize(static_cast<std::size_t>(_count) + 1);
  float at = 0;
  for (int i = 0; i < _count; ++i) {
    _starts[static_cast<std::size_t>(i)] = at;
    at += ItemLength(i);
  }
  _starts.back() = at;
  if (Engine::Node* content = Content()) {
    Engine::Vec2 size = content->Rect().SizeDelta();
    if (Vertical())
      size.y = at;
    else
      size.x = at;
    content->Rect().SetSizeDelta(size);
  }
}

void LoopListView::Place(LoopListViewItem* item, int index) {
  float start = ItemStart(index);
  Engine::Vec2 position = Vertical() ? Engine::Vec2{0, -start} : Engine::Vec2{start, 0};
  if (!(item->Owner().Rect().AnchoredPosition() == position)) item->Owner().Rect().SetAnchoredPosition(position);
}

// ---- shown items -----------------------------------------------------------------------------

void LoopListView::UpdateShownItems() {
  if (!_initialized) return;
  // Measuring newly shown items can move the others; a few passes settle it.
  for (int pass = 0; pass < 3; ++pass) {
    LayoutPositions();
    float from = Scroll(), to = from + ViewportLength();
    auto begin = _starts.begin(), last = _starts.begin() + _count;
    // Searching from the second entry compares item ends. With starts 0, 100, 150, 230, scroll 120
    // and a viewport of 60, the first end above 120 is 150, so first = 1; no item start reaches
    // 180, so end = 3 and items 1 and 2 are shown.
    int first = static_cast<int>(std::upper_bound(begin + 1, _starts.end(), from) - (begin + 1));
    int end = static_cast<int>(std::lower_bound(begin, last, to) - begin);  // one past the last shown

    RecycleShownItemsOutside(first, end);
    for (int i = first; i < end; ++i) {
      if (_shown.count(i) || !_onGetItemByIndex) continue;
      LoopListViewItem* item = _onGetItemByIndex(this, i);
      if (!item) continue;
      item->ItemIndex = i;
      _shown[i] = Engine::Ref<LoopListViewItem>(item);
      // The size is read only when the item is newly shown; a length that differs from the stored
      // one makes the positions dirty and leads to another pass.
      Engine::Vec2 size = item->Owner().Rect().Size();
      float length = (Vertical() ? size.y : size.x) + item->Padding;
      if (_sizes[static_cast<std::size_t>(i)] != length) {
        _sizes[static_cast<std::size_t>(i)] = length;
        _positionsDirty = true;
      }
    }
    if (!_positionsDirty) break;
  }
  // If the last pass left the positions dirty, ItemStart lays them out again here, so items are
  // placed by current lengths.
  for (auto& [index, item] : _shown)
    if (item) Place(item.Get(), index);
}

void LoopListView::SetListItemCount(int itemCount, bool resetPos) {
  _count = std::max(0, itemCount);
  // Items that stay keep their measured lengths; added ones start unmeasured.
  _sizes.resize(static_cast<std::size_t>(_count), -1.0f);
  _positionsDirty = true;
  // MaxScroll reads _starts, so the layout must be redone before the scroll is limited.
  LayoutPositions();
  SetScroll(resetPos ? 0 : std::min(Scroll(), MaxScroll()));
  if (_snapTarget >= _count) ClearSnapData();
  RefreshAllShownItem();
}

void LoopListView::MovePanelToItemIndex(int itemIndex, float offset) {
  if (itemIndex < 0 || itemIndex >= _count) return;
  if (auto* scroll = ScrollRect()) scroll->StopMovement();
  SetScroll(Engine::Clamp(ItemStart(itemIndex) - offset, 0, MaxScroll()));
  UpdateShownItems();
}

Engine::Vec2 LoopListView::GetItemLeftTopInViewport(const LoopListViewItem* item) const {
  // Being const, this cannot rebuild the starts, so it gives zero while they are dirty.
  if (!item || item->ItemIndex < 0 || item->ItemIndex >= _count || _positionsDirty) return {};
  float along = _starts[static_cast<std::size_t>(item->ItemIndex)] - Scroll();
  return Vertical() ? Engine::Vec2{0, -along} : Engine::Vec2{along, 0};
}

// ---- snapping --------------------------------------------------------------------------------

void LoopListView::SetSnapTargetItemIndex(int itemIndex) {
  if (_count <= 0) return;
  _snapTarget = std::clamp(itemIndex, 0, _count - 1);
  _snapPending = false;
  _snapVelocity = 0;
}

void LoopListView::ClearSnapData() {
  _snapTarget = -1;
  _snapPending = false;
  _snapVelocity = 0;
}

void LoopListView::UpdateSnap() {
  if (!ItemSnapEnable || _count <= 0) return;
  float center = Scroll() + ViewportLength() / 2;
  int nearest = -1;
  float best = std::numeric_limits<float>::infinity();
  for (auto& [index, item] : _shown) {
    float distance = std::fabs(ItemStart(index) + ItemLength(index) / 2 - center);
    if (item && distance < best) {
      best = distance;
      nearest = index;
    }
  }
  if (nearest != _nearest) {
    _nearest = nearest;
    if (nearest >= 0 && mOnSnapNearestChanged) mOnSnapNearestChanged(this, GetShownItemByItemIndex(nearest));
  }
  // The nearest item is reported during a drag too, but the list is not pulled while it is held.
  if (_dragging) return;

  auto* scroll = ScrollRect();
  Engine::Vec2 velocity = scroll ? scroll->Velocity() : Engine::Vec2{};
  float speed = std::fabs(Vertical() ? velocity.y : velocity.x);
  // After a release the list coasts until it is slow enough. A target set during the drag is kept
  // rather than replaced by the nearest item.
  if (_snapPending && speed < _param.mSnapVecThreshold) {
    _snapPending = false;
    if (_snapTarget < 0) _snapTarget = _nearest;
  }
  if (_snapTarget < 0) return;
  if (scroll) scroll->StopMovement();

  // Copied, because ClearSnapData resets _snapTarget before the finished callback runs; that order
  // also lets the callback set a new target.
  int target = _snapTarget;
  // Limited to the scroll range, so items near the ends may not reach the centre: item 0 of length
  // 100 in a viewport of 300 gives 50 - 150 = -100, which becomes 0.
  float goal = Engine::Clamp(ItemStart(target) + ItemLength(target) / 2 - ViewportLength() / 2, 0, MaxScroll());
  float current = Scroll();
  if (std::fabs(goal - current) < _param.mSnapFinishThreshold) {
    SetScroll(goal);
    ClearSnapData();
    UpdateShownItems();
    if (mOnSnapItemFinished) mOnSnapItemFinished(this, GetShownItemByItemIndex(target));
    return;
  }
  SetScroll(Engine::SmoothDamp(current, goal, _snapVelocity, _param.mSmoothDumpRate,
                               std::numeric_limits<float>::infinity(), UnscaledFrameTime()));
  UpdateShownItems();
}

void LoopListView::LateUpdate() {
  if (!_initialized) return;
  UpdateShownItems();
  UpdateSnap();
}

void LoopListView::OnBeginDrag(Engine::PointerEventData&) {
  _dragging = true;
  ClearSnapData();
  if (mOnBeginDragAction) mOnBeginDragAction();
}

void LoopListView::OnDrag(Engine::PointerEventData&) {
  if (mOnDragingAction) mOnDragingAction();
}

void LoopListView::OnEndDrag(Engine::PointerEventData&) {
  _dragging = false;
  _snapPending = true;
  if (mOnEndDragAction) mOnEndDragAction();
}

}  // namespace Loom
