#include "game/play/HorizontalScrollListManager.h"

#include <algorithm>

#include "framework/core/LogKit.h"
#include "platform/ui/ScrollRect.h"

namespace Marigold {

void HorizontalScrollListManager::SetContent(Engine::Node* content, float viewportWidth) {
  _content = content ? content->AsRef() : Engine::Ref<Engine::Node>();
  _viewportWidth = viewportWidth;
}

void HorizontalScrollListManager::AddItem(Engine::Node* item) {
  if (!item) return;
  _items.push_back(item->AsRef());
  RefreshList();
}

int HorizontalScrollListManager::IndexOf(const Engine::Node* item) const {
  for (std::size_t i = 0; i < _items.size(); ++i)
    if (_items[i].Get() == item) return static_cast<int>(i);
  return -1;
}

void HorizontalScrollListManager::RemoveItem(Engine::Node* item) {
  int index = IndexOf(item);
  if (index < 0) {
    Loom::LogKit::W("[Tray] 要移除的格子不在列表中");
    return;
  }
  _items.erase(_items.begin() + index);
  Engine::Destroy(item);
  RefreshList();
}

float HorizontalScrollListManager::ContentWidth() const {
  float n = static_cast<float>(_items.size());
  return leftPadding * 2 + n * itemWidth + std::max(n - 1, 0.0f) * spacing;
}

float HorizontalScrollListManager::ItemX(int index) const {
  float width = ContentWidth();
  float start = width < _viewportWidth ? (_viewportWidth - width) / 2 : 0.0f;
  return start + leftPadding + index * (itemWidth + spacing);
}

void HorizontalScrollListManager::RefreshList() {
  std::erase_if(_items, [](const Engine::Ref<Engine::Node>& n) { return !n; });
  if (_content) {
    Engine::Vec2 size = _content->Rect().SizeDelta();
    _content->Rect().SetSizeDelta({std::max(ContentWidth(), _viewportWidth), size.y});
  }
  for (std::size_t i = 0; i < _items.size(); ++i) {
    Engine::RectTransform& rect = _items[i]->Rect();
    rect.SetAnchors({0, 0.5f}, {0, 0.5f});
    rect.SetPivot({0, 0.5f});
    rect.SetAnchoredPosition({ItemX(static_cast<int>(i)), 0});
  }
}

float HorizontalScrollListManager::ScrollPositionFor(int index) const {
  float range = ContentWidth() - _viewportWidth;
  if (range <= 0) return 0;
  float p = (leftPadding + (index - 2) * (itemWidth + spacing) + itemWidth / 2 + spacing / 2) / range;
  return std::clamp(p, 0.0f, 1.0f);
}

void HorizontalScrollListManager::ScrollToItem(int index) {
  if (auto* scroll = GetNode()->GetComponent<Engine::ScrollRect>())
    scroll->SetHorizontalNormalizedPosition(ScrollPositionFor(index));
}

}  // namespace Marigold
