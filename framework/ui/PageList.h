#pragma once
// A snapping pager over a recycling list: a drag always ends on a page, chosen by the release
// speed and where the page stands; optional page dots ("dot0", "dot1", ... with the children
// "DotNormal" and "DotSelect") follow the page and can be clicked.
#include <functional>
#include <vector>

#include "framework/ui/LoopListView.h"
#include "platform/core/FieldList.h"

namespace Loom {

class PageList : public Engine::FieldComponent<PageList> {
 public:
  using OnGetItemByIndex = LoopListView::OnGetItemByIndex;
  struct DotElement {
    Engine::Ref<Engine::Node> dotElemRoot;
    Engine::Ref<Engine::Node> dotNormal;
    Engine::Ref<Engine::Node> dotSelect;
  };

  std::string TypeName() const override { return "PageList"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("loopListView", &PageList::loopListView),
                      Engine::Field("dotsRoot", &PageList::dotsRoot),
                      Engine::Field("dotTemplate", &PageList::dotTemplate), Engine::Field("hasDot", &PageList::_hasDot),
                      Engine::Field("isClickEvent", &PageList::_isClickEvent)};
  }

  Engine::Ref<LoopListView> loopListView;
  Engine::Ref<Engine::Node> dotsRoot;
  Engine::Ref<Engine::Node> dotTemplate;
  std::function<void(LoopListView*, LoopListViewItem*)> onSnapFinish;

  void Init(int pageCount, OnGetItemByIndex onGetItemByIndex, float snapSpeed, float snapFinishThreshold);
  void GoToIndex(int index, float offset);

  void ResetDots();
  void AppendDots(int count) { CreateDots(count); }
  void CreateDots(int count);
  void RemoveDots(int count);
  void RefreshAllDots(int selectedIndex);
  void UpdateAllDots();
  void OnDotClicked(int index);
  const std::vector<DotElement>& Dots() const { return _dotElemList; }

  // The page choice at the end of a drag.
  void OnListEndDrag();

 private:
  LoopListView* View();
  void CreateDot();

  bool _hasDot = false;
  bool _isClickEvent = false;
  int _pageCount = 0;
  OnGetItemByIndex _onGetItemByIndex;
  std::vector<DotElement> _dotElemList;
};

}  // namespace Loom
