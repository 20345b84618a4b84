#pragma once
// A recycling list view, vertical (top to bottom) or horizontal (left to right). Items may differ
// in size along the list: each item's size is taken from its rect once it has been shown, others
// count as the first template's size. With item snapping, a released list settles the item
// nearest the viewport's centre (or the one set as snap target) onto the centre.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/ui/LoopViewBase.h"
#include "platform/ui/EventSystem.h"
#include "platform/core/FieldList.h"

namespace Loom {

enum class ListItemArrangeType : std::int32_t { TopToBottom = 0, LeftToRight = 1 };

struct LoopListViewInitParam {
  float mSnapVecThreshold = 145;  // speed (units per second) below which a released list snaps
  float mSmoothDumpRate = 0.3f;   // seconds the snap takes, about
  float mSnapFinishThreshold = 0.1f;
  static LoopListViewInitParam CopyDefaultInitParam() { return {}; }
};

class LoopListView : public Engine::FieldComponent<LoopListView, LoopViewBase>,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
 public:
  using OnGetItemByIndex = std::function<LoopListViewItem*(LoopListView*, int)>;

  std::string TypeName() const override { return "LoopListView"; }
  static auto FieldList() {
    return std::tuple{
        Engine::Field("arrangeType", &LoopListView::ArrangeType, Engine::Names("TopToBottom", "LeftToRight")),
        Engine::Field("itemSnapEnable", &LoopListView::ItemSnapEnable)};
  }

  ListItemArrangeType ArrangeType = ListItemArrangeType::TopToBottom;
  bool ItemSnapEnable = false;

  void InitListView(int itemTotalCount, OnGetItemByIndex onGetItemByIndex,
                    const LoopListViewInitParam& initParam = LoopListViewInitParam::CopyDefaultInitParam());
  // For the item provider: an item object of the named template.
  LoopListViewItem* NewListViewItem(const std::string& prefabName) { return TakeItem(prefabName); }
  void SetListItemCount(int itemCount, bool resetPos = true);
  // Scrolls so that the item's leading edge is `offset` from the viewport's leading edge.
  void MovePanelToItemIndex(int itemIndex, float offset);
  // The item's top-left corner relative to the viewport's top-left corner (x right, y up).
  Engine::Vec2 GetItemLeftTopInViewport(const LoopListViewItem* item) const;

  // ---- snapping
  int CurSnapNearItemIndex() const { return _nearest; }
  // Snaps to the item (clamped into the items), from wherever the list is.
  void SetSnapTargetItemIndex(int itemIndex);
  int SnapTargetItemIndex() const { return _snapTarget; }
  void ClearSnapData();
  std::function<void()> mOnBeginDragAction;
  std::function<void()> mOnDragingAction;
  std::function<void()> mOnEndDragAction;
  std::function<void(LoopListView*, LoopListViewItem*)> mOnSnapNearestChanged;
  std::function<void(LoopListView*, LoopListViewItem*)> mOnSnapItemFinished;

  void LateUpdate() override;
  void OnBeginDrag(Engine::PointerEventData&) override;
  void OnDrag(Engine::PointerEventData&) override;
  void OnEndDrag(Engine::PointerEventData&) override;

 private:
  bool Vertical() const { return ArrangeType == ListItemArrangeType::TopToBottom; }
  float ViewportLength() const;
  float Scroll() const;
  void SetScroll(float scroll);
  float MaxScroll() const;
  float ItemStart(int index);
  float ItemLength(int index) const;
  void LayoutPositions();
  void UpdateShownItems() override;
  void UpdateSnap();
  void Place(LoopListViewItem* item, int index);

  OnGetItemByIndex _onGetItemByIndex;
  LoopListViewInitParam _param;
  std::vector<float> _sizes;   // measured length of each item, < 0 when not measured yet
  std::vector<float> _starts;  // start of each item along the list, and the total at the end
  bool _positionsDirty = true;
  bool _initialized = false;
  bool _dragging = false;
  bool _snapPending = false;
  int _snapTarget = -1;
  float _snapVelocity = 0;
  int _nearest = -1;
};

}  // namespace Loom
