/*
 * Drives the level state (GamePlayModel) and the level controller (GamePlayManager) against
 * recording fakes, without a real screen, network or art. One Fakes object plays the controller's
 * screens, services and game flow at once; it appends what it is asked to the fixture's vectors,
 * and the tests compare those vectors. StartDownload answers on the spot when the fixture says the
 * package is cached, so a single StartGame call runs through to the open game view. The manager is
 * a singleton, so the fakes are installed before Initialize, and are detached after Dispose when a
 * test ends.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/GameFlow.h"
#include "game/play/GameGuideManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GamePlayModel.h"
#include "services/analytics/Analytics.h"
#include "tests/game/data/GameFixture.h"
#include "tests/game/play/RecordingGuideScreen.h"

namespace {

namespace fs = std::filesystem;
using Loom::EDownloadTaskPriority;
using Marigold::GamePlayManager;
using Marigold::GamePlayModel;
using Marigold::HistoryManager;
using Marigold::LevelConfigPtr;
using Marigold::LevelType;
using Marigold::PatchPtr;
using Marigold::PlayerDataManager;

// A plain layer, two patches (the second with a linked layer) and the base.
constexpr const char* kTable = R"({"patchDict": {
  "base": {"name": "base", "pos": [834, 1212], "tag": "base", "layer": 0},
  "wall": {"name": "wall", "pos": [10, 20], "tag": "normal", "layer": 1},
  "key": {"name": "key", "pos": [1, 7], "tag": "patch", "layer": 3},
  "pot": {"name": "pot", "pos": [5, 6], "tag": "patch", "layer": 2},
  "pot_x_y_1": {"name": "pot_x_y_1", "pos": [5, 6], "tag": "hd", "layer": 4}}})";
// The pot's linked layer belongs to the patch named "pot_x_y"; this table links it properly.
constexpr const char* kLinkedTable = R"({"patchDict": {
  "pot_x_y": {"name": "pot_x_y", "pos": [5, 6], "tag": "patch", "layer": 2},
  "pot_x_y_1": {"name": "pot_x_y_1", "pos": [5, 6], "tag": "hd", "layer": 4}}})";

// Ten mainline levels, looked up by a number that starts at 1: Level(2) is "l2", whose package is
// "ArtPackage_l2". The tests lean on two facts here: "l6" alone carries "hard", and the list ends
// at 10, which limits how far pre-downloading can go. Adding a row changes those expectations.
constexpr const char* kCatalogue =
    R"([["l1","1","1",""],["l2","1","1",""],["l3","1","1",""],["l4","1","1",""],["l5","1","1",""],)"
    R"(["l6","1","1","hard"],["l7","1","1",""],["l8","1","1",""],["l9","1","1",""],["l10","1","1",""]])";

// The collected flag belongs to the item, not to the patch, so two items can share one patch and
// still be collected separately. The guide test relies on that.
struct FakeItem : Marigold::IPatchItem {
  PatchPtr patch;
  bool collected = false;
  std::array<float, 2> body{40, 6};
  PatchPtr GetPatchData() const override { return patch; }
  bool IsCollected() const override { return collected; }
  std::array<float, 2> GetBodySize() const override { return body; }
};

// Board items for every entry of the model's remainder; a click collects the item.
struct FakeScreen : Marigold::IGameScreen {
  // A std::map keeps its nodes in place, so the pointers handed out by GetPatchItem and the
  // references held in tests survive later insertions; clear() ends them.
  std::map<std::string, FakeItem> items;
  FakeItem* tutorialItem = nullptr;
  std::vector<std::string> clicked;
  // Sum of the sizes of the hide2Display lists passed with clicks, so one patch with one linked
  // layer adds 1 per collected item.
  int linkedShown = 0;
  std::vector<std::string> removed;

  // Existing entries are reused by name and get only a new patch pointer; their collected flag
  // stays as it was. A test that replays a board with clicks that count must clear items first.
  void Fill(const GamePlayModel& model) {
    for (const auto& patch : model.GetRemainPatchList()) items[patch->name].patch = patch;
  }
  Marigold::IPatchItem* GetPatchItem(std::string_view name) override {
    auto it = items.find(std::string(name));
    return it == items.end() ? nullptr : &it->second;
  }
  Marigold::IPatchItem* GetCurTutorialItem() override { return tutorialItem; }
  // Collects at once and does not dispatch PatchRemoved: there is no flight here, so a test that
  // needs the patch to arrive dispatches the event itself. The cast holds because the items
  // reaching this screen are FakeItem objects.
  void ClickPatch(Marigold::IPatchItem& item, const Marigold::PatchList* hide2Display,
                  const Marigold::PatchList*) override {
    auto& fake = static_cast<FakeItem&>(item);
    fake.collected = true;
    clicked.push_back(fake.patch->name);
    if (hide2Display) linkedShown += static_cast<int>(hide2Display->size());
  }
  void OnPatchRemoved(const PatchPtr& patch) override { removed.push_back(patch->name); }
};

// Keeps copies of both callbacks, so a test can answer a download long after StartGame has
// returned, even once the level has been left.
struct Download {
  std::string package;
  std::string generation;
  std::optional<std::string> version;
  EDownloadTaskPriority priority;
  Loom::PackageCallback onSuccess, onFail;
  bool immediately;
};

// Declared ahead because Fakes holds a reference to the fixture while the fixture owns a Fakes.
// The Fakes members that touch fixture fields are therefore defined below, once the fixture is
// complete.
class GamePlayTest;

// The play screens, services and flow of the level controller, recording what they are asked.
class Fakes : public Marigold::HeadlessPlayScreens, public Marigold::IPlayServices, public Marigold::IGameFlow {
 public:
  explicit Fakes(GamePlayTest& test) : t(test) {}
  void OpenLoadingView() override;
  void SetLoadingProgress(float) override {}
  void CloseLoadingView() override;
  Marigold::IGameScreen* OpenGameView() override;
  void CloseGameView(std::function<void()> callback) override;
  void OpenGameFailedPopup() override;
  void OpenToastPopup(const std::string& text) override;
  void StartDownload(const std::string& package, const std::string& generation, std::optional<std::string> version,
                     EDownloadTaskPriority priority, Loom::PackageCallback onSuccess, Loom::PackageCallback onFail,
                     Loom::PackageProgressCallback, bool immediately) override;
  void ResumeDownload() override {}
  std::optional<std::string> LoadPatchTable(const Marigold::LevelConfigData&) override;
  void UnloadPackage(const std::string& package) override;
  void CreatePatchTemplatePool() override {}
  void Track(const std::string& key, const Third::Params& data) override;
  int MaxHp() override;
  int MainViewType() override;
  void LevelStart(const Marigold::LevelConfigData& level, bool isContinue, bool hasHistory) override;
  void EarnVirtualCurrency(const std::string& scene, int value, const Marigold::LevelConfigData*) override;
  void LevelPause(bool) override {}
  void SetLevelStartPatchNumber(int) override {}
  void SpendVirtualCurrency(const Marigold::LevelConfigData*) override {}
  void ShowRewardAd(const std::string&, std::function<void()>, std::function<void(const std::string&)>,
                    std::function<void()>) override {}
  // Going home leaves the level procedure, which disposes the level.
  void EnterHome(const Loom::ObjectArray&) override;
  void EnterLevel(const Marigold::GameplayParam&) override {}

 private:
  GamePlayTest& t;
};

class GamePlayTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Player().Initialize();
    ASSERT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(kCatalogue));
    // Wins and heart changes are observed through the event bus, the same way other parts of the
    // game would hear of them, rather than by asking the manager.
    Loom::App::Event()->AddEvent(Marigold::Define::Event::LevelSuccess, Loom::EventDelegate<>([this] { ++wins; }));
    Loom::App::Event()->AddEvent(Marigold::Define::Event::HpChanged, Loom::EventDelegate<>([this] { ++hpChanges; }));

    Manager().SetScreens(&fakes);
    // The fixture owns fakes as a plain member, so this shared_ptr has a deleter that does
    // nothing; a normal one would delete an object that was never allocated with new.
    Manager().SetServices(std::shared_ptr<Marigold::IPlayServices>(&fakes, [](auto*) {}));
    Marigold::IGameFlow::Install(&fakes);
    Manager().Initialize();
  }
  void TearDown() override {
    // Dispose comes first because it still talks to the screens, for example to close the game
    // view. Then the pointers are cleared, since the singletons outlive this fixture and would
    // otherwise keep the address of a destroyed fakes member.
    Manager().Dispose({});
    Manager().SetScreens(nullptr);
    Manager().SetServices(nullptr);
    Marigold::IGameFlow::Install(nullptr);
    HistoryManager::SetMaxHpProvider(nullptr);
    GameFixture::TearDown();
  }

  static GamePlayManager& Manager() { return GamePlayManager::Instance(); }
  static PlayerDataManager& Player() { return PlayerDataManager::Instance(); }
  static LevelConfigPtr Level(int n) {
    return Marigold::ConfigManager::Instance().GetLevelConfigData(n, LevelType::Mainline);
  }
  // For asset "l2" this gives history/l2_1.json under the runtime's data folder.
  fs::path HistoryFile(const std::string& assetId) const {
    return runtime.DataDir() / "history" / (assetId + "_1.json");
  }
  // Plays the level from a cached package and finds every patch.
  void Win(int n) {
    // Needs cached to be true: the model exists right after StartGame because the download
    // succeeds inside the call. The assertion below leaves just this helper, not the calling test,
    // when it fails.
    Manager().StartGame(n);
    ASSERT_NE(Manager().GetGamePlayModel(), nullptr);
    // Runs in name order and skips plain, linked and base layers. With kTable that leaves "key"
    // and then "pot", so the second PatchRemoved empties the board and wins the level.
    for (auto& [name, item] : screen.items) {
      if (!item.patch->IsPatch()) continue;
      // The click marks the item as collected, while the event stands for its arrival in the tray.
      // Both are needed, because the level ends on removed patches.
      Manager().ClickPatch(&item, false);
      Loom::App::Event()->DispatchEvent<PatchPtr>(Marigold::Define::Event::PatchRemoved, item.patch);
    }
  }
  int Count(const std::string& key) const { return static_cast<int>(std::count(tracked.begin(), tracked.end(), key)); }

  FakeScreen screen;
  std::string table = kTable;
  // The switches from here to mainViewType are read by the fakes at the moment of each call, so a
  // test can change them between two starts. With cached and failAtOnce both false, a download
  // stays pending until the test calls one of its callbacks.
  bool cached = true;
  bool failAtOnce = false;
  bool disposeOnHome = true;
  int maxHp = 5;
  int mainViewType = 1;
  int wins = 0;
  int hpChanges = 0;
  std::vector<Download> downloads;
  // One shared log for screens, services and flow, so tests can check the order between them.
  // Several tests compare it whole, so recording one more call in a fake changes their expected
  // lists.
  std::vector<std::string> events;
  std::vector<std::string> tracked;
  std::vector<std::string> trackedText;
  Fakes fakes{*this};
  friend class Fakes;
};

void Fakes::OpenLoadingView() { t.events.push_back("open LoadingView"); }
void Fakes::CloseLoadingView() { t.events.push_back("close LoadingView"); }
Marigold::IGameScreen* Fakes::OpenGameView() {
  t.events.push_back("open GameView");
  // Dereferences the current model, so the manager has to build the model before it opens the
  // view.
  t.screen.Fill(*GamePlayManager::Instance().GetGamePlayModel());
  return &t.screen;
}
void Fakes::CloseGameView(std::function<void()> callback) {
  t.events.push_back("close GameView");
  // Runs the callback before returning, so whatever the manager does after closing the view has
  // happened by the time the test goes on.
  if (callback) callback();
}
void Fakes::OpenGameFailedPopup() { t.events.push_back("open GameFailedPopup"); }
void Fakes::OpenToastPopup(const std::string& text) { t.events.push_back("toast " + text); }
void Fakes::StartDownload(const std::string& package, const std::string& generation, std::optional<std::string> version,
                          EDownloadTaskPriority priority, Loom::PackageCallback onSuccess, Loom::PackageCallback onFail,
                          Loom::PackageProgressCallback, bool immediately) {
  // Recorded before either callback runs, so the request is listed even when the answer makes the
  // manager leave the level within this same call. To act out a failure, cached must be false as
  // well, or the success callback would run first.
  t.downloads.push_back({package, generation, version, priority, onSuccess, onFail, immediately});
  if (t.cached && onSuccess) onSuccess(package);
  if (t.failAtOnce && onFail) onFail(package);
}
std::optional<std::string> Fakes::LoadPatchTable(const Marigold::LevelConfigData&) { return t.table; }
void Fakes::UnloadPackage(const std::string& package) { t.events.push_back("unload " + package); }
void Fakes::Track(const std::string& key, const Third::Params& data) {
  t.tracked.push_back(key);
  // Gives lines such as "qv_dl_result package_name:ArtPackage_l3,result:success", while tracked
  // keeps the bare key for counting and for checking order.
  t.trackedText.push_back(key + " " + Third::Analytics::DictToString(data));
}
int Fakes::MaxHp() { return t.maxHp; }
int Fakes::MainViewType() { return t.mainViewType; }
void Fakes::LevelStart(const Marigold::LevelConfigData& level, bool isContinue, bool hasHistory) {
  // std::to_string turns a bool into 0 or 1, so "level_start l3 00" means neither continued nor
  // with history, and "01" would mean history without a resume.
  t.events.push_back("level_start " + level.assetId + " " + std::to_string(isContinue) + std::to_string(hasHistory));
}
void Fakes::EarnVirtualCurrency(const std::string& scene, int value, const Marigold::LevelConfigData*) {
  t.events.push_back("earn " + scene + " " + std::to_string(value));
}
void Fakes::EnterHome(const Loom::ObjectArray&) {
  t.events.push_back("home");
  // Disposing inside EnterHome is why "close GameView" follows "home" in the expected logs and
  // comes before anything the manager does after going home.
  if (t.disposeOnHome) GamePlayManager::Instance().Dispose({});
}

// --- The level state -------------------------------------------------------------------------

TEST_F(GamePlayTest, ALevelResumesOnlyFromUsableProgressOutsideTheTutorialAndTheCheckMode) {
  // Any current level other than 1 keeps the tutorial rule out of the way while level 2 is loaded.
  Player().SetCurrMainlineLevel(3);
  // Each call builds a new model for the same level, so progress can pass from one to the next
  // only through the history file.
  auto start = [&] {
    auto model = std::make_shared<GamePlayModel>();
    EXPECT_TRUE(model->Initalize(Level(2), kTable));
    return model;
  };
  auto first = start();
  EXPECT_FALSE(first->IsContinue());
  EXPECT_FALSE(first->HadHistoryData()) << "the level was never played";
  EXPECT_EQ(first->GetHp(), 5);
  EXPECT_TRUE(fs::exists(HistoryFile("l2"))) << "the read leaves an empty file";

  auto left = start();
  EXPECT_FALSE(left->IsContinue()) << "an empty file is no progress";
  EXPECT_TRUE(left->HadHistoryData());

  // No save is called between these changes and the next start, so removing a patch and losing
  // hearts must each reach the file by themselves. The 5 hearts of a fresh level less 2 give the 3
  // expected below.
  left->RemovePatchData(left->GetPatchDB()->FindByName("pot"));
  left->AddHp(-2);
  auto resumed = start();
  EXPECT_TRUE(resumed->IsContinue());
  EXPECT_EQ(resumed->GetHp(), 3);
  EXPECT_EQ(resumed->GetRemovedPatchNameList(), std::vector<std::string>{"pot"});
  int found = 0, total = 0;
  // Without a screen the count rests on removed patches alone: "pot" is found, and the total is 2
  // because just "key" and "pot" carry the patch tag.
  resumed->GetPatchNumber(found, total, nullptr);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(total, 2);

  Loom::App::SetData(Marigold::Define::Const::ISCHECKMODE, true);
  EXPECT_FALSE(start()->IsContinue()) << "check mode never resumes";
  Loom::App::SetData(Marigold::Define::Const::ISCHECKMODE, false);
  Player().SetCurrMainlineLevel(1);
  EXPECT_FALSE(start()->IsContinue()) << "the tutorial level never resumes";
  Player().SetCurrMainlineLevel(3);
  // The two fresh starts above left the stored progress alone: with check mode off and the current
  // level back at 3, it is found again.
  EXPECT_TRUE(start()->IsContinue());

  resumed->AddHp(-10);
  auto lost = start();
  EXPECT_FALSE(lost->IsContinue()) << "a lost level starts fresh";
  EXPECT_TRUE(lost->HadHistoryData());
  EXPECT_EQ(lost->GetHp(), 5);
  // One change from AddHp(-2) and one from AddHp(-10); building or resuming a model raises none.
  EXPECT_EQ(hpChanges, 2);
}

TEST_F(GamePlayTest, AnUnusableTableMakesNoLevel) {
  // The last text is valid JSON but holds a single plain layer, with no base and nothing to find.
  for (const char* text : {"", "not json", R"({"patchDict": {"a": {"name": "a", "pos": [1, 2], "tag": "normal"}}})"}) {
    SCOPED_TRACE(text);
    GamePlayModel model;
    EXPECT_FALSE(model.Initalize(Level(2), text));
    // A model that failed to initialise reports game over with 0 hearts, so callers must look at
    // this result before they read CheckGameOver as a win.
    EXPECT_TRUE(model.CheckGameOver());
    EXPECT_EQ(model.GetHp(), 0);
  }
}

TEST_F(GamePlayTest, TheComboCountsFindsWithinFiveSecondsFromTheThird) {
  GamePlayModel model;
  std::int64_t now = 0;
  model.SetClock([&] { return now; });
  // Pairs of time and expected combo. The gap is measured from the previous find, not the first:
  // 1008 to 1013 is exactly 5 and still counts, giving 5, while 1013 to 1019 is 6 and starts over.
  // The first two finds of a run report 0, and the third reports 3.
  const std::vector<std::pair<std::int64_t, int>> finds = {{1000, 0}, {1002, 0}, {1004, 3}, {1008, 4},
                                                           {1013, 5}, {1019, 0}, {1020, 0}, {1021, 3}};
  for (auto [time, expected] : finds) {
    now = time;
    EXPECT_EQ(model.GetComboNumber(), expected) << "at " << time;
  }
  model.ResetComboNumber();
  // The clock still stands at 1021, so only the reset can explain why the count begins again at 0,
  // 0, 3.
  EXPECT_EQ(model.GetComboNumber(), 0);
  EXPECT_EQ(model.GetComboNumber(), 0);
  EXPECT_EQ(model.GetComboNumber(), 3);
}

TEST_F(GamePlayTest, HitAreasAndFoundCountsFollowTheBoard) {
  using Size = std::array<float, 2>;
  EXPECT_EQ(GamePlayModel::GetPatchItemSize(Size{5, 5}), (Size{90, 90}));
  // The two sides are sized separately: 40 becomes 120, while 6 is lifted to 90, just as both
  // sides of 5 are above.
  EXPECT_EQ(GamePlayModel::GetPatchItemSize(Size{40, 6}), (Size{120, 90}));

  GamePlayModel model;
  ASSERT_TRUE(model.Initalize(Level(2), kTable));
  FakeScreen board;
  board.Fill(model);
  int found = 0, total = 0;
  // Collected on the board but not yet removed from the model: passing the board makes the count
  // include it, so the score can rise before the patch has landed.
  board.items["key"].collected = true;  // flying to the tray
  model.GetPatchNumber(found, total, &board);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(total, 2);
  EXPECT_FALSE(model.CheckGameOver());
  model.RemovePatchData(model.GetPatchDB()->FindByName("key"));
  model.RemovePatchData(model.GetPatchDB()->FindByName("pot"));
  EXPECT_TRUE(model.CheckGameOver()) << "plain and linked layers left do not keep a level open";
  EXPECT_EQ(model.GetRemovedPatchNameList(), (std::vector<std::string>{"key", "pot"}));
}

TEST_F(GamePlayTest, TheHintRewardProgressCountsFinishedLevelsAndIsStored) {
  struct Case {
    int current, number, maxNumber;
  };
  // Progress follows the finished levels, one less than the current one. Current 5 means 4
  // finished, which fills the first segment as 4 of 4; current 6 is 1 of the next 6, and current
  // 11 fills that one at 6 of 6. A filled segment is shown full, not as 0 of the next.
  for (auto c : std::vector<Case>{{1, 0, 4}, {5, 4, 4}, {6, 1, 6}, {11, 6, 6}, {15, 4, 4}, {27, 6, 6}, {28, 1, 6}}) {
    SCOPED_TRACE(c.current);
    Player().SetCurrMainlineLevel(c.current);
    GamePlayModel model;
    // Starting from -1 proves that both outputs are written, even where the expected number is 0.
    int number = -1, maxNumber = -1;
    model.GetLevelPassRewardProcess(number, maxNumber);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(maxNumber, c.maxNumber);
    EXPECT_EQ(Player().HintCurLevel(), c.number);
    EXPECT_EQ(Player().HintCurMaxLevel(), c.maxNumber);
  }
}

// --- The level controller --------------------------------------------------------------------

TEST_F(GamePlayTest, ACachedPackageOpensThePlayScreenInsideStartGame) {
  Player().SetCurrMainlineLevel(3);
  Manager().StartGame(3);
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].package, "ArtPackage_l3");
  EXPECT_EQ(downloads[0].priority, EDownloadTaskPriority::VeryHigh);
  EXPECT_TRUE(downloads[0].immediately);
  // A cached package still reports the start and the result of a download, both ahead of entering
  // the level.
  EXPECT_EQ(tracked, (std::vector<std::string>{"qv_dl_start", "qv_dl_result", "qv_enter_gameplay"}));
  EXPECT_EQ(trackedText[1], "qv_dl_result package_name:ArtPackage_l3,result:success");
  // The level is announced while the loading view is still up, and the game view opens last.
  EXPECT_EQ(events,
            (std::vector<std::string>{"open LoadingView", "level_start l3 00", "close LoadingView", "open GameView"}));
  EXPECT_EQ(Manager().GetGameView(), &screen);
  EXPECT_EQ(Player().curLevelCfgData, Level(3));
  EXPECT_EQ(Player().LocalMainlineDataList().size(), 1u) << "the level is recorded as played";

  Manager().Dispose({});
  EXPECT_EQ(Manager().GetGamePlayModel(), nullptr);
  EXPECT_EQ(events.back(), "close GameView") << "an unfinished level keeps its package";
}

TEST_F(GamePlayTest, ALateOrFailedDownloadLeavesTheLevelCleanly) {
  // The request now stays pending, which leaves room to dispose the level before the answer comes.
  cached = false;
  Manager().StartGame(2);
  Manager().Dispose({});
  downloads[0].onSuccess("ArtPackage_l2");
  EXPECT_EQ(Manager().GetGamePlayModel(), nullptr) << "a level left meanwhile is not built";
  // The result of the download is still tracked, although no level is built from it.
  EXPECT_EQ(Count("qv_dl_result"), 1);

  // Dispose ended the manager's session, so it has to be initialised again before the next start.
  Manager().Initialize();
  events.clear();
  Manager().StartGame(2);
  downloads.back().onFail("ArtPackage_l2");
  EXPECT_EQ(trackedText.back(), "qv_dl_result package_name:ArtPackage_l2,result:fail");
  // "close GameView" appears although no view was opened in this run: disposing asks for it
  // regardless. The toast comes last, after the level has been left.
  EXPECT_EQ(events, (std::vector<std::string>{"open LoadingView", "close LoadingView", "home", "close GameView",
                                              "toast check_net"}));

  events.clear();
  // Here the download succeeds and the table is what fails, yet the player sees the same sequence
  // as for a failed download.
  table = "{}";
  cached = true;
  Manager().Initialize();
  Manager().StartGame(2);
  EXPECT_EQ(Manager().GetGamePlayModel(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"open LoadingView", "close LoadingView", "home", "close GameView",
                                              "toast check_net"}))
      << "a table that makes no level sends the player home";
}

TEST_F(GamePlayTest, ALevelHoldsOneSubscriptionAndNoneOnceLeft) {
  const auto subscriptions = [] { return Loom::App::Event()->CallbackCount(Marigold::Define::Event::PatchRemoved); };
  Manager().StartGame(2);
  Manager().StartGame(3);
  EXPECT_EQ(subscriptions(), 1u) << "a new start drops the earlier subscription";
  Manager().Dispose({});
  EXPECT_EQ(subscriptions(), 0u);

  // A download that fails inside StartGame leaves the level before StartGame ends.
  Manager().Initialize();
  cached = false;
  failAtOnce = true;
  Manager().StartGame(2);
  EXPECT_EQ(events.back(), "toast check_net");
  EXPECT_FALSE(Manager().IsInited());
  // Control returns to StartGame after the nested dispose, so a subscription made at that point
  // would outlive the level; a count of 0 shows that none was.
  EXPECT_EQ(subscriptions(), 0u);
}

TEST_F(GamePlayTest, AWinCountsAdvancesAndCreditsHintsAtSegmentEnds) {
  struct Case {
    int level;
    bool credit;
  };
  for (auto c : std::vector<Case>{{4, true}, {5, false}, {10, true}}) {
    SCOPED_TRACE(c.level);
    // The level played is also the current one, so winning it moves the player on. Levels 4 and 10
    // close segments of 4 and 6 levels and earn 2 hints; level 5 lies inside a segment.
    Player().SetCurrMainlineLevel(c.level);
    // Player data carries over from case to case, so the checks compare against values taken just
    // before each win.
    const int bPlay = Player().BPlay(), unclaimed = Player().UnclaimedHintsNumber(), before = wins;
    events.clear();
    screen.items.clear();
    Win(c.level);
    EXPECT_EQ(wins, before + 1);
    EXPECT_EQ(Player().CurrMainlineLevel(), c.level + 1);
    EXPECT_EQ(Player().BPlay(), bPlay + 1);
    EXPECT_EQ(Player().UnclaimedHintsNumber(), unclaimed + (c.credit ? 2 : 0));
    EXPECT_EQ(std::count(events.begin(), events.end(), "earn level_success 2"), c.credit ? 1 : 0);
    // The list grows over all cases, with two patches to a level, so an odd size would mean that
    // one find of a pair went unreported.
    EXPECT_EQ(screen.removed.size() % 2, 0u);
  }
  events.clear();
  Manager().Dispose({});
  EXPECT_EQ(events.front(), "unload ArtPackage_l10") << "a won level's package is unloaded";
}

// The result screen starts the next level without leaving the level procedure: the won level's
// package goes then, before the next one is fetched; an unfinished level's, or the one about to be
// played again, stays.
TEST_F(GamePlayTest, TheNextLevelUnloadsTheWonLevelsPackage) {
  const auto unloads = [this] {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("unload ", 0) == 0; }));
  };
  Player().SetCurrMainlineLevel(4);
  Win(4);
  events.clear();
  Manager().StartGame(5);
  ASSERT_FALSE(events.empty());
  // The old package goes before the loading view opens, so it is the very first entry.
  EXPECT_EQ(events.front(), "unload ArtPackage_l4");
  EXPECT_EQ(unloads(), 1);

  events.clear();
  Manager().StartGame(6);
  EXPECT_EQ(unloads(), 0) << "level 5 was not won";

  Win(6);
  events.clear();
  Manager().StartGame(6);
  EXPECT_EQ(unloads(), 0) << "the same package is played again";
  Manager().Dispose({});
}

TEST_F(GamePlayTest, AWonReplayInLayoutTwoOnlyAnnouncesTheWin) {
  Player().SetCurrMainlineLevel(2);
  Win(2);  // level 2 is now played, current level 3
  mainViewType = 2;
  // Drops the collected flags left by the first win, so the replay's taps collect again.
  screen.items.clear();
  const int bPlay = Player().BPlay();
  Win(2);
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(Player().CurrMainlineLevel(), 3);
  // The replay raised LevelSuccess a second time, but neither the current level nor this counter
  // moved.
  EXPECT_EQ(Player().BPlay(), bPlay);
}

TEST_F(GamePlayTest, TheLastHeartOpensTheFailedPopupAndAReviveRunsTheCheckAgain) {
  // Has to be set before StartGame, as the new level takes its hearts from it.
  maxHp = 2;
  Player().SetCurrMainlineLevel(3);
  Manager().StartGame(3);
  Manager().AddHp(-1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "open GameFailedPopup"), 0);
  Manager().AddHp(-1);
  EXPECT_EQ(events.back(), "open GameFailedPopup");
  EXPECT_EQ(Manager().GetHp(), 0);
  Manager().AddHp(-1);
  EXPECT_EQ(Manager().GetHp(), 0) << "hearts never go below 0";
  Manager().AddHp(maxHp);
  EXPECT_EQ(Manager().GetHp(), 2);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "open GameFailedPopup"), 2);
  // Four AddHp calls give four HpChanged events, counting the one made at 0 that left the hearts
  // as they were.
  EXPECT_EQ(hpChanges, 4);
}

TEST_F(GamePlayTest, TapsObeyTheGuideAndCollectAPatchOnce) {
  table = kLinkedTable;
  Player().SetCurrMainlineLevel(1);
  Manager().StartGame(1);
  FakeItem& pot = screen.items["pot_x_y"];
  // Same patch as pot but a different item, which shows that the guide compares items and not
  // patch names.
  FakeItem other;
  other.patch = pot.patch;

  TestSupport::RecordingGuideScreen guideScreen;
  Marigold::GameGuideManager::Instance().TryTriggerTutorial(guideScreen);
  ASSERT_FALSE(Marigold::GameGuideManager::Instance().IsGuideComplete());
  screen.tutorialItem = &pot;
  Manager().ClickPatch(&other, false);
  EXPECT_TRUE(screen.clicked.empty()) << "the guide points at another item";
  Manager().ClickPatch(&other, true);
  EXPECT_EQ(screen.clicked.size(), 1u) << "the guide's own overlay collects";
  Manager().ClickPatch(&other, true);
  EXPECT_EQ(screen.clicked.size(), 1u) << "a collected item is not collected again";
  // Passes without the overlay flag because pot is the item the guide points at. Its own collected
  // flag is still unset, so the shared patch is clicked a second time, and its single linked layer
  // brings linkedShown to 2.
  Manager().ClickPatch(&pot, false);
  EXPECT_EQ(screen.clicked.size(), 2u);
  EXPECT_EQ(screen.linkedShown, 2);
  EXPECT_EQ(trackedText.back(), "qv_firstlevel_click find_item:pot_x_y,step:1");
  // guideScreen is a local object and the guide manager a singleton, so the screen is reported
  // closed before it goes out of scope, and Dispose keeps the guide from running on into the next
  // test.
  Marigold::GameGuideManager::Instance().ScreenClosed(guideScreen);
  Marigold::GameGuideManager::Instance().Dispose();
}

TEST_F(GamePlayTest, PreDownloadQueuesTheLevelsThatExistAfterTheCurrentOne) {
  // From level 8 only 9 and 10 are left in the catalogue, so two requests are made instead of the
  // five seen from level 1.
  Player().SetCurrMainlineLevel(8);
  Manager().PreDownloadNextLevel();
  ASSERT_EQ(downloads.size(), 2u);
  EXPECT_EQ(downloads[0].package, "ArtPackage_l9");
  EXPECT_EQ(downloads[0].priority, EDownloadTaskPriority::VeryHigh);
  EXPECT_EQ(downloads[1].package, "ArtPackage_l10");
  EXPECT_EQ(downloads[1].priority, EDownloadTaskPriority::High);
  EXPECT_EQ(downloads[1].version, std::optional<std::string>(""));
  EXPECT_FALSE(downloads[1].immediately);
  EXPECT_EQ(logs.Count('I', "开始预下载: 10, l10"), 1);

  downloads.clear();
  Player().SetCurrMainlineLevel(1);
  Manager().PreDownloadNextLevel();
  std::vector<EDownloadTaskPriority> priorities;
  for (const auto& d : downloads) priorities.push_back(d.priority);
  // The nearest level gets the highest priority, the next two High and the last two Normal.
  EXPECT_EQ(priorities, (std::vector<EDownloadTaskPriority>{
                            EDownloadTaskPriority::VeryHigh, EDownloadTaskPriority::High, EDownloadTaskPriority::High,
                            EDownloadTaskPriority::Normal, EDownloadTaskPriority::Normal}));

  downloads.clear();
  Loom::App::SetData(Marigold::Define::Const::ISCHECKMODE, true);
  Manager().PreDownloadNextLevel();
  Manager().StartGame(2);
  Loom::App::SetData(Marigold::Define::Const::ISCHECKMODE, false);
  // The one request comes from StartGame(2), which still downloads in check mode.
  ASSERT_EQ(downloads.size(), 1u) << "check mode pre-downloads nothing";
  EXPECT_EQ(downloads[0].version, std::optional<std::string>(""));
  EXPECT_TRUE(Manager().IsHardLevel(6));
  EXPECT_FALSE(Manager().IsHardLevel(5));
  // A number outside the catalogue is answered with false rather than an error.
  EXPECT_FALSE(Manager().IsHardLevel(99));
}

}  // namespace
