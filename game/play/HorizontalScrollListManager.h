#pragma once
// A horizontal row of cells inside a scroll view's content: fixed-width cells placed left to
// right, a short row centred in the viewport, and scrolling that brings a cell into view.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace Engine {
class ScrollRect;
}

namespace Marigold {

class HorizontalScrollListManager : public Engine::Component {
 public:
  float itemWidth = 200.0f;
  float spacing = 10.0f;
  float leftPadding = 0.0f;

  void SetContent(Engine::Node* content, float viewportWidth);
  void AddItem(Engine::Node* item);
  // Takes the cell out of the row and destroys it; unknown cells are logged.
  void RemoveItem(Engine::Node* item);
  int IndexOf(const Engine::Node* item) const;
  int Count() const { return static_cast<int>(_items.size()); }
  void RefreshList();
  // Normalised horizontal scroll position that shows the cell at `index` (0..1).
  float ScrollPositionFor(int index) const;
  void ScrollToItem(int index);
  // The x of the left edge of the cell at `index`, in the content's space.
  float ItemX(int index) const;

 private:
  float ContentWidth() const;

  Engine::Ref<Engine::Node> _content;
  std::vector<Engine::Ref<Engine::Node>> _items;
  float _viewportWidth = 0;
};

}  // namespace Marigold
