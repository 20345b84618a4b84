// What a room card shows, derived from the room's piece lists, its place against the playing room
// and its reward; and the thumbnail download percentage.
#include <gtest/gtest.h>

#include "features/room/RoomConfigData.h"
#include "features/room/RoomListItem.h"
#include "features/room/RoomPatchDB.h"
#include "tests/features/room/RoomFixture.h"

using namespace RevadadIvi::Room;

namespace {

// The width of a full bar; the expected widths below are fractions of it, so they hold if the bar
// is resized.
constexpr float Full = RoomListItem::ProgressBarWidth;

// A room with no piece lists (never loaded), or with `placed` / `loose` of the fixture table's
// three pieces moved along.
struct Lists {
  // While this is false the two counts are ignored. Otherwise their sum must not exceed the
  // table's three pieces.
  bool loaded = false;
  int placed = 0;
  int loose = 0;
};

// One row: the lists and the room's place go in, and the kind, counts, bar width and visible parts
// come out. `what` labels a failing row.
struct CardCase {
  const char* what;
  Lists lists;
  int roomIndex;
  int playing;
  bool rewardAvailable;
  RoomCardKind kind;
  int placed, total;
  float bar;
  bool progressPanel, completedPanel, progressTitle;
};

class RoomCardStateTest : public RoomTests::RoomFixture {
 protected:
  // Pieces pass through the same lists as in play: placed + loose of them go from remaining to
  // waiting, then `placed` of those go on to completed. For one placed and one loose, two move to
  // waiting and one moves on, leaving one in each list.
  RoomConfigPtr Room(const Lists& lists) {
    auto room = std::make_shared<RoomConfigData>();
    room->assetId = "bedroom";
    room->assetGeneration = "3";
    if (!lists.loaded) return room;
    auto db = RoomPatchDB::Parse(RoomTests::ReadFixture("PatchDB.json"));
    db->ConvertToList();
    room->LoadHistory(*db);
    for (int i = 0; i < lists.placed + lists.loose; ++i) room->MoveRemainPatchToWaitList(false);
    for (int i = 0; i < lists.placed; ++i) {
      // Takes a copy of the name, because the move removes that entry from the waiting list.
      const std::string name = room->GetWaitPatches()->front();
      room->MoveWaitPatchToCompletedList(*db->GetPatchData(name), false);
    }
    return room;
  }
};

// Without lists the index decides: a room before the playing one is finished, the playing one is
// in progress, a later one is locked. With lists the pieces decide, so in the last row a room
// before the playing one is still in progress at 2 of 3. A finished room shows as Reward or
// Completed depending on whether its reward is still available.
TEST_F(RoomCardStateTest, TheLookFollowsTheListsThePlayingRoomAndTheReward) {
  const Lists none{};
  const std::vector<CardCase> cases = {
      {"a room before the playing one, reward waiting", none, 0, 2, true, RoomCardKind::Reward, 0, 0, Full, true, false,
       true},
      {"a room before the playing one, reward claimed", none, 1, 2, false, RoomCardKind::Completed, 0, 0, 0, false,
       true, false},
      {"the playing room before its history is loaded", none, 2, 2, true, RoomCardKind::InProgress, 0, 0, 0, true,
       false, true},
      {"a room after the playing one", none, 3, 2, true, RoomCardKind::Locked, 0, 0, 0, false, false, true},
      {"the playing room, one placed and one loose",
       {true, 1, 1},
       2,
       2,
       true,
       RoomCardKind::InProgress,
       1,
       3,
       Full / 3,
       true,
       false,
       true},
      {"the playing room, every piece placed",
       {true, 3, 0},
       2,
       2,
       true,
       RoomCardKind::Reward,
       3,
       3,
       Full,
       true,
       false,
       true},
      {"the playing room, placed and claimed",
       {true, 3, 0},
       2,
       2,
       false,
       RoomCardKind::Completed,
       3,
       3,
       Full,
       false,
       true,
       false},
      {"a loaded room with pieces still loose is not done",
       {true, 2, 1},
       0,
       2,
       true,
       RoomCardKind::InProgress,
       2,
       3,
       Full * 2 / 3,
       true,
       false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RoomCardState state = RoomCardState::Of(*Room(c.lists), c.roomIndex, c.playing, c.rewardAvailable);
    EXPECT_EQ(state.Kind(), c.kind);
    EXPECT_EQ(state.placed, c.placed);
    EXPECT_EQ(state.total, c.total);
    // The bar is the placed share of the full width, so 1 of 3 gives a third. A room without lists
    // has a total of 0 and no share to work out: its bar is full while a reward waits and 0
    // otherwise.
    EXPECT_FLOAT_EQ(state.BarWidth(Full), c.bar);
    EXPECT_EQ(state.ShowsProgressPanel(), c.progressPanel);
    EXPECT_EQ(state.ShowsCompletedPanel(), c.completedPanel);
    EXPECT_EQ(state.ShowsProgressTitle(), c.progressTitle);
  }
}

// Takes a ratio from 0 to 1 and keeps two decimals even for whole values, so the text's format
// does not change while a download runs.
TEST(RoomListItemTest, DownloadProgressShowsTwoDecimals) {
  EXPECT_EQ(RoomListItem::ProgressText(0.425f), "42.50%");
  EXPECT_EQ(RoomListItem::ProgressText(0), "0.00%");
  EXPECT_EQ(RoomListItem::ProgressText(1), "100.00%");
}

// The flag picks the finished or the starting picture. The storage key ends in the asset id, so
// each room remembers its own unlock animation.
TEST(RoomListItemTest, ThumbnailAndStorageNamesFollowTheRoom) {
  EXPECT_EQ(RoomListItem::ThumbnailPath("20001_parlour", true),
            "Assets/RevadadIvi/Room/Bundles/Art/Textures/20001_parlour/thum_complete.png");
  EXPECT_EQ(RoomListItem::ThumbnailPath("20001_parlour", false),
            "Assets/RevadadIvi/Room/Bundles/Art/Textures/20001_parlour/thum_start.png");
  EXPECT_EQ(RoomListItem::UnlockAnimationKey("20001_parlour"), "ROOM_THUM_UNLOCK_ANIMATION_PLAYED__20001_parlour");
}

}  // namespace
