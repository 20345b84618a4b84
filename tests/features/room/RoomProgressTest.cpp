/*
 * Checks a room's decoration progress: a table of pieces parsed from a JSON fixture, and a history
 * file that spreads the piece names over completed, wait and remain lists. A test usually writes a
 * history text or starts without one, loads it into a new room object against the table, then
 * compares the lists or the stored text. A piece passes from remain to wait to completed. The
 * fixture helpers work together through one default file, so a text written by one is what the
 * next room loads.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "features/room/RoomConfigData.h"
#include "features/room/RoomPatchDB.h"
#include "tests/features/room/RoomFixture.h"
#include "tests/support/Kill.h"

using namespace RevadadIvi::Room;

namespace {

std::vector<std::string> Names(const std::vector<RoomPatchPtr>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e->name);
  return names;
}

std::shared_ptr<RoomPatchDB> FixtureTable() {
  auto db = RoomPatchDB::Parse(RoomTests::ReadFixture("PatchDB.json"));
  db->ConvertToList();
  return db;
}

class RoomProgressTest : public RoomTests::RoomFixture {
 protected:
  // The default id and generation form the name bedroom_3.json, which is also the default of
  // HistoryFile. Change one default without the other and the rooms no longer load what
  // WriteHistory wrote.
  RoomConfigPtr NewRoom(const std::string& id = "bedroom", const std::string& generation = "3") {
    auto room = std::make_shared<RoomConfigData>();
    room->assetId = id;
    room->assetGeneration = generation;
    return room;
  }
  std::filesystem::path HistoryFile(const std::string& name = "bedroom_3.json") {
    return Engine::Paths::PersistentDataPath() / "room_history" / name;
  }
  // The folder is created first because a test may write a history before any room has saved one.
  void WriteHistory(const std::string& text) {
    Engine::Files::CreateDirectories(HistoryFile().parent_path());
    Engine::Files::WriteAtomic(HistoryFile(), text);
  }
  // An ordered document keeps the keys in file order, so a test can compare the whole dump as
  // text. A missing file becomes JSON null instead of a parse error, and the comparison then fails
  // normally.
  nlohmann::ordered_json StoredHistory() {
    return nlohmann::ordered_json::parse(Engine::Files::ReadAll(HistoryFile()).value_or("null"));
  }
};

TEST(RoomPatchDBTest, SortsByLayerAndFindsRelatives) {
  auto db = FixtureTable();
  // Equal layers keep the file's order.
  EXPECT_EQ(Names(db->GetPatchSortedList()),
            (std::vector<std::string>{"base", "patch_1_1", "line_1_1", "auto_1_1", "auto_1_1_b", "auto_1_10",
                                      "patch_1_3", "patch_1_5"}));
  EXPECT_EQ(Names(db->GetAutoPatchList()), (std::vector<std::string>{"auto_1_1", "auto_1_1_b", "auto_1_10"}));
  // Relatives are auto pieces with the same unique id: patch_1_1 has 1_1, as do auto_1_1 and
  // auto_1_1_b. The id of auto_1_10 is 1_10, so a match by prefix would wrongly take it in.
  EXPECT_EQ(Names(db->GetRelativeRoomPatchDatas(*db->GetPatchData("patch_1_1"))),
            (std::vector<std::string>{"auto_1_1", "auto_1_1_b"}));
  EXPECT_TRUE(db->GetRelativeRoomPatchDatas(*db->GetPatchData("line_1_1")).empty());
  EXPECT_EQ(db->GetPatchData("nothing"), nullptr);
  auto base = db->GetPatchData("base");
  EXPECT_FLOAT_EQ(base->pos[0], 540);
  EXPECT_FALSE(base->IsPatch() || base->IsAuto() || base->IsLine());
}

TEST(RoomPatchDBTest, UniqueIdIsTheSecondAndThirdPartOfTheName) {
  // Names with fewer than three parts come back whole. An empty part still counts: a__b splits
  // into a, nothing and b, and joining the last two gives _b.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"base", "base"}, {"line_1", "line_1"}, {"patch_1_1", "1_1"}, {"auto_2_3_x", "2_3"}, {"a__b", "_b"}};
  for (const auto& [name, id] : cases) {
    RoomPatchData data;
    data.name = name;
    EXPECT_EQ(data.GetUniqueId(), id) << name;
  }
}

TEST(RoomPatchDBTest, ATextThatIsNotATableThrows) {
  // The last text is valid JSON with the expected top key, but its entry is a number instead of an
  // object, so the check has to reach into the entries.
  for (const char* text : {"", "not json", "[]", R"({"x": 1})", R"({"patchDict": {"a": 3}})"})
    EXPECT_THROW(RoomPatchDB::Parse(text), std::runtime_error) << text;
}

TEST_F(RoomProgressTest, AFreshRoomRemainsInLayerOrderAndMovesAreSaved) {
  auto db = FixtureTable();
  auto room = NewRoom();
  room->LoadHistory(*db);
  EXPECT_FALSE(Engine::Files::Exists(HistoryFile()));  // loading writes nothing
  EXPECT_EQ(*room->GetRemainPatches(), (std::vector<std::string>{"patch_1_1", "patch_1_3", "patch_1_5"}));
  EXPECT_FALSE(room->IsComplete());

  // The move takes the front of remain and returns its name. The file is read straight afterwards,
  // so the save must be visible without stepping a frame.
  EXPECT_EQ(room->MoveRemainPatchToWaitList(true), "patch_1_1");
  EXPECT_EQ(StoredHistory()["wait"].dump(), R"(["patch_1_1"])");
  room->MoveWaitPatchToCompletedList(*db->GetPatchData("patch_1_1"), true);
  auto stored = StoredHistory();
  EXPECT_EQ(stored.dump(), R"({"completed":["patch_1_1"],"wait":[],"remain":["patch_1_3","patch_1_5"]})");

  // Two names are left in remain, so these two calls empty it and the third has nothing to return.
  room->MoveRemainPatchToWaitList(true);
  room->MoveRemainPatchToWaitList(true);
  EXPECT_EQ(room->MoveRemainPatchToWaitList(true), std::nullopt);
  room->MoveWaitPatchToCompletedList(*db->GetPatchData("patch_1_3"), true);
  room->MoveWaitPatchToCompletedList(*db->GetPatchData("patch_1_5"), true);
  EXPECT_TRUE(room->IsComplete());

  // Killed before the frame ends, the next start reads the same lists back.
  TestSupport::Kill();
  // The new object shares nothing with the first room, so equal lists can come only from the
  // history file.
  auto again = NewRoom();
  again->LoadHistory(*db);
  EXPECT_EQ(again->PatchDict(), room->PatchDict());
}

TEST_F(RoomProgressTest, AStoredRemainListIsUsedAndAMissingOneIsRecomputed) {
  auto db = FixtureTable();
  // Without a remain key the list is rebuilt from the table: the three patch pieces less the
  // completed and waiting ones leave patch_1_1.
  WriteHistory(R"({"completed": ["patch_1_3"], "wait": ["patch_1_5"]})");
  auto room = NewRoom();
  room->LoadHistory(*db);
  EXPECT_EQ(*room->GetRemainPatches(), (std::vector<std::string>{"patch_1_1"}));

  // A stored remain list wins over the table, even though patch_1_1 and patch_1_3 are then in no
  // list at all.
  WriteHistory(R"({"completed": [], "wait": [], "remain": ["patch_1_5"]})");
  auto stored = NewRoom();
  stored->LoadHistory(*db);
  EXPECT_EQ(*stored->GetRemainPatches(), (std::vector<std::string>{"patch_1_5"}));
}

TEST_F(RoomProgressTest, NamesThatAreNotPiecesAreDroppedFromWaitAndRemain) {
  auto db = FixtureTable();
  // line_1_1 is in the table but is not a patch piece, so it is dropped like the unknown ghost.
  // Completed is not filtered and keeps gone.
  WriteHistory(R"({"completed": ["gone"], "wait": ["ghost", "patch_1_1"], "remain": ["line_1_1", "patch_1_3"]})");
  auto room = NewRoom();
  room->LoadHistory(*db);
  EXPECT_EQ(*room->GetCompletedPatches(), (std::vector<std::string>{"gone"}));
  EXPECT_EQ(*room->GetWaitPatches(), (std::vector<std::string>{"patch_1_1"}));
  EXPECT_EQ(*room->GetRemainPatches(), (std::vector<std::string>{"patch_1_3"}));
}

TEST_F(RoomProgressTest, EveryHistoryThatDoesNotParseIsSetAsideAndOnlyTheNewestFewStay) {
  auto db = FixtureTable();
  Engine::Files::CreateDirectories(HistoryFile().parent_path());
  // This name has the same suffix form as a set-aside copy but belongs to another room, so it must
  // survive the pruning below.
  const auto otherRoom = HistoryFile("kitchen_3.json.corrupt-5");
  Engine::Files::WriteAtomic(otherRoom, "kitchen");
  for (int i = 1; i <= 5; ++i) {
    // The text stops inside the wait array, so it cannot parse, and its last digit tells later
    // which round a copy came from.
    WriteHistory(R"({"completed": ["patch_1_1"], "wait": [)" + std::to_string(i));
    auto room = NewRoom();
    room->LoadHistory(*db);
    // Nothing is salvaged from the broken text: all three pieces remain, although it names
    // patch_1_1 as completed.
    EXPECT_EQ(room->GetRemainPatches()->size(), 3u);
    EXPECT_FALSE(Engine::Files::Exists(HistoryFile()));
  }
  std::vector<std::string> kept;
  for (const auto& file : Engine::Files::Enumerate(HistoryFile().parent_path(), false))
    if (file.filename().string().rfind("bedroom_3.json.corrupt-", 0) == 0)
      kept.push_back(Engine::Files::ReadAll(file).value_or(""));
  // The listing order is not relied on. The texts differ just in their last digit, so sorting puts
  // them in the order they were written.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{R"({"completed": ["patch_1_1"], "wait": [3)",
                                            R"({"completed": ["patch_1_1"], "wait": [4)",
                                            R"({"completed": ["patch_1_1"], "wait": [5)"}));
  EXPECT_EQ(RevadadIvi::Room::RoomConfigData::kSetAsideKept, 3u);
  EXPECT_EQ(Engine::Files::ReadAll(otherRoom), "kitchen") << "another room's copies are not counted";
  EXPECT_EQ(logs.Count('E', "history file does not parse"), 5);
}

TEST_F(RoomProgressTest, CompletenessNeedsAllThreeListsAndOnePlacedPiece) {
  struct Case {
    const char* history;
    bool complete;
  };
  // Three empty lists do not count as complete, since no piece has been placed.
  const std::vector<Case> cases = {
      {R"({"completed": [], "wait": [], "remain": []})", false},
      {R"({"completed": ["patch_1_1"], "wait": [], "remain": []})", true},
      {R"({"completed": ["patch_1_1"], "wait": ["patch_1_3"], "remain": []})", false},
  };
  auto db = FixtureTable();
  for (const auto& c : cases) {
    WriteHistory(c.history);
    auto room = NewRoom();
    room->LoadHistory(*db);
    EXPECT_EQ(room->IsComplete(), c.complete) << c.history;
  }
  EXPECT_FALSE(NewRoom()->IsComplete());  // lists absent
}

TEST_F(RoomProgressTest, UnsafeIdsNeverNameAFile) {
  auto db = FixtureTable();
  auto room = NewRoom("../evil", "3");
  EXPECT_EQ(room->GetHistoryFilePath(), std::nullopt);
  room->LoadHistory(*db);
  EXPECT_FALSE(room->SaveHistory());
  // Taken from room_history, ../evil_3.json resolves to this path, so a file written with the raw
  // id would appear here.
  EXPECT_FALSE(Engine::Files::Exists(Engine::Paths::PersistentDataPath() / "evil_3.json"));
}

TEST_F(RoomProgressTest, PackagesAndNames) {
  auto room = NewRoom("kitchen");
  room->name = "room_name_kitchen";
  EXPECT_EQ(room->GetRoomPackage(), "RoomPackage_kitchen");
  EXPECT_EQ(room->GetThumPackage(), "RoomThumPackage_kitchen");
  EXPECT_EQ(room->GetName(), "room_name_kitchen");  // untranslated: the term
  room->name = "";
  EXPECT_EQ(room->GetName(), "");
}

}  // namespace
