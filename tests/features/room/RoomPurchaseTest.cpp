// A piece's payment and its move to the loose list: the payment is saved with a note of the
// purchase, and a process killed before the move has the move completed at the next start.
#include <gtest/gtest.h>

#include "features/room/RoomDefine.h"
#include "features/room/RoomMgr.h"
#include "tests/features/room/RoomFixture.h"
#include "tests/support/Kill.h"

namespace {

using namespace RevadadIvi::Room;

class RoomPurchaseTest : public RoomTests::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    db = RoomPatchDB::Parse(R"({"patchDict": {
        "patch_1_1": {"name": "patch_1_1", "tag": "patch", "layer": 1, "pos": [100, 100]},
        "patch_2_1": {"name": "patch_2_1", "tag": "patch", "layer": 2, "pos": [300, 300]}}})");
    db->ConvertToList();
    room->assetId = "20001_parlour";
    room->assetGeneration = "1";
    room->price = 100;
    room->LoadHistory(*db);
    RoomMgr::Instance().InitializeWithHandler(handler);
    handler->tokens = 250;
  }
  // The room as a new process reads it from its history file.
  RoomConfigPtr Reloaded() {
    auto again = std::make_shared<RoomConfigData>(*room);
    again->LoadHistory(*db);
    return again;
  }
  std::shared_ptr<RoomPatchDB> db;
  RoomConfigPtr room = std::make_shared<RoomConfigData>();
  std::shared_ptr<RoomTests::FakeRoomHandler> handler = std::make_shared<RoomTests::FakeRoomHandler>();
};

TEST_F(RoomPurchaseTest, AKillAfterThePaymentStillGivesThePieceAtTheNextStart) {
  RoomMgr::Instance().ChargeForPatch(*room, "patch_1_1");
  EXPECT_EQ(handler->tokens, 150);
  // Killed before the frame ends: the history file still lists the piece as not bought.
  TestSupport::Kill();
  auto restarted = Reloaded();
  ASSERT_EQ(restarted->GetRemainPatches()->front(), "patch_1_1");
  RoomMgr::Instance().SettlePendingPurchase(*restarted);
  EXPECT_EQ(*restarted->GetWaitPatches(), std::vector<std::string>{"patch_1_1"})
      << "the note of the payment was on disk";
  runtime.Step();
  TestSupport::Kill();
  EXPECT_EQ(*Reloaded()->GetWaitPatches(), std::vector<std::string>{"patch_1_1"}) << "saved";
  EXPECT_FALSE(Storage().HasKey(Define::LocalStorage::ROOM_PENDING_PURCHASE));
  EXPECT_EQ(handler->tokens, 150) << "paid once";
}

TEST_F(RoomPurchaseTest, ACompletedPurchaseMovesNothingMore) {
  RoomMgr::Instance().ChargeForPatch(*room, "patch_1_1");
  room->MoveRemainPatchToWaitList(true);
  RoomMgr::Instance().SettlePendingPurchase(*room);
  auto restarted = Reloaded();
  RoomMgr::Instance().SettlePendingPurchase(*restarted);
  EXPECT_EQ(*restarted->GetWaitPatches(), std::vector<std::string>{"patch_1_1"});
  EXPECT_EQ(*restarted->GetRemainPatches(), std::vector<std::string>{"patch_2_1"}) << "no piece for free";
}

}  // namespace
