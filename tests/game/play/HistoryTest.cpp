/*
 * Checks how a level's progress is kept on disk, by driving the history classes against a
 * temporary data folder and reading the JSON back. The fixture holds one parsed patch table and
 * one level, whose id and generation form the file name. A test usually starts from a fresh
 * history, which exists in memory until its first change or save writes the file. Loading goes
 * through the manager, and a loaded history has to be resumed with the table before play goes on,
 * because entries are told apart as objects. Captured logs and renamed copies show what became of
 * unusable files.
 */
#include "game/play/HistoryData.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "tests/support/Kill.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using Marigold::HistoryData;
using Marigold::HistoryManager;
using Marigold::LevelConfigData;
using Marigold::PatchDB;
using TestSupport::ReadFile;

// A table of one plain layer and two patches, the second with a linked layer.
constexpr const char* kTable = R"({"patchDict": {
  "base": {"name": "base", "pos": [834, 1212], "tag": "base", "layer": 0},
  "wall": {"name": "wall", "pos": [10, 20], "tag": "normal", "layer": 1},
  "key": {"name": "key", "pos": [0.1, 7], "tag": "patch", "layer": 3},
  "pot": {"name": "pot", "pos": [5, 6], "tag": "patch", "layer": 2},
  "pot_x_y_1": {"name": "pot_x_y_1", "pos": [5, 6], "tag": "hd", "layer": 4}}})";

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = PatchDB::FromJson(kTable);
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference db
    // without checking it.
    ASSERT_TRUE(db && db->Parse());
    // Id 7 and generation 2 give the file name 7_2.json that File() expects; a copy of the level
    // with another id or generation leads to another file.
    level.assetId = "7";
    level.assetGeneration = "2";
    level.levelType = Marigold::LevelType::Mainline;
    level.levelIdx = 4;
  }
  // The provider is shared by the whole process. Left in place, one that returns 0 or 3 would
  // break the next test that expects 5 hearts.
  void TearDown() override { HistoryManager::SetMaxHpProvider(nullptr); }

  fs::path File() const { return runtime.DataDir() / "history" / "7_2.json"; }
  // The texts of the set-aside copies of level 7's file, sorted.
  std::vector<std::string> SetAside() const {
    std::vector<std::string> texts;
    // The prefix contains the level's own file name, so copies such as 8_2.json.corrupt-5 are
    // passed over. The part after the dash is not checked, so the tests compare the texts instead
    // of the names.
    for (const auto& file : Engine::Files::Enumerate(File().parent_path(), false))
      if (file.filename().string().rfind("7_2.json.corrupt-", 0) == 0) texts.push_back(ReadFile(file));
    // The listing order of a folder is not fixed; sorting makes the result comparable with a
    // literal list.
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  // Nothing is read from disk here, and the maximum is asked for at each call, so a provider set
  // earlier in a test changes the hearts of the next fresh history.
  Marigold::HistoryPtr Fresh() const { return HistoryData::Create(level, *db, HistoryManager::MaxHp()); }

  // Members are destroyed in reverse order, so the runtime with its data folder outlives the log
  // capture and the table.
  TestSupport::TestRuntime runtime;
  TestSupport::LogCapture logs;
  std::shared_ptr<PatchDB> db;
  LevelConfigData level;
};

TEST_F(HistoryTest, FreshHistoryListsTheOrderedEntriesAndIsWrittenAtTheFirstChange) {
  auto history = Fresh();
  // The list holds four entries, wall, key, pot and pot_x_y_1; the entry tagged base is not part
  // of it.
  EXPECT_EQ(history->remainPatchList, db->GetAllList());
  ASSERT_EQ(history->allPatchList.size(), 2u);
  // Only entries tagged patch are in allPatchList, ordered by layer: pot on layer 2 comes before
  // key on layer 3, although the table names key first.
  EXPECT_EQ(history->allPatchList[0]->name, "pot");
  EXPECT_EQ(history->hp, 5);
  EXPECT_FALSE(fs::exists(File()));

  ASSERT_TRUE(history->RemovePatch(db->FindByName("pot")));
  // Comparing the whole text fixes the field order and the number format: 10 is written as 10.0,
  // and 0.1 must not grow extra digits. Finding pot leaves its linked layer pot_x_y_1 in the
  // remainder.
  EXPECT_EQ(ReadFile(File()), R"({"assetId":"7","generation":"2","remainPatchList":[)"
                              R"({"name":"wall","pos":[10.0,20.0],"tag":"normal","layer":1},)"
                              R"({"name":"key","pos":[0.1,7.0],"tag":"patch","layer":3},)"
                              R"({"name":"pot_x_y_1","pos":[5.0,6.0],"tag":"hd","layer":4}],)"
                              R"("removedPatchList":[{"name":"pot","pos":[5.0,6.0],"tag":"patch","layer":2}],)"
                              R"("allPatchList":[{"name":"pot","pos":[5.0,6.0],"tag":"patch","layer":2},)"
                              R"({"name":"key","pos":[0.1,7.0],"tag":"patch","layer":3}],"hp":5})");
  EXPECT_TRUE(Engine::Files::Enumerate(runtime.DataDir() / "history", false).size() == 1)
      << "no temporary file is left beside it";
}

TEST_F(HistoryTest, HeartsStayBetweenZeroAndTheConfiguredMaximum) {
  auto history = Fresh();
  history->hp = 0;
  // The result tells whether the save worked, not whether the hearts changed: 0 - 1 is held at 0
  // and the call still succeeds.
  ASSERT_TRUE(history->AddHp(-1));
  EXPECT_EQ(history->hp, 0);
  ASSERT_TRUE(history->AddHp(1000));
  EXPECT_EQ(history->hp, 5);
  HistoryManager::SetMaxHpProvider([] { return 3; });
  // The maximum is read again at the change: 5 + 1 would be 6, and the new limit of 3 cuts it
  // down.
  history->AddHp(1);
  EXPECT_EQ(history->hp, 3);
  HistoryManager::SetMaxHpProvider([] { return 0; });
  EXPECT_EQ(HistoryManager::MaxHp(), 1) << "a level always holds one heart";
  // Loading does not clamp: the saved 3 comes back although the maximum is 1 by now. Clamping is
  // left to ResumeWith.
  EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(level)->hp, 3) << "every change was saved";
}

TEST_F(HistoryTest, RemovingAnEntryNotInTheRemainderStillRecordsAndSaves) {
  auto history = Fresh();
  auto stranger = std::make_shared<Marigold::PatchData>(*db->FindByName("key"));  // equal, but not the same object
  ASSERT_TRUE(history->RemovePatch(stranger));
  // Removal looks for the same object, not for equal values, so the copy of key matches nothing
  // and all four entries stay.
  EXPECT_EQ(history->remainPatchList.size(), 4u);
  EXPECT_EQ(history->removedPatchList.back(), stranger);
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(HistoryTest, SaveLoadAndResumeGiveBackTheProgressOnTheTablesOwnEntries) {
  auto history = Fresh();
  history->RemovePatch(db->FindByName("pot"));
  history->AddHp(-2);

  TestSupport::Kill();
  auto loaded = HistoryManager::Instance().LoadHistoryData(level);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->hp, 3);
  // Resuming swaps the entries read from the file for the table's objects. Without it the
  // RemovePatch below would not find key in the remainder, since removal goes by object.
  ASSERT_TRUE(loaded->ResumeWith(*db, HistoryManager::MaxHp()));
  ASSERT_EQ(loaded->remainPatchList.size(), 3u);
  EXPECT_EQ(loaded->remainPatchList[1], db->FindByName("key")) << "the table's own entry, not the file's copy";
  EXPECT_EQ(loaded->removedPatchList, (Marigold::PatchList{db->FindByName("pot")}));
  EXPECT_EQ(loaded->allPatchList, (Marigold::PatchList{db->FindByName("pot"), db->FindByName("key")}));

  ASSERT_TRUE(loaded->RemovePatch(db->FindByName("key")));
  // wall and pot_x_y_1 are still in the remainder, but neither is tagged patch, so they do not
  // hold the level open.
  EXPECT_TRUE(loaded->IsComplete());
}

TEST_F(HistoryTest, ResumeTrustsOnlyPatchesOfTheTableAndClampsHearts) {
  // Of the five entries one survives. ghost and "bad name!" are not in the table, the second key
  // is a repeat, and pot is already among the found ones. The first key stays, and its wrong tag,
  // position and layer give way to the table's.
  Engine::Files::WriteAtomic(File(), R"({"assetId":"7","generation":"2","remainPatchList":[
      {"name":"ghost","pos":[1,1],"tag":"patch","layer":9},
      {"name":"key","pos":[999,999],"tag":"normal","layer":0},
      {"name":"key","pos":[1,1],"tag":"patch","layer":3},
      {"name":"pot","pos":[5,6],"tag":"patch","layer":2},
      {"name":"bad name!","pos":[1,1],"tag":"patch","layer":1}],
    "removedPatchList":[{"name":"pot","pos":[5,6],"tag":"patch","layer":2}],
    "allPatchList":[],"hp":99})");
  auto loaded = HistoryManager::Instance().LoadHistoryData(level);
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(loaded->ResumeWith(*db, 5));
  EXPECT_EQ(loaded->remainPatchList, (Marigold::PatchList{db->FindByName("key")}))
      << "unknown names, repeats and found entries are dropped";
  EXPECT_TRUE(loaded->remainPatchList[0]->IsPatch()) << "the table decides what an entry is";
  EXPECT_EQ(loaded->hp, 5);

  struct Case {
    const char* text;
    const char* why;
  };
  for (
      const Case& c :
      {Case{
           R"({"assetId":"7","generation":"2","remainPatchList":[{"name":"key","pos":[0,7],"tag":"patch","layer":3}],"hp":0})",
           "no hearts left"},
       Case{
           R"({"assetId":"7","generation":"2","remainPatchList":[{"name":"ghost","pos":[0,7],"tag":"patch","layer":3}],"hp":2})",
           "no patch of the table left"},
       Case{
           R"({"assetId":"7","generation":"2","remainPatchList":[{"name":"wall","pos":[0,7],"tag":"patch","layer":3}],"hp":2})",
           "the plain layer is no patch"}}) {
    // These texts lack the removed and full lists and still parse; it is ResumeWith that turns
    // them down, for want of hearts or of a patch to find.
    auto history = HistoryData::FromJson(c.text);
    ASSERT_TRUE(history) << c.why;
    EXPECT_FALSE(history->ResumeWith(*db, 5)) << c.why;
  }
}

TEST_F(HistoryTest, NeverPlayedLevelLoadsAsNothingAndLeavesAnEmptyFile) {
  EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(level), nullptr);
  // The first load creates the empty file itself, so the second load takes a different path,
  // through an existing file, and must give the same answer without an error.
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_EQ(ReadFile(File()), "");
  EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(level), nullptr) << "an empty file is no progress";
  EXPECT_EQ(logs.Count('E', ""), 0);
}

TEST_F(HistoryTest, FileCutInHalfIsSetAsideAndLoggedNotOverwritten) {
  auto history = Fresh();
  history->RemovePatch(db->FindByName("pot"));
  const std::string whole = ReadFile(File());
  // A JSON object cut before its closing brace cannot parse, so any half of the saved text serves
  // as damage.
  const std::string half = whole.substr(0, whole.size() / 2);
  Engine::Files::WriteAtomic(File(), half);

  EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(level), nullptr);
  EXPECT_EQ(SetAside(), std::vector<std::string>{half}) << "the damaged text is kept for a look";
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(logs.Count('E', "does not parse"), 1);

  // The load moved the damaged file away, so this save creates a new file under the old name and
  // leaves the copy alone.
  ASSERT_TRUE(Fresh()->Save());
  EXPECT_EQ(SetAside(), std::vector<std::string>{half}) << "a new start does not destroy it";
}

TEST_F(HistoryTest, AFolderInTheFilesPlaceIsSetAsideAndTheFindsAreKept) {
  for (bool loadFirst : {false, true}) {
    SCOPED_TRACE(loadFirst ? "found by the load" : "found by the first save");
    // Clears the copies of the first pass; otherwise the second pass would count two instead of
    // one.
    fs::remove_all(File().parent_path());
    fs::create_directories(File());
    runtime.DataDir().Write("history/7_2.json/inside", "someone's");
    if (loadFirst) EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(level), nullptr);
    auto history = Fresh();
    // Success here means the file was written, so in the first pass the save itself has to move
    // the folder out of the way.
    ASSERT_TRUE(history->RemovePatch(db->FindByName("pot")));
    auto resumed = HistoryManager::Instance().LoadHistoryData(level);
    ASSERT_NE(resumed, nullptr);
    ASSERT_TRUE(resumed->ResumeWith(*db, HistoryManager::MaxHp()));
    EXPECT_EQ(resumed->removedPatchList, (Marigold::PatchList{db->FindByName("pot")}));
    std::vector<fs::path> aside;
    // What was set aside is a folder this time, so its path is collected instead of its text as in
    // SetAside().
    for (const auto& entry : fs::directory_iterator(File().parent_path()))
      if (entry.path().filename().string().rfind("7_2.json.corrupt-", 0) == 0) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0] / "inside"), "someone's") << "the obstacle is moved, not emptied";
    EXPECT_EQ(logs.Count('E', "cannot write"), 0);
    EXPECT_EQ(logs.Count('E', "it is not a file"), 1);
    logs.Clear();
  }
}

TEST_F(HistoryTest, FileNamingAnotherLevelIsNotUsed) {
  LevelConfigData other = level;
  other.assetId = "8";
  auto history = HistoryData::Create(other, *db, 5);
  // The text is a valid history, so parsing cannot reject it; the id inside has to be compared
  // with the level asked for.
  const std::string foreign = history->ToJson();
  Engine::Files::WriteAtomic(File(), foreign);  // level 7's file with level 8's progress

  EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(level), nullptr);
  EXPECT_EQ(logs.Count('E', "names another level"), 1);
  EXPECT_EQ(SetAside(), std::vector<std::string>{foreign});
  EXPECT_FALSE(fs::exists(runtime.DataDir() / "history" / "8_2.json")) << "nothing was written for level 8";

  LevelConfigData newGeneration = level;
  newGeneration.assetGeneration = "3";
  // The file name says generation 3 while the text says 2, so the id matches and the generation
  // alone gives the mismatch away.
  Engine::Files::WriteAtomic(runtime.DataDir() / "history" / "7_3.json", Fresh()->ToJson());
  EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(newGeneration), nullptr) << "generation 2's progress";
}

TEST_F(HistoryTest, EveryDamagedFileGetsItsOwnCopyAndOnlyTheNewestFewStay) {
  // It is named like a set-aside copy but belongs to level 8, so it shows whether the clean-up
  // keeps to one level.
  const fs::path otherLevel = runtime.DataDir() / "history" / "8_2.json.corrupt-5";
  Engine::Files::WriteAtomic(otherLevel, "level 8");
  for (int i = 1; i <= 5; ++i) {
    Engine::Files::WriteAtomic(File(), "damaged " + std::to_string(i));
    // The load moves the file away, so the next pass writes a new one. Five copies are made, and
    // with a limit of three the first two go.
    EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(level), nullptr);
  }
  EXPECT_EQ(SetAside(), (std::vector<std::string>{"damaged 3", "damaged 4", "damaged 5"}));
  EXPECT_EQ(HistoryManager::kSetAsideKept, 3u);
  EXPECT_EQ(ReadFile(otherLevel), "level 8") << "another level's copies are not counted";
  EXPECT_EQ(logs.Count('E', "does not parse"), 5);
}

TEST_F(HistoryTest, DeleteRemovesOnlyThatLevelsFile) {
  Fresh()->Save();
  LevelConfigData other = level;
  other.assetId = "8";
  HistoryData::Create(other, *db, 5)->Save();
  HistoryManager::Instance().DeleteHistoryData(level);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_TRUE(fs::exists(runtime.DataDir() / "history" / "8_2.json"));
  HistoryManager::Instance().DeleteHistoryData(level);  // nothing left: no error
  EXPECT_EQ(logs.Count('E', ""), 0);
}

TEST_F(HistoryTest, FailedAndRefusedWritesReportFailure) {
  auto history = Fresh();
  // Id and generation become part of the path: "../escape" and "2" would lead from the history
  // folder up to escape_2.json in the data folder. Save refuses and reports false.
  history->SetAssetIdAndGeneration("../escape", "2");
  EXPECT_FALSE(history->Save());
  EXPECT_FALSE(fs::exists(runtime.DataDir() / "escape_2.json"));

  LevelConfigData unsafe = level;
  unsafe.assetId = "../escape";
  EXPECT_EQ(HistoryManager::Instance().LoadHistoryData(unsafe), nullptr);
  HistoryManager::Instance().DeleteHistoryData(unsafe);

  fs::remove_all(runtime.DataDir() / "history");
  // A plain file now holds the folder's name, so a write fails in the file system although the
  // level's id is fine. AddHp passes that failure on as false.
  runtime.DataDir().Write("history", "a file where the folder belongs");
  EXPECT_FALSE(Fresh()->Save());
  EXPECT_FALSE(Fresh()->AddHp(-1));
}

}  // namespace
