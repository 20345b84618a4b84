/*
 * Feeds the recycling list from a copy of the catalogue taken in Start. The list calls
 * RefreshLoopList for each item it needs, and that picks a template by position and passes room
 * cards on to RenderGridViewItem for binding.
 */
#include "features/room/RoomList.h"

#include "features/common/ViewTexts.h"
#include "features/room/RoomConfigMgr.h"
#include "features/room/RoomListItem.h"
#include "features/room/RoomMgr.h"
#include "framework/core/LogKit.h"
#include "framework/ui/LoopList.h"
#include "framework/ui/UIBase.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::Room {

void RoomList::RegisterComponentTypes() {
  Engine::ComponentRegistry::Register<RoomList>("RoomList");
  Engine::ComponentRegistry::Register<RoomListItem>("RoomListItem");
}

void RoomList::Start() {
  if (!loopList) loopList = Engine::Ref<Loom::LoopList>(Owner().GetComponent<Loom::LoopList>());
  if (!loopList) {
    Loom::LogKit::E("RoomList: the list object has no LoopList");
    return;
  }
  // The copy keeps the item count given to Init in step with the rooms being bound; a catalogue
  // loaded later does not reach this list until Start runs again.
  _roomConfigDatas = RoomConfigMgr::Instance().GetRoomConfigDataList();
  loopList->Init(ItemCount(static_cast<int>(_roomConfigDatas.size())),
                 [this](Loom::LoopListView* view, int index) { return RefreshLoopList(view, index); });
  if (CurrentRoomIndex == -1) CurrentRoomIndex = RoomMgr::Instance().PlayingLevelIndex();
  loopList->GoToIndex(CurrentRoomIndex, 0);
}

Loom::LoopListViewItem* RoomList::RefreshLoopList(Loom::LoopListView* view, int index) {
  const int rooms = static_cast<int>(_roomConfigDatas.size());
  // With two rooms the five items are 0 placeholder, 1 and 2 room cards, 3 the to-be-continued
  // card, and 4 placeholder.
  if (index == 0 || index == rooms + 2) return view->NewListViewItem(ItemPlaceholder);
  if (index == rooms + 1) {
    Loom::LoopListViewItem* item = view->NewListViewItem(ItemTunuedPrefab);
    if (auto* text = item ? Loom::UIBase::FindChildComponent<Engine::Text>(&item->Owner(), "txt_tunued") : nullptr)
      text->SetText(Common::Translate("room_to_be_continued"));
    return item;
  }
  Loom::LoopListViewItem* item = view->NewListViewItem(ItemPrefab);
  if (item) RenderGridViewItem(item, index);
  return item;
}

void RoomList::RenderGridViewItem(Loom::LoopListViewItem* item, int index) {
  if (!item || index < 1 || index > static_cast<int>(_roomConfigDatas.size())) return;
  // The card receives the 1-based list index, while the vector is 0-based; the card subtracts 1
  // itself when it compares with the playing index.
  if (auto* card = item->Owner().GetComponent<RoomListItem>()) card->SetData(index, _roomConfigDatas[index - 1]);
}

}  // namespace RevadadIvi::Room
