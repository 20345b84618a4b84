#pragma once
// The home page's row of room cards: every room of the catalogue in catalogue order on a
// horizontal recycling list, framed by an empty placeholder at each end and followed by the
// to-be-continued card. For n rooms the list holds n + 3 items: item 0 and item n + 2 come from the
// item template "ItemPlaceholder", item n + 1 from "ItemTunuedPrefab", item k (1 ... n) from
// "ItemPrefab" and shows room k - 1. When it starts, the list scrolls to CurrentRoomIndex, or to the
// playing room's index when that is -1. The component sits beside the LoopList of the list object.
#include <string>
#include <vector>

#include "features/room/RoomConfigData.h"
#include "framework/ui/LoopList.h"
#include "framework/ui/LoopListView.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace RevadadIvi::Room {

class RoomList : public Engine::FieldComponent<RoomList> {
 public:
  static constexpr const char* ItemPlaceholder = "ItemPlaceholder";
  static constexpr const char* ItemTunuedPrefab = "ItemTunuedPrefab";
  static constexpr const char* ItemPrefab = "ItemPrefab";

  // List index to scroll to when the list starts; -1 scrolls to the playing room's index. A card's
  // go button sets it to the card's index; the room manager puts it back to -1 whenever a room has
  // initialised.
  static inline int CurrentRoomIndex = -1;

  // The list's item count for a catalogue of `rooms` rooms.
  static int ItemCount(int rooms) { return rooms + 3; }

  std::string TypeName() const override { return "RoomList"; }
  static auto FieldList() { return std::tuple{Engine::Field("loopList", &RoomList::loopList)}; }
  void Start() override;

  // The item provider handed to the recycling list.
  Loom::LoopListViewItem* RefreshLoopList(Loom::LoopListView* view, int index);
  // Binds card `index` to catalogue room index - 1 and refreshes it.
  void RenderGridViewItem(Loom::LoopListViewItem* item, int index);

  static void RegisterComponentTypes();

  // Taken from the object when not set in the template.
  Engine::Ref<Loom::LoopList> loopList;

 private:
  std::vector<RoomConfigPtr> _roomConfigDatas;
};

}  // namespace RevadadIvi::Room
