/*
 * Drives RoomMgr through start-up, opening, completion and the unlock offer without a network or
 * real views. Start-up loads the catalogue from a cached file, asks for the playing room's package
 * and, once the test answers that request, reads the piece table and ends as initialised or
 * failed. Package requests and view calls are recorded, so a test decides when a download ends and
 * then checks what the manager did. The replacements sit in singletons and have to be in place
 * before InitializeWithHandler. The tests at the end count catalogue loads to check when the
 * gateway reloads.
 */
#include <gtest/gtest.h>

#include "features/room/RoomDefine.h"
#include "features/room/RoomGateway.h"
#include "features/room/RoomMgr.h"
#include "platform/core/Settings.h"
#include "tests/features/room/RoomFixture.h"

using namespace RevadadIvi::Room;
using RevadadIvi::Common::GatewayMode;

namespace {

// Writes view calls down as strings in one list, so a test can compare their order as well as
// their number. Room and source are part of the text where they matter.
struct FakeViews : IRoomViews {
  std::vector<std::string> calls;
  // The action the manager gave to the loading view. Calling it plays the part of the player
  // closing that view.
  std::function<void()> closeAction;
  // Kept apart from `calls`, so that progress reports do not get between the view calls a test
  // compares.
  std::vector<float> progress;
  void OpenLoading(std::function<void()> action) override {
    calls.push_back("OpenLoading");
    closeAction = std::move(action);
  }
  void SetLoadingCloseButtonVisible(bool visible) override { calls.push_back(visible ? "ShowClose" : "HideClose"); }
  void SetLoadingProgress(float value) override { progress.push_back(value); }
  void CloseLoading() override { calls.push_back("CloseLoading"); }
  void OpenRoomView() override { calls.push_back("OpenRoomView"); }
  void CloseRoomView(std::function<void()> callback) override {
    calls.push_back("CloseRoomView");
    // Runs the callback at once, as if the view had closed without an animation; an empty callback
    // is allowed.
    if (callback) callback();
  }
  void OpenRewardsPopup(const RoomConfigPtr& room, const std::string& source) override {
    calls.push_back("Rewards " + room->assetId + " " + source);
  }
  void OpenUnlockPopup() override { calls.push_back("Unlock"); }
  void OpenRewardDisplay(const RoomConfigPtr& room) override { calls.push_back("Display " + room->assetId); }
  void OnRoomInitialized() override { calls.push_back("Initialized"); }
  void EnterRoom() override { calls.push_back("EnterRoom"); }
};

// One package request the test answers by hand.
struct Request {
  std::string package;
  Loom::EDownloadTaskPriority priority;
  bool immediately;
  // Held until the test calls them, which may be long after the manager has lost interest in the
  // download.
  Loom::PackageCallback onSuccess, onFail;
  Loom::PackageProgressCallback onProgress;
};

class RoomMgrTest : public RoomTests::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    Engine::Settings::OverrideForTests({{"room", {{"content_host", "https://rooms.example/"}}}});
    views = std::make_shared<FakeViews>();
    Mgr().SetViews(views);
    // Replaces the download: nothing is fetched, and a request stays open until a test calls one
    // of its callbacks.
    Mgr().SetPackageRequest([this](const std::string& package, const std::string&, Loom::EDownloadTaskPriority priority,
                                   Loom::PackageCallback ok, Loom::PackageCallback fail,
                                   Loom::PackageProgressCallback progress, bool immediately) {
      requests.push_back({package, priority, immediately, std::move(ok), std::move(fail), std::move(progress)});
    });
    // Gives the same three-piece table whichever room is asked for, so the second room can
    // initialise too.
    RoomModel::SetPatchDBSource([](const RoomConfigData&) { return RoomTests::ReadFixture("PatchDB.json"); });
    // The catalogue is in the cache for generation "9".
    Engine::Files::CreateDirectories(Engine::Paths::PersistentDataPath() / "Config");
    Engine::Files::WriteAtomic(Engine::Paths::PersistentDataPath() / "Config/Room_9.json",
                               RoomTests::ReadFixture("Room.json"));
    // The stored generation has to match the number in the cached file's name, as that is how
    // start-up finds the catalogue without a download.
    Storage().SetData(Define::LocalStorage::ROOM_CONFIG_GENERATION, "9");
  }
  void TearDown() override {
    Engine::Settings::Reload();
    RoomFixture::TearDown();
  }
  RoomMgr& Mgr() { return RoomMgr::Instance(); }
  // Start-up up to the room package request, which is answered with `success`.
  void StartUp(bool success = true) {
    // The catalogue loads over several frames, so the request appears some time after this call. A
    // failed assertion in here only leaves StartUp, not the test that called it, so tests check
    // the resulting state themselves.
    Mgr().InitializeWithHandler(handler);
    StepUntil([&] { return !requests.empty(); });
    ASSERT_EQ(requests.size(), 1u);
    auto& request = requests.back();
    (success ? request.onSuccess : request.onFail)(request.package);
    // Waits for the end of initialisation whichever way it goes, so that it serves the failing
    // start-up too.
    StepUntil([&] { return !Mgr().IsInitializing(); });
  }
  // Places every piece of the current room.
  void CompleteRoom() {
    auto room = Mgr().GetRoomModel()->GetRoomConfigData();
    auto db = Mgr().GetRoomModel()->GetRoomPatchDB();
    // Takes pieces until none remain, placing each one before the next is taken. A piece that was
    // already waiting is not touched.
    while (auto name = room->MoveRemainPatchToWaitList(true))
      room->MoveWaitPatchToCompletedList(*db->GetPatchData(*name), true);
  }

  std::shared_ptr<RoomTests::FakeRoomHandler> handler = std::make_shared<RoomTests::FakeRoomHandler>();
  std::shared_ptr<FakeViews> views;
  std::vector<Request> requests;
};

TEST_F(RoomMgrTest, StartUpInitialisesThePlayingRoom) {
  // Both listeners are added before StartUp, or the events would have passed already. A successful
  // start must raise success and complete once each.
  int successes = 0, completes = 0;
  Loom::App::Event()->AddEvent(Define::Event::ROOM_INITIALIZE_SUCCESS, Loom::EventDelegate<>([&] { ++successes; }));
  Loom::App::Event()->AddEvent(Define::Event::ROOM_INITIALIZE_COMPLETE, Loom::EventDelegate<>([&] { ++completes; }));
  StartUp();
  ASSERT_TRUE(Mgr().IsInitialized());
  EXPECT_EQ(requests[0].package, "RoomPackage_bedroom");
  EXPECT_EQ(requests[0].priority, Loom::EDownloadTaskPriority::Low);
  EXPECT_TRUE(requests[0].immediately);
  EXPECT_EQ(std::make_pair(successes, completes), std::make_pair(1, 1));
  EXPECT_EQ(Mgr().GetProgress(), (std::pair<int, int>{0, 3}));
  EXPECT_EQ(views->calls, (std::vector<std::string>{"Initialized"}));
  auto stored = nlohmann::ordered_json::parse(Storage().GetData(Define::LocalStorage::LOCAL_ROOM_CONFIG_DATA_LIST, ""));
  // The stored text is parsed and dumped again, so spacing does not matter, but field order and
  // values do. A new or renamed field in the saved catalogue shows up here.
  EXPECT_EQ(stored.dump(), R"([{"assetId":"bedroom","assetGeneration":"3","thumGeneration":"4",)"
                           R"("name":"room_name_bedroom","price":100,"tags":"cozy","reward1_num":2,"level":1}])");
}

// A failed download and an unreadable piece table both end in Fail, and the manager can start
// again from either. Without a loaded room the progress is 0 of 0.
TEST_F(RoomMgrTest, InitialisationFailsWithoutPackageTableOrRoom) {
  StartUp(false);
  EXPECT_EQ(Mgr().GetInitializeStatus(), RoomInitializeStatus::Fail);
  EXPECT_EQ(logs.Count('I', "[room] RoomPackage_bedroom - 下载失败"), 1);
  EXPECT_EQ(Mgr().GetProgress(), (std::pair<int, int>{0, 0}));

  // A new catalogue load starts again; this time the table is broken.
  RoomModel::SetPatchDBSource([](const RoomConfigData&) { return std::string("{broken"); });
  // Emptied so that the wait below ends at the new request and not at the one already answered.
  requests.clear();
  Loom::App::Event()->DispatchEvent(Define::Event::ROOM_CONFIG_LOAD_COMPLETE);
  StepUntil([&] { return !requests.empty(); });
  ASSERT_EQ(requests.size(), 1u);
  requests[0].onSuccess(requests[0].package);
  StepUntil([&] { return !Mgr().IsInitializing(); });
  EXPECT_EQ(Mgr().GetInitializeStatus(), RoomInitializeStatus::Fail);
  EXPECT_EQ(logs.Count('I', "[Room] 初始化失败"), 2);
}

// Pieces already waiting count in full, and the tokens pay for remaining ones: with 1 waiting and
// 2 remaining, 250 tokens at 100 give 1 + 2, 150 give 1 + 1 and 99 give 1 + 0. A price of zero or
// less opens up all the remaining pieces instead of dividing by it, and negative tokens add
// nothing.
TEST_F(RoomMgrTest, OperablePiecesFollowTokensAndPrice) {
  StartUp();
  auto room = Mgr().GetRoomModel()->GetRoomConfigData();
  room->MoveRemainPatchToWaitList(false);  // wait 1, remain 2
  struct Case {
    int tokens, price, expected;
  };
  for (const auto& c :
       std::vector<Case>{{250, 100, 3}, {99, 100, 1}, {150, 100, 2}, {0, 0, 3}, {5, -1, 3}, {-300, 100, 1}}) {
    handler->tokens = c.tokens;
    room->price = c.price;
    EXPECT_EQ(Mgr().GetCanOperationPatchNum(), c.expected) << c.tokens << " " << c.price;
  }
}

// The playing index moves on once however often completion is checked, while the reward popup is
// offered again at each check until the reward is collected. The finished room stays the current
// one until the next has initialised, which is why repeated checks still speak of the bedroom.
TEST_F(RoomMgrTest, CompletingTheRoomMovesOnOnceAndOffersTheRewardWhileUncollected) {
  StartUp();
  EXPECT_FALSE(Mgr().CheckCurrentRoomComplete());
  CompleteRoom();
  EXPECT_EQ(Mgr().GetUnclaimRewardCount(), 1);
  EXPECT_TRUE(Mgr().CheckCurrentRoomComplete());
  EXPECT_TRUE(Mgr().CheckCurrentRoomComplete());
  EXPECT_EQ(Mgr().GetPlayingLevelIndex(), 1);
  EXPECT_EQ(Storage().GetData(Define::LocalStorage::PLAYING_ROOM_LEVEL_INDEX, 0), 1);
  EXPECT_EQ(std::count(views->calls.begin(), views->calls.end(), "Rewards bedroom room_view"), 2);

  // Once collected, the popup is not offered again.
  Storage().SetData(RoomMgr::RewardCollectedKey("bedroom").c_str(), 1);
  EXPECT_EQ(RoomMgr::RewardCollectedKey("bedroom"), "ROOM_COMPLETE_REWARD_COLLECTED__bedroom");
  EXPECT_TRUE(Mgr().CheckCurrentRoomComplete());
  EXPECT_EQ(std::count(views->calls.begin(), views->calls.end(), "Rewards bedroom room_view"), 2);

  // The next room initialises.
  StepUntil([&] { return requests.size() == 2; });
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].package, "RoomPackage_kitchen");
  requests[1].onSuccess(requests[1].package);
  StepUntil([&] { return Mgr().IsInitialized(); });
  EXPECT_EQ(Mgr().GetRoomModel()->GetRoomConfigData()->assetId, "kitchen");
  EXPECT_EQ(Mgr().GetPlayedRoomConfigDataList().size(), 2u);
  // The bedroom's reward is collected and the kitchen is not finished, so nothing is left to
  // claim.
  EXPECT_EQ(Mgr().GetUnclaimRewardCount(), 0);
}

// The address is built from the configured content host, not from the host passed in. Version
// files carry the generation as a query, bundles do not, and a package that does not belong to
// rooms gives an empty path.
TEST_F(RoomMgrTest, RoomPackagesComeFromTheRoomHost) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"RoomThumPackage_a", "RoomThumPackage_a.version",
       "https://rooms.example/Room/Bundles/Android/RoomThumPackage_a/RoomThumPackage_a.version?versionId=7"},
      {"RoomPackage_a", "b.bundle", "https://rooms.example/Room/Bundles/Android/RoomPackage_a/b.bundle"},
      {"ArtPackage_17", "x.version", ""},
  };
  for (const auto& [package, file, url] : cases) EXPECT_EQ(Mgr().GetDownloadPath("h", package, file, "7"), url);
}

// Modes outside 1 to 3 give an empty key, and the shared RemoteKey follows each ask, so an old key
// does not linger. The room opens four levels above the recorded one: 30 gives 34.
TEST_F(RoomMgrTest, TheGatewayKeyFollowsTheModeAndTheOpenLevelTheFirstAsk) {
  Mgr().InitializeWithHandler(handler);
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "release_room_gateway"}, {2, "qa_room_gateway"}, {3, "debug_room_gateway"}, {0, ""}, {4, ""}};
  for (const auto& [mode, key] : cases) {
    handler->mode = static_cast<GatewayMode>(mode);
    EXPECT_EQ(RoomGateway().GetKey(), key);
    EXPECT_EQ(RoomGateway::RemoteKey, key);
  }
  Storage().SetData(Define::LocalStorage::FIRST_GET_ROOM_OPEN_LEVEL, 30);
  EXPECT_EQ(RoomGateway().GetRoomOpenLevel(), 34);
}

// Initialising already counts as the first ask and records level 7. Later progress to 40 does not
// move the opening level, which stays at 7 + 4 = 11.
TEST_F(RoomMgrTest, TheFirstAskRecordsThePlayersLevel) {
  handler->level = 7;
  Mgr().InitializeWithHandler(handler);
  EXPECT_EQ(Storage().GetData(Define::LocalStorage::FIRST_GET_ROOM_OPEN_LEVEL, 0), 7);
  handler->level = 40;
  EXPECT_EQ(RoomGateway::Current()->GetRoomOpenLevel(), 11);
}

TEST_F(RoomMgrTest, TheUnlockTutorialIsOfferedOnceTheRoomOpens) {
  // Set before StartUp because the level is recorded there: 1 + 4 makes the room open at 5, and
  // reaching 5 is enough.
  handler->level = 1;
  StartUp();
  EXPECT_FALSE(Mgr().CheckRoomUnlockTutorial());  // opens at level 5
  handler->level = 5;
  EXPECT_TRUE(Mgr().CheckRoomUnlockTutorial());
  EXPECT_EQ(views->calls.back(), "Unlock");
  Storage().SetData(Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 1);
  EXPECT_FALSE(Mgr().CheckRoomUnlockTutorial());
}

// Open asks for the package again at very high priority and shows the room once it has arrived.
// Before initialisation it only logs an error. After the player has closed the loading view, the
// callbacks of that download must be ignored.
TEST_F(RoomMgrTest, OpenShowsTheRoomAfterTheDownloadAndIgnoresLateCallbacks) {
  Mgr().Open();  // not initialised
  EXPECT_EQ(handler->closes, std::vector<bool>{});
  EXPECT_EQ(logs.Count('E', "Room 请确认已初始化成功"), 1);

  StartUp();
  views->calls.clear();
  Mgr().Open();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].priority, Loom::EDownloadTaskPriority::VeryHigh);
  EXPECT_FALSE(requests[1].immediately);
  EXPECT_EQ(views->calls, (std::vector<std::string>{"OpenLoading", "HideClose"}));
  // The close button starts out hidden and appears after about three seconds, so a quick download
  // does not offer it.
  runtime.StepSeconds(3.1);
  EXPECT_EQ(views->calls.back(), "ShowClose");
  requests[1].onProgress(requests[1].package, 0.5f);
  requests[1].onSuccess(requests[1].package);
  EXPECT_EQ(views->progress, std::vector<float>{0.5f});
  EXPECT_EQ(views->calls,
            (std::vector<std::string>{"OpenLoading", "HideClose", "ShowClose", "CloseLoading", "OpenRoomView"}));

  // The player closes the loading view: what the download says afterwards changes nothing.
  views->calls.clear();
  Mgr().Open();
  // Closing the loading view tells the host to leave the room, with false for not going to the
  // room list.
  views->closeAction();
  EXPECT_EQ(handler->closes, std::vector<bool>{false});
  // The abandoned download still reports. The progress list keeps its single entry and the room
  // view does not open.
  requests[2].onProgress(requests[2].package, 0.9f);
  requests[2].onSuccess(requests[2].package);
  EXPECT_EQ(views->progress.size(), 1u);
  runtime.StepSeconds(3.1);
  // The view closed itself; its close-button timer died with it.
  EXPECT_EQ(views->calls, (std::vector<std::string>{"OpenLoading", "HideClose"}));
}

}  // namespace

namespace {

// Starts from a room that is already initialised, so the first catalogue load is over before a
// reload is tested.
class RoomGatewayReloadTest : public RoomMgrTest {
 protected:
  void SetUp() override {
    RoomMgrTest::SetUp();
    Loom::App::Event()->AddEvent(Define::Event::ROOM_CONFIG_LOAD_COMPLETE,
                                 Loom::EventDelegate<>([this] { ++loadEnds; }));
    StartUp();
    ASSERT_TRUE(Mgr().IsInitialized());
    // Drops the load that belonged to start-up, so the tests count reloads alone.
    loadEnds = 0;
  }
  int loadEnds = 0;
};

TEST_F(RoomGatewayReloadTest, OnlyTheRegisteredRecordReloadsAtTheFirstFetch) {
  // Keeps the three records alive through the fetch, so that a reload by more than one of them
  // would show as extra load ends.
  std::vector<std::shared_ptr<RoomGateway>> reads;
  for (int i = 0; i < 3; ++i) reads.push_back(RoomGateway::Current());
  Third::Callbacks::Remote::InvokeOnRemoteFetchComplete(true);
  StepUntil([] { return !RoomConfigMgr::Instance().IsConfigLoading(); });
  // Leaves a few more frames in which a second, unwanted load would be noticed.
  runtime.Step(5);
  EXPECT_EQ(loadEnds, 1);
  EXPECT_EQ(logs.Count('I', "RoomGateway FetchSuccess room_db_generation:"), 1);
}

TEST_F(RoomGatewayReloadTest, AReloadWaitsForTheRunningLoad) {
  auto running = RoomConfigMgr::Instance().LoadRoomConfigAsync("9");
  ASSERT_TRUE(RoomConfigMgr::Instance().IsConfigLoading());
  // Asked for while a load is running, so it must neither cut that load short nor be lost: no load
  // has ended right after the call, and two have in the end.
  Mgr().GetGateway()->ReloadConfig();
  EXPECT_EQ(loadEnds, 0);
  StepUntil([&] { return loadEnds == 2; });
  EXPECT_EQ(loadEnds, 2);  // the running load, then the postponed one
  runtime.Step(5);
  EXPECT_EQ(loadEnds, 2);  // the postponed reload subscribed only once
}

}  // namespace
