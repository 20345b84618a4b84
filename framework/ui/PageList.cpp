/*
 * Sets up a recycling list as a pager and steers where it snaps. Init hands the list its callbacks
 * and page provider; when a drag ends, OnListEndDrag turns the scroll velocity and the page's
 * corner into a snap target, and the list's nearest-page callback repaints the dots. A dot click
 * also works by setting a snap target. Init has to come first, as it sets the page count that the
 * provider and the dot checks test against.
 */
#include "framework/ui/PageList.h"

#include <cmath>
#include <string>

#include "platform/ui/EventTrigger.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace Loom {
namespace {

// Passed as the list's mSnapVecThreshold: far above any ordinary release speed, since a drag has
// to end on a page however fast it was.
constexpr float kSnapAlwaysSpeed = 99999;
constexpr float kFlickSpeed = 50;

}  // namespace

LoopListView* PageList::View() {
  // An unset reference falls back to the list on the same object, which is kept for later calls;
  // callers still check for null.
  if (!loopListView) loopListView = Engine::Ref<LoopListView>(Owner().GetComponent<LoopListView>());
  return loopListView.Get();
}

void PageList::Init(int pageCount, OnGetItemByIndex onGetItemByIndex, float snapSpeed, float snapFinishThreshold) {
  _pageCount = pageCount;
  _onGetItemByIndex = std::move(onGetItemByIndex);
  if (_hasDot) {
    if (Engine::Node* dot = dotTemplate.Get()) dot->SetActive(false);
    CreateDots(pageCount);
  }
  LoopListView* view = View();
  if (!view) return;
  LoopListViewInitParam param = LoopListViewInitParam::CopyDefaultInitParam();
  param.mSnapVecThreshold = kSnapAlwaysSpeed;
  // A higher snapSpeed gives a smaller rate: 20 gives 10 / 20 = 0.5. Zero or less keeps the list's
  // default and avoids a division by zero.
  param.mSmoothDumpRate = snapSpeed > 0 ? 10 / snapSpeed : param.mSmoothDumpRate;
  param.mSnapFinishThreshold = snapFinishThreshold;
  // The callbacks hold a Ref and test it on each call, as the list can outlive this component.
  Engine::Ref<PageList> self(this);
  view->ItemSnapEnable = true;
  view->mOnEndDragAction = [self] {
    if (auto* pages = self.Get()) pages->OnListEndDrag();
  };
  if (_hasDot) {
    view->mOnSnapNearestChanged = [self](LoopListView*, LoopListViewItem*) {
      if (auto* pages = self.Get()) pages->UpdateAllDots();
    };
  }
  view->mOnSnapItemFinished = [self](LoopListView* list, LoopListViewItem* item) {
    if (auto* pages = self.Get(); pages && pages->onSnapFinish) pages->onSnapFinish(list, item);
  };
  view->InitListView(
      _pageCount,
      [self](LoopListView* list, int index) -> LoopListViewItem* {
        PageList* pages = self.Get();
        if (!pages || index < 0 || index >= pages->_pageCount || !pages->_onGetItemByIndex) return nullptr;
        return pages->_onGetItemByIndex(list, index);
      },
      param);
}

void PageList::GoToIndex(int index, float offset) {
  LoopListView* view = View();
  if (view && index >= 0 && index < view->ItemTotalCount()) view->MovePanelToItemIndex(index, offset);
}

// Released fast, the page moves on in the direction of the flick, by where the page's corner
// stands; released slowly, it settles on the nearest page.
void PageList::OnListEndDrag() {
  LoopListView* view = View();
  if (!view) return;
  Engine::ScrollRect* scroll = view->ScrollRect();
  float v = scroll ? scroll->Velocity().x : 0;
  int i = view->CurSnapNearItemIndex();
  LoopListViewItem* item = view->GetShownItemByItemIndex(i);
  if (!item) {
    view->ClearSnapData();
    return;
  }
  if (std::fabs(v) < kFlickSpeed) {
    view->SetSnapTargetItemIndex(i);
    return;
  }
  // With the corner right of the viewport's left edge (x > 0), a rightward flick goes to i - 1 and
  // a leftward one settles on i; left of the edge the choices are i and i + 1. For page 3 at x =
  // -40 and v = -300 the target is 4.
  float x = view->GetItemLeftTopInViewport(item).x;
  int target;
  if (x > 0)
    target = v > 0 ? i - 1 : i;
  else if (x == 0)
    target = v > 0 ? i - 1 : i + 1;
  else
    target = v > 0 ? i : i + 1;
  view->SetSnapTargetItemIndex(target);
}

// ---- dots ------------------------------------------------------------------------------------

void PageList::CreateDot() {
  Engine::Node* root = dotsRoot.Get();
  Engine::Node* dotPrefab = dotTemplate.Get();
  if (!root || !dotPrefab) return;
  int index = static_cast<int>(_dotElemList.size());
  Engine::NodePtr dot = Engine::Instantiate(*dotPrefab, root);
  dot->SetName("dot" + std::to_string(index));
  dot->SetActive(true);
  dot->Rect().SetLocalScale(Engine::Vec3::One());
  dot->Rect().SetLocalEulerAngles({});
  dot->Rect().SetAnchoredPosition3D({});
  dot->SetAsLastSibling();
  _dotElemList.push_back({Engine::Ref<Engine::Node>(dot.get()), Engine::Ref<Engine::Node>(dot->Find("DotNormal")),
                          Engine::Ref<Engine::Node>(dot->Find("DotSelect"))});
  if (!_hasDot || !_isClickEvent) return;
  Engine::Ref<PageList> self(this);
  auto click = [self, index] {
    if (auto* pages = self.Get()) pages->OnDotClicked(index);
  };
  if (auto* button = dot->GetComponent<Engine::Button>())
    button->OnClick().AddListener(click);
  else
    dot->GetOrAddComponent<Engine::EventTrigger>()->AddListener(Engine::EventTriggerType::PointerClick,
                                                                [click](Engine::PointerEventData&) { click(); });
}

void PageList::CreateDots(int count) {
  for (int i = 0; i < count; ++i) CreateDot();
}

// Takes dots from the end, so those left keep the indices their click handlers captured. Stops
// early when no dots remain.
void PageList::RemoveDots(int count) {
  for (int i = 0; i < count && !_dotElemList.empty(); ++i) {
    if (Engine::Node* dot = _dotElemList.back().dotElemRoot.Get()) Engine::Destroy(dot);
    _dotElemList.pop_back();
  }
}

void PageList::RefreshAllDots(int selectedIndex) {
  for (int i = 0; i < static_cast<int>(_dotElemList.size()); ++i) {
    const DotElement& dot = _dotElemList[static_cast<std::size_t>(i)];
    if (Engine::Node* normal = dot.dotNormal.Get()) normal->SetActive(i != selectedIndex);
    if (Engine::Node* select = dot.dotSelect.Get()) select->SetActive(i == selectedIndex);
  }
}

void PageList::UpdateAllDots() {
  LoopListView* view = View();
  int s = view ? view->CurSnapNearItemIndex() : -1;
  if (s >= 0 && s < _pageCount && s < static_cast<int>(_dotElemList.size())) RefreshAllDots(s);
}

void PageList::OnDotClicked(int index) {
  LoopListView* view = View();
  int s = view ? view->CurSnapNearItemIndex() : -1;
  if (s >= 0 && s < _pageCount && index != s) view->SetSnapTargetItemIndex(index);
}

// Brings the dot count back to Init's page count after AppendDots or RemoveDots changed it: 3 dots
// for 5 pages adds 2. A selected index of -1 matches no dot, so they all show their normal look.
void PageList::ResetDots() {
  int have = static_cast<int>(_dotElemList.size());
  if (!_hasDot || have == _pageCount) return;
  if (have < _pageCount)
    CreateDots(_pageCount - have);
  else
    RemoveDots(have - _pageCount);
  LoopListView* view = View();
  RefreshAllDots(view ? view->CurSnapNearItemIndex() : -1);
}

}  // namespace Loom
