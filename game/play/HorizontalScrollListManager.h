#pragma once
// A horizontal list inside a scroll view: the content's children are laid out left to right at a
// fixed width and spacing (a short list is centred), moved smoothly when the list changes, pooled
// for reuse when asked, and scrolled so that a chosen item shows as the third from the left.
// Item moves and smooth scrolls are stepped once per frame by the list.
#include <functional>
#include <map>
#include <memory>
#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiEvent.h"

namespace Marigold {

class HorizontalScrollListManager : public Engine::FieldComponent<HorizontalScrollListManager> {
 public:
  std::string TypeName() const override { return "HorizontalScrollListManager"; }
  static auto FieldList() {
    using Engine::Field;
    using Self = HorizontalScrollListManager;
    return std::tuple{Field("contentPanel", &Self::contentPanel),
                      Field("itemPrefab", &Self::itemPrefab),
                      Field("scrollRect", &Self::scrollRect),
                      Field("itemWidth", &Self::itemWidth),
                      Field("spacing", &Self::spacing),
                      Field("leftPadding", &Self::leftPadding),
                      Field("useAnimation", &Self::useAnimation),
                      Field("animationDuration", &Self::animationDuration),
                      Field("useObjectPooling", &Self::useObjectPooling),
                      Engine::Kept(&Self::OnItemAdded),
                      Engine::Kept(&Self::OnItemRemoved)};
  }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  Engine::Ref<Engine::Node> contentPanel;
  Engine::Ref<Engine::Node> itemPrefab;
  int itemWidth = 200;
  int spacing = 10;
  int leftPadding = 0;
  bool useAnimation = true;
  float animationDuration = 0.3f;
  Engine::Ref<Engine::ScrollRect> scrollRect;
  bool useObjectPooling = false;
  Engine::UiEvent<Engine::Node*> OnItemAdded;
  Engine::UiEvent<Engine::Node*> OnItemRemoved;

  void RefreshList(bool isUseAnimation);
  Engine::Node* AddNewItem();
  Engine::Node* InsertItem(int index);
  void RemoveLastItem();
  void RemoveItemAt(int index);
  bool RemoveItem(Engine::Node* item);
  void ClearAllItems(bool usePool);
  void ScrollToItem(const Engine::Node* item, bool smoothScroll, std::function<void()> callback);
  void ScrollToItem(int index, bool smoothScroll, std::function<void()> callback);
  void SmoothlyMoveItem(Engine::Node* itemRect, float targetPosX);
  void SmoothScrollTo(float targetNormalizedPos, std::function<void()> callback);

  int Count() const;
  int IndexOf(const Engine::Node* item) const;
  // Left edge of the first item and the content width for n items in a list `listWidth` wide.
  float FirstItemX(int n, float listWidth) const;
  float TotalWidth(int n) const;
  // The normalised horizontal position that shows item `index` third from the left (0..1).
  float ScrollPositionFor(int index) const;
  std::size_t PooledCount() const { return _objectPool.size(); }
  bool IsMoving() const { return !_activeAnimations.empty() || !_scrolls.empty(); }

 private:
  struct Move {
    Engine::Ref<Engine::Node> item;
    Engine::Vec2 start;
    float targetX;
    float elapsed = 0;
  };
  struct Scroll {
    float from, to, elapsed = 0;
    std::function<void()> callback;
  };

  void PrepareContent();
  Engine::Node* TakeItem();
  // Raises OnItemRemoved, then pools the item (hidden, without parent) or destroys it.
  void TakeOut(Engine::Node* item, bool usePool);
  void StopMove(const Engine::Node* item);
  void StepMoves(float dt);
  void StepScrolls(float dt);

  std::deque<Engine::NodePtr> _objectPool;
  std::map<const Engine::Node*, Move> _activeAnimations;
  std::vector<Scroll> _scrolls;
};

}  // namespace Marigold
