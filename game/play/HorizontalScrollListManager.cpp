/*
 * Arranges the children of contentPanel in a row, and animates both their places and the scroll
 * position. The panel's child order is the list itself, so an index is a sibling index. Inserting
 * or removing an item changes the children and then calls RefreshList, which computes the target
 * places and starts moves that Update advances by the frame time. Removed items may wait in a pool
 * until TakeItem hands them out again, oldest first.
 */
#include "game/play/HorizontalScrollListManager.h"

#include <algorithm>

#include "framework/core/LogKit.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/ui/ScrollRect.h"

namespace Marigold {

using Loom::LogKit;

void HorizontalScrollListManager::Awake() {
  const char* missing = !contentPanel ? "未设置ContentPanel！请在Inspector中设置。"
                        : !itemPrefab ? "未设置ItemPrefab！请在Inspector中设置。"
                                      : nullptr;
  if (missing) {
    LogKit::E(missing);
    SetEnabled(false);
    return;
  }
  if (!scrollRect) {
    // An assigned scroll view is kept; otherwise the nearest one is taken, starting at this node
    // and going up through its parents.
    for (Engine::Node* n = &Owner(); n && !scrollRect; n = n->Parent())
      if (auto* s = n->GetComponent<Engine::ScrollRect>()) scrollRect = Engine::Ref<Engine::ScrollRect>(s);
  }
  PrepareContent();
}

void HorizontalScrollListManager::Start() {
  PrepareContent();
  RefreshList(false);
}

void HorizontalScrollListManager::OnDestroy() {
  _activeAnimations.clear();
  _scrolls.clear();
  // Pooled items have no parent, so destroying the list's hierarchy would not reach them. Scrolls
  // dropped above never run their callbacks.
  for (auto& item : _objectPool) Engine::Destroy(item.get());
  _objectPool.clear();
}

void HorizontalScrollListManager::PrepareContent() {
  if (!contentPanel) return;
  contentPanel->Rect().SetAnchors({0, 1}, {0, 1});
  contentPanel->Rect().SetPivot({0, 1});
}

int HorizontalScrollListManager::Count() const {
  return contentPanel ? static_cast<int>(contentPanel->Children().size()) : 0;
}

int HorizontalScrollListManager::IndexOf(const Engine::Node* item) const {
  if (!contentPanel) return -1;
  const auto& children = contentPanel->Children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == item) return static_cast<int>(i);
  return -1;
}

// n items have n - 1 gaps, hence the last spacing is taken off. With the default sizes, 3 items
// need 3 * 210 - 10 = 620. For no items the result can be negative, which RefreshList covers by
// never making the content narrower than the list.
float HorizontalScrollListManager::TotalWidth(int n) const {
  return static_cast<float>(leftPadding + n * (itemWidth + spacing) - spacing);
}

// In a list 1000 wide, 3 items of the default size leave 380 free, so the first starts at 190; in
// one 500 wide it starts at the left padding.
float HorizontalScrollListManager::FirstItemX(int n, float listWidth) const {
  float total = TotalWidth(n);
  return leftPadding + (listWidth > total ? (listWidth - total) / 2 : 0.0f);
}

void HorizontalScrollListManager::RefreshList(bool isUseAnimation) {
  if (!contentPanel) return;
  PrepareContent();
  const int n = Count();
  const float total = TotalWidth(n);
  const float listWidth = Owner().Rect().SizeDelta().x;
  float x = FirstItemX(n, listWidth);
  Engine::RectTransform& content = contentPanel->Rect();
  content.SetSizeDelta({std::max(total, listWidth), content.SizeDelta().y});
  for (const Engine::NodePtr& child : contentPanel->Children()) {
    Engine::RectTransform& rect = child->Rect();
    rect.SetAnchors({0, 1}, {0, 1});
    // The pivot on the left edge makes x the item's left side, as the running sum below assumes.
    rect.SetPivot({0, 0.5f});
    if (isUseAnimation && useAnimation) {
      StopMove(child.get());
      SmoothlyMoveItem(child.get(), x);
    } else {
      rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
    }
    x += static_cast<float>(itemWidth + spacing);
  }
}

void HorizontalScrollListManager::SmoothlyMoveItem(Engine::Node* itemRect, float targetPosX) {
  if (!itemRect) return;
  // The move starts from where the item is now, so a list change in the middle of a move carries
  // on without a jump. The map holds one move per item, and a new one replaces the old.
  _activeAnimations[itemRect] = Move{itemRect->AsRef(), itemRect->Rect().AnchoredPosition(), targetPosX};
}

void HorizontalScrollListManager::StopMove(const Engine::Node* item) { _activeAnimations.erase(item); }

void HorizontalScrollListManager::Update() {
  Engine::Runtime* rt = Engine::Runtime::Current();
  const float dt = rt ? rt->DeltaTime() : 0.0f;
  StepMoves(dt);
  StepScrolls(dt);
}

void HorizontalScrollListManager::StepMoves(float dt) {
  for (auto it = _activeAnimations.begin(); it != _activeAnimations.end();) {
    Move& move = it->second;
    // The item is reached through the Ref and not through the map's key, because it may be gone
    // before its move ends.
    if (!move.item) {
      it = _activeAnimations.erase(it);
      continue;
    }
    Engine::RectTransform& rect = move.item->Rect();
    float y = rect.AnchoredPosition().y;
    // Time is added after the position is set, so the first step shows the start and the exact
    // target is set one step after the time is up. A duration of 0 lands on the target in the
    // first step.
    if (move.elapsed >= animationDuration) {
      rect.SetAnchoredPosition({move.targetX, y});
      it = _activeAnimations.erase(it);
      continue;
    }
    float t = animationDuration > 0 ? move.elapsed / animationDuration : 1.0f;
    // The curve starts fast and slows down: halfway through the time p is 1 - 0.5 * 0.5 = 0.75, so
    // a move from 0 to 200 is already at 150.
    float p = std::clamp(1 - (1 - t) * (1 - t), 0.0f, 1.0f);
    rect.SetAnchoredPosition({move.start.x + (move.targetX - move.start.x) * p, y});
    move.elapsed += dt;
    ++it;
  }
}

void HorizontalScrollListManager::StepScrolls(float dt) {
  if (_scrolls.empty()) return;
  // Callbacks run only after the loop, since one that starts another scroll would add to _scrolls
  // and invalidate the iterator.
  std::vector<std::function<void()>> done;
  for (auto it = _scrolls.begin(); it != _scrolls.end();) {
    Scroll& s = *it;
    if (!scrollRect) {
      it = _scrolls.erase(it);
      continue;
    }
    if (s.elapsed >= animationDuration) {
      scrollRect->SetHorizontalNormalizedPosition(s.to);
      done.push_back(std::move(s.callback));
      it = _scrolls.erase(it);
      continue;
    }
    float t = animationDuration > 0 ? std::clamp(s.elapsed / animationDuration, 0.0f, 1.0f) : 1.0f;
    scrollRect->SetHorizontalNormalizedPosition(s.from + (s.to - s.from) * t);
    s.elapsed += dt;
    ++it;
  }
  for (auto& callback : done)
    if (callback) callback();
}

// Nothing here resets a reused item's contents, so the caller has to fill it again.
Engine::Node* HorizontalScrollListManager::TakeItem() {
  if (useObjectPooling && !_objectPool.empty()) {
    Engine::NodePtr item = _objectPool.front();
    _objectPool.pop_front();
    item->SetParent(contentPanel.Get(), false);
    item->SetActive(true);
    return item.get();
  }
  return Engine::Instantiate(*itemPrefab, contentPanel.Get(), false).get();
}

Engine::Node* HorizontalScrollListManager::AddNewItem() { return InsertItem(Count()); }

Engine::Node* HorizontalScrollListManager::InsertItem(int index) {
  if (!contentPanel || !itemPrefab) return nullptr;
  if (index < 0 || index > Count()) {
    LogKit::W("插入索引超出范围，将添加到末尾");
    index = Count();
  }
  // TakeItem already adds the item as the last child, so the index had to be checked against the
  // count before this call.
  Engine::Node* item = TakeItem();
  item->SetSiblingIndex(index);
  Engine::RectTransform& rect = item->Rect();
  rect.SetSizeDelta({static_cast<float>(itemWidth), rect.SizeDelta().y});
  rect.SetAnchors({0, 1}, {0, 1});
  rect.SetPivot({0, 0.5f});
  RefreshList(true);
  OnItemAdded.Invoke(item);
  return item;
}

void HorizontalScrollListManager::TakeOut(Engine::Node* item, bool usePool) {
  // Listeners are told while the item is still a child, so they can still ask for its index.
  OnItemRemoved.Invoke(item);
  StopMove(item);
  // Detaching the item may release the parent's reference to it; this one keeps it alive until it
  // is pooled or destroyed.
  Engine::NodePtr keep = item->SharedFromThis();
  item->SetParent(nullptr, false);
  if (usePool) {
    item->SetActive(false);
    _objectPool.push_back(std::move(keep));
  } else {
    Engine::Destroy(item);
  }
}

void HorizontalScrollListManager::RemoveItemAt(int index) {
  if (index < 0 || index >= Count()) {
    LogKit::W("移除索引超出范围，操作取消");
    return;
  }
  TakeOut(contentPanel->Children()[index].get(), useObjectPooling);
  RefreshList(true);
}

bool HorizontalScrollListManager::RemoveItem(Engine::Node* item) {
  if (!item) {
    LogKit::W("尝试删除空对象，操作取消");
    return false;
  }
  // A pooled item has no parent and is turned away here, so removing an item twice cannot put it
  // in the pool twice.
  if (!contentPanel || item->Parent() != contentPanel.Get()) {
    LogKit::W("要删除的对象不是列表的子节点，操作取消");
    return false;
  }
  TakeOut(item, useObjectPooling);
  RefreshList(true);
  return true;
}

void HorizontalScrollListManager::RemoveLastItem() {
  if (Count() > 0) RemoveItemAt(Count() - 1);
}

// Items are pooled only when both the argument and useObjectPooling say so; otherwise they are
// destroyed. Each TakeOut detaches the first child, which is what ends the loop.
void HorizontalScrollListManager::ClearAllItems(bool usePool) {
  if (!contentPanel) return;
  while (Count() > 0) TakeOut(contentPanel->Children().front().get(), usePool && useObjectPooling);
  Engine::RectTransform& content = contentPanel->Rect();
  content.SetSizeDelta({0, content.SizeDelta().y});
}

float HorizontalScrollListManager::ScrollPositionFor(int index) const {
  if (!scrollRect || !contentPanel) return 0;
  float range = contentPanel->Rect().SizeDelta().x - scrollRect->Owner().Rect().Size().x;
  // With the default sizes, 10 items and a view 1000 wide, the range is 2090 - 1000 = 1090, and
  // index 5 gives (3 * 210 + 100 + 5) / 1090, about 0.67. The first items give a negative value,
  // which is clamped to 0.
  float p = (leftPadding + (index - 2) * (itemWidth + spacing) + itemWidth / 2.0f + spacing / 2.0f) / range;
  // When the content is no wider than the view, the division above yields no usable number, so the
  // position becomes 0.
  if (!(range > 0)) p = 0;
  return std::clamp(p, 0.0f, 1.0f);
}

void HorizontalScrollListManager::ScrollToItem(const Engine::Node* item, bool smoothScroll,
                                               std::function<void()> callback) {
  ScrollToItem(IndexOf(item), smoothScroll, std::move(callback));
}

void HorizontalScrollListManager::ScrollToItem(int index, bool smoothScroll, std::function<void()> callback) {
  // A request that is turned away here never runs its callback, so callers must not rely on it to
  // release anything.
  if (index < 0 || index >= Count() || !scrollRect) return;
  float p = ScrollPositionFor(index);
  if (smoothScroll) {
    SmoothScrollTo(p, std::move(callback));
    return;
  }
  scrollRect->SetHorizontalNormalizedPosition(p);
  if (callback) callback();
}

void HorizontalScrollListManager::SmoothScrollTo(float targetNormalizedPos, std::function<void()> callback) {
  if (!scrollRect) return;
  // Running scrolls are not cancelled. Each sets the position in turn every frame, so the one
  // added last prevails while it runs.
  _scrolls.push_back({scrollRect->HorizontalNormalizedPosition(), targetNormalizedPos, 0, std::move(callback)});
}

}  // namespace Marigold
