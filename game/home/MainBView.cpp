/*
 * Runs the level grid of home layout B and moves a header with its scrolling. The grid side copies
 * the mainline levels from the config into _renderLevels, hands the grid a callback that fills
 * cards on demand, and scrolls to the player's level. Drags then decide whether a jump button back
 * to that level is shown, from the indices of the cards that currently exist. The header side
 * listens to a ScrollRect and applies each change of the content's position to the followed
 * object, within fixed limits.
 */
#include "game/home/MainBView.h"

#include <algorithm>
#include <limits>

#include "framework/core/LogKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/LoopGridList.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/MainView.h"
#include "game/home/ThumItemNew.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

using Loom::LogKit;
using Marigold::PlayerDataManager;

namespace {

// The mainline level counts from 1 while grid items count from 0, so callers that scroll pass
// CurrentLevel() - 1.
int CurrentLevel() { return PlayerDataManager::Instance().CurrMainlineLevel(); }

}  // namespace

Loom::LoopGridList* MainBView::Grid() const { return Owner().GetComponent<Loom::LoopGridList>(); }
Loom::LoopGridView* MainBView::GridView() const { return Owner().GetComponent<Loom::LoopGridView>(); }

// Does nothing in the other home layouts: no list is built and no button or drag listener is
// attached. The list is filled before the scroll because OnGOToIdx needs a grid that already has
// its items.
void MainBView::Start() {
  if (Marigold::MainView::MainViewTypeNow() != static_cast<int>(Marigold::MainViewType::BView)) return;
  UpdateLoopList();
  OnGOToIdx(CurrentLevel() - 1);
  if (Engine::Node* parent = Owner().Parent()) {
    for (auto* ref : {&btn_top, &btn_down})
      if (Engine::Node* button = Loom::UIBase::FindChild(parent, ref == &btn_top ? "btn_top" : "btn_down"))
        *ref = Engine::Ref<Engine::Node>(button);
  }
  // The list has just been scrolled to the current level, so the upward jump starts hidden.
  // btn_down keeps its state until CheckJumpButtons first runs.
  if (btn_top) btn_top->SetActive(false);
  for (Engine::Node* button : {btn_top.Get(), btn_down.Get()}) {
    if (auto* click = button ? button->GetComponent<Engine::Button>() : nullptr) {
      Engine::Ref<Engine::Node> self(button);
      click->OnClick().AddListener([this, self] { JumpToCurrent(self.Get()); });
    }
  }
  // Reuses an EventTrigger already on the object and adds one otherwise. The optional callbacks
  // are tested at each event, so they may be set after Start.
  auto* trigger = Owner().GetComponent<Engine::EventTrigger>();
  if (!trigger) trigger = Owner().AddComponent<Engine::EventTrigger>();
  trigger->AddListener(Engine::EventTriggerType::BeginDrag, [this](Engine::PointerEventData&) {
    if (onBeginDrag) onBeginDrag();
  });
  trigger->AddListener(Engine::EventTriggerType::Drag, [this](Engine::PointerEventData& data) {
    if (onDragging) onDragging(data.delta);
    CheckJumpButtons();
  });
  trigger->AddListener(Engine::EventTriggerType::EndDrag, [this](Engine::PointerEventData&) {
    if (onEndDrag) onEndDrag();
    CheckJumpButtons();
  });
}

void MainBView::JumpToCurrent(Engine::Node* button) {
  if (button) button->SetActive(false);
  OnGOToIdx(CurrentLevel() - 1);
}

// _renderLevels is replaced before the grid is told the count, because RefreshLoopList reads it
// for each card. Without a grid it returns with _isLoopInit still false, so a later call can
// initialise.
void MainBView::UpdateLoopList() {
  auto* grid = Grid();
  if (!grid) return;
  _renderLevels = Marigold::ConfigManager::Instance().GetMainlineDB();
  const int count = static_cast<int>(_renderLevels.size());
  if (!_isLoopInit) {
    grid->Init(count, [this](Loom::LoopGridView* view, int index, int row, int column) {
      return RefreshLoopList(view, index, row, column);
    });
    _isLoopInit = true;
    return;
  }
  grid->SetItemCount(count, false);
}

// Leaves two earlier cards ahead of the target. Level 10 gives idx 9 and item 7, the card of level
// 8; levels 1 to 3 all give item 0.
void MainBView::OnGOToIdx(int idx) {
  if (auto* grid = Grid()) grid->GoToIndex(std::max(0, idx - 2), 0);
}

// Counts the active children of the content that carry a grid item with an index of 0 or more; it
// does not test them against the viewport. Active items 7 to 10 beside an inactive item 3 give 7
// and 10. Both results are set to -1 first, so the early returns leave defined values.
void MainBView::GetVisibleItemIndexRange(int& minIndex, int& maxIndex) const {
  minIndex = maxIndex = -1;
  auto* view = GridView();
  Engine::Node* content = view ? view->Content() : nullptr;
  if (!content) {
    LogKit::E("LoopGridList的ContentTransform为空！");
    return;
  }
  int low = std::numeric_limits<int>::max(), high = -1;
  for (const auto& child : content->Children()) {
    auto* item = child->ActiveSelf() ? child->GetComponent<Loom::LoopGridViewItem>() : nullptr;
    if (!item || item->ItemIndex < 0) continue;
    low = std::min(low, item->ItemIndex);
    high = std::max(high, item->ItemIndex);
  }
  if (high < 0) {
    LogKit::I("当前没有可见的Item");
    return;
  }
  minIndex = low;
  maxIndex = high;
  LogKit::I("当前可见Item索引范围：" + std::to_string(minIndex) + " 到 " + std::to_string(maxIndex));
}

// Called by the grid for each card it needs. An index outside _renderLevels yields null; otherwise
// the card gets the level's data and its number, so index 9 shows level 10.
Loom::LoopGridViewItem* MainBView::RefreshLoopList(Loom::LoopGridView* gridView, int index, int, int) {
  if (index < 0 || index >= static_cast<int>(_renderLevels.size())) return nullptr;
  int first = -1, last = -1;
  GetVisibleItemIndexRange(first, last);
  LogKit::I(" 当前显示的 最小item 索引 " + std::to_string(first) + " ，最大item索引 " + std::to_string(last));
  Loom::LoopGridViewItem* item = gridView->NewListViewItem(ItemPrefab);
  if (!item) return nullptr;
  if (auto* card = item->Owner().GetComponent<Marigold::ThumItemNew>()) card->SetData(_renderLevels[index], index + 1);
  return item;
}

void MainBView::CheckJumpButtons() {
  int first = -1, last = -1;
  GetVisibleItemIndexRange(first, last);
  const int level = CurrentLevel();
  LogKit::I(std::to_string(level) + " ,minItemIdx " + std::to_string(first) + " , maxItemIdx " + std::to_string(last));
  // The two buttons are never shown together: the top one needs level <= last, the other level >
  // last. With items 8 to 13, level 3 shows btn_top, level 20 shows btn_down and level 11 shows
  // neither.
  if (btn_top) btn_top->SetActive((level <= first || level >= last) && level <= last);
  if (btn_down) btn_down->SetActive(level > last);
}

// ---- header following the scroll -------------------------------------------------------------------

void SyncScrollWithObject::Start() {
  if (!A) A = Engine::Ref<Engine::Node>(&Owner());
  auto* scroll = BScrollRect.Get();
  if (!scroll || !scroll->Content()) return;
  // From the content's rest position, so a scroll made before this start moves the header too.
  previousScrollPosition = {scroll->Content()->Rect().AnchoredPosition().x, 0};
  _listener = scroll->OnValueChanged().AddListener([this](Engine::Vec2) { OnScroll(); });
  // Applies the content's current offset once, without waiting for the first scroll event.
  OnScroll();
}

// The listener captures this, so it must not outlive the component. _listener stays -1 when Start
// returned early and nothing was registered.
void SyncScrollWithObject::OnDestroy() {
  if (auto* scroll = BScrollRect.Get(); scroll && _listener >= 0) scroll->OnValueChanged().RemoveListener(_listener);
}

void SyncScrollWithObject::OnScroll() {
  auto* scroll = BScrollRect.Get();
  if (!scroll || !scroll->Content() || !A) return;
  const Engine::Vec2 now = scroll->Content()->Rect().AnchoredPosition();
  // A content position below 0 is ignored and not remembered, so the header holds still and the
  // next step is measured from the last position that counted.
  if (now.y < 0) return;
  Engine::Vec2 at = A->Rect().AnchoredPosition();
  // The header moves by the content's change: content from 0 to 40 takes a header at -100 to -60.
  // The clamp keeps it between MinY and MaxY.
  at.y = std::clamp(at.y + (now.y - previousScrollPosition.y), MinY, MaxY);
  A->Rect().SetAnchoredPosition(at);
  previousScrollPosition = now;
}
