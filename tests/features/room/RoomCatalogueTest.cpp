/*
 * Checks how the room catalogue is parsed, merged with played rooms, downloaded and cached, with a
 * loopback HTTP server standing in for the CDN. Parsing tests hand a text straight to
 * InitRoomConfig; loading tests set a CDN, then step frames until the load task completes. The
 * server records the versionId of the requests it gets, which lets a test tell a download from a
 * cache read, and a counter on the load-complete event shows that failed loads announce their end
 * too. The catalogue lives in a singleton, so a second load or parse within a test starts from
 * what the first one left.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/room/RoomConfigMgr.h"
#include "features/room/RoomDefine.h"
#include "tests/features/room/RoomFixture.h"
#include "tests/support/LoopbackServer.h"

using namespace RevadadIvi::Room;

namespace {

class RoomCatalogueTest : public RoomTests::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // With no bodies queued the server answers with the fixture's three rooms, so a test fills the
    // queue only when it needs a bad or changing answer.
    server.Get("/Room/Bundles/Android/Room.json", [this](const httplib::Request& request, httplib::Response& response) {
      requests.push_back(request.get_param_value("versionId"));
      response.set_content(bodies.empty() ? RoomTests::ReadFixture("Room.json") : Next(), "application/json");
    });
    WriteSetting(server.BaseUrl());
    Loom::App::Event()->AddEvent(Define::Event::ROOM_CONFIG_LOAD_COMPLETE,
                                 Loom::EventDelegate<>([this] { ++loadEnds; }));
  }
  // Hands out the queued bodies in order but keeps the last one, which then answers every further
  // request. The queue must not be empty, which the handler checks before calling.
  std::string Next() {
    std::string body = bodies.front();
    if (bodies.size() > 1) bodies.erase(bodies.begin());
    return body;
  }
  RoomConfigMgr& Configs() { return RoomConfigMgr::Instance(); }
  void Load(const std::string& generation) {
    auto task = Configs().LoadRoomConfigAsync(generation);
    // The load advances as frames are stepped, so the wait has to step them rather than block on
    // the task.
    StepUntil([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsCompleted());
  }
  // Makes the rooms of the stored played list known, as start-up does.
  void StorePlayed(const std::string& json) {
    // The list must be in storage before InitializeLocalStorage reads it, and tests call this
    // before InitRoomConfig so that the merge sees the played rooms.
    Storage().SetData(Define::LocalStorage::LOCAL_ROOM_CONFIG_DATA_LIST, json);
    RoomMgr::Instance().InitializeLocalStorage();
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const auto& room : Configs().GetRoomConfigDataList()) ids.push_back(room->assetId);
    return ids;
  }

  TestSupport::LoopbackServer server;
  std::vector<std::string> bodies;
  std::vector<std::string> requests;
  int loadEnds = 0;
};

TEST_F(RoomCatalogueTest, RowsParseWithTheirDefaultsAndPositions) {
  ASSERT_TRUE(Configs().InitRoomConfig(RoomTests::ReadFixture("Room.json")));
  const auto& rooms = Configs().GetRoomConfigDataList();
  ASSERT_EQ(rooms.size(), 3u);
  struct Expect {
    std::string id, generation, thum, name, tags;
    int price, reward, level;
  };
  // Level is the row's position counted from 1, not a column of the table: garden is the third row
  // and gets 3.
  const std::vector<Expect> expected = {{"bedroom", "3", "4", "room_name_bedroom", "cozy", 100, 2, 1},
                                        {"kitchen", "5", "6", "room_name_kitchen", "", 100, 3, 2},
                                        {"garden", "7", "8", "room_name_garden", "green", 100, 2, 3}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& r = *rooms[i];
    const auto& e = expected[i];
    EXPECT_EQ(std::tie(r.assetId, r.assetGeneration, r.thumGeneration, r.name, r.tags),
              std::tie(e.id, e.generation, e.thum, e.name, e.tags));
    EXPECT_EQ(std::tie(r.price, r.reward1_num, r.level), std::tie(e.price, e.reward, e.level)) << e.id;
  }
}

TEST_F(RoomCatalogueTest, ALargeTableIsLoggedCutWithItsLength) {
  nlohmann::json rows = nlohmann::json::array();
  // A row has seven string columns: id, two generations, price, reward, name and tags. Numbers
  // travel as text and are converted on parsing.
  for (int i = 0; i < 2000; ++i)
    rows.push_back({"room" + std::to_string(i), "1", "1", "100", "2", "room_name_" + std::to_string(i), "tag"});
  const std::string table = rows.dump();
  // Guards the test itself: a table under the limit would be logged whole and prove nothing about
  // the cut.
  ASSERT_GT(table.size(), 20 * Loom::LogKit::kBodyLimit);
  logs.Clear();
  ASSERT_TRUE(Configs().InitRoomConfig(table));
  EXPECT_EQ(Configs().GetRoomConfigDataList().size(), 2000u);
  // The extra 200 bytes leave room for the words logged around the cut body.
  for (const auto& line : logs.Lines())
    EXPECT_LE(line.text.size(), Loom::LogKit::kBodyLimit + 200) << line.text.substr(0, 80);
  EXPECT_EQ(logs.Count('I', "[cut: " + std::to_string(table.size()) + " bytes in all]"), 1);
}

TEST_F(RoomCatalogueTest, PlayedRoomsComeFirstAsStoredAndKeepTheirLevel) {
  // Price, reward, name and level differ from the table's kitchen row, so the checks below show
  // that the stored copy wins.
  StorePlayed(R"([{"assetId":"kitchen","assetGeneration":"1","thumGeneration":"1","name":"old","price":50,)"
              R"("tags":"","reward1_num":9,"level":1}])");
  ASSERT_TRUE(Configs().InitRoomConfig(RoomTests::ReadFixture("Room.json")));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"kitchen", "bedroom", "garden"}));
  const auto& rooms = Configs().GetRoomConfigDataList();
  EXPECT_EQ(rooms[0], RoomMgr::Instance().GetPlayedRoomConfigDataList()[0]);  // the same object
  EXPECT_EQ(rooms[0]->price, 50);
  EXPECT_EQ(rooms[0]->level, 1);
  // Bedroom sits second in the merged list but keeps level 1 from its table row, while kitchen
  // brings its stored level 1.
  EXPECT_EQ(rooms[1]->level, 1);  // two rooms can show the same level
  EXPECT_EQ(rooms[2]->level, 3);
}

TEST_F(RoomCatalogueTest, ABadTextLeavesThePreviousCatalogue) {
  ASSERT_TRUE(Configs().InitRoomConfig(RoomTests::ReadFixture("Room.json")));
  // A row with six columns instead of seven, a text that is not JSON, and an object where an array
  // is expected. A single malformed row rejects the whole table.
  for (const char* text : {R"([["a","1","1","100","2","n"]])", "not json", R"({"rows": 1})"}) {
    EXPECT_FALSE(Configs().InitRoomConfig(text)) << text;
    EXPECT_EQ(Ids().size(), 3u);
  }
  EXPECT_EQ(logs.Count('E', "Load RoomConfig Error "), 3);
  // Rows naming unsafe ids are left out.
  ASSERT_TRUE(Configs().InitRoomConfig(R"([["../x","1","1","1","1","n",""],["ok","1","1","1","1","n",""]])"));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"ok"}));
  // The dropped row still counts towards the position, so the second row keeps level 2 although it
  // is now the first room.
  EXPECT_EQ(Configs().GetRoomConfigDataList()[0]->level, 2);
}

TEST_F(RoomCatalogueTest, IndexesOutsideTheCatalogueGiveNull) {
  ASSERT_TRUE(Configs().InitRoomConfig(RoomTests::ReadFixture("Room.json")));
  EXPECT_EQ(Configs().GetRoomConfigData(-1), nullptr);
  // Three rooms have indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(Configs().GetRoomConfigData(3), nullptr);
  EXPECT_EQ(Configs().GetRoomConfigData(2)->assetId, "garden");
  EXPECT_EQ(logs.Count('E', "levelIndex 越界 levelIndex = 3"), 1);
}

TEST_F(RoomCatalogueTest, FirstStartWithoutGenerationLoadsNothingButStillAnnouncesTheEnd) {
  // The CDN is set here so that the missing generation is the sole reason to stop; the second half
  // swaps the two conditions.
  Configs().SetCDN("http://rooms.invalid");
  Load("");
  EXPECT_EQ(logs.Count('E', "[Room Config] generation is null or empty"), 1);
  EXPECT_TRUE(Configs().GetRoomConfigDataList().empty());
  EXPECT_FALSE(Configs().IsFirstConfigLoaded);
  EXPECT_EQ(loadEnds, 1);
  EXPECT_TRUE(requests.empty());

  Configs().SetCDN("");
  Load("9");
  EXPECT_EQ(logs.Count('E', "请务必先设置Room的CDN"), 1);
  EXPECT_EQ(loadEnds, 2);
}

TEST_F(RoomCatalogueTest, ALoadDownloadsCachesAndStoresTheGeneration) {
  Configs().SetCDN("http://rooms.invalid");
  Load("9");
  EXPECT_EQ(requests, (std::vector<std::string>{"9"}));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"bedroom", "kitchen", "garden"}));
  EXPECT_TRUE(Configs().IsFirstConfigLoaded);
  EXPECT_FALSE(Configs().IsConfigLoading());
  EXPECT_EQ(Storage().GetData(Define::LocalStorage::ROOM_CONFIG_GENERATION, ""), "9");
  // The generation is part of the cache file's name, so different generations do not overwrite one
  // another.
  EXPECT_TRUE(Engine::Files::Exists(Engine::Paths::PersistentDataPath() / "Config/Room_9.json"));
  EXPECT_EQ(loadEnds, 1);

  // The stored generation is read from the cache next time.
  Configs().ResetForTests();
  // The reset clears the manager but leaves storage and the cache file. The empty generation then
  // falls back to the stored "9", and the request count staying at 1 proves that the file was
  // used.
  Configs().SetCDN("http://rooms.invalid");
  Load("");
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(Ids().size(), 3u);
}

TEST_F(RoomCatalogueTest, AnUnusableTextIsFetchedOnceMore) {
  Configs().SetCDN("http://rooms.invalid");
  // The first answer is valid JSON but not an array of rows, so the parse fails and the retry
  // receives the good table.
  bodies = {R"({"not": "rows"})", RoomTests::ReadFixture("Room.json")};
  Load("4");
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(Ids().size(), 3u);
  EXPECT_EQ(logs.Count('E', "[Room Config] 配置表解析失败，删除本地配置表，重新加载 1"), 1);

  // A single queued body is repeated, so both the first try and the retry fail: two earlier
  // requests plus two make four.
  bodies = {R"({"still": "bad"})"};
  Load("5");
  EXPECT_EQ(requests.size(), 4u);
  EXPECT_EQ(logs.Count('E', " 配置表解析失败，已经重试一次，不再重试 generation = 5"), 1);
  EXPECT_EQ(Ids().size(), 3u);  // the previous catalogue stays
  // The generation is stored only once its table has parsed; storing 5 here would point the next
  // start at an unusable table.
  EXPECT_EQ(Storage().GetData(Define::LocalStorage::ROOM_CONFIG_GENERATION, ""), "4");
}

TEST_F(RoomCatalogueTest, AnUnsafeGenerationIsRefused) {
  Configs().SetCDN("http://rooms.invalid");
  // The generation becomes part of a file path, and this one would climb out of the cache folder.
  // It is refused before any request, yet the end is still announced.
  Load("../../x");
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(Configs().GetRoomConfigDataList().empty());
  EXPECT_EQ(loadEnds, 1);
}

}  // namespace
