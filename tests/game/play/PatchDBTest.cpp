/*
 * Checks the two steps that turn a JSON table into a playable level. FromJson reads the entries: a
 * bad entry is skipped with an error log, while a table that is unusable as a whole gives null.
 * Parse then builds the ordered list, the base item and the linked groups, and returns false when
 * the table holds no patch. The tests therefore check the pointer first, then Parse, and only then
 * read the lists. Log counts cover everything since the test's LogCapture was created, so they
 * also show how often a rule fired.
 */
#include "game/play/PatchDB.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "tests/support/LogCapture.h"

namespace {

using Marigold::PatchDB;
using Marigold::PatchList;

// A file that cannot be read records a failure but does not stop the test. Parsing goes on with
// empty text, so callers still have to check the returned pointer before using it.
std::shared_ptr<PatchDB> LoadFixture(const char* name) {
  auto text = Engine::Files::ReadAll(std::string(MARIGOLD_GAME_TEST_DATA "/level/") + name);
  EXPECT_TRUE(text) << name;
  return PatchDB::FromJson(text.value_or(""));
}

std::vector<std::string> Names(const PatchList& list) {
  std::vector<std::string> names;
  for (const auto& patch : list) names.push_back(patch->name);
  return names;
}

TEST(PatchDBTest, GroupsEntriesByTagAndOrdersThemByLayer) {
  auto db = LoadFixture("PatchDB.json");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->patchDict.size(), 9u) << "the table as read keeps every entry";
  ASSERT_TRUE(db->Parse());

  // Seven of the nine entries are listed. The order comes from the layer and not from the name,
  // which is why cup_a_b_1 stands before cup_a_b.
  EXPECT_EQ(Names(db->GetAllList()),
            (std::vector<std::string>{"sky", "tree", "lamp_x_y", "cup_a_b_1", "cup_a_b", "cup_a_b_2", "cup_a_b_3"}))
      << "base and unknown tags stay out of the ordered list";
  ASSERT_TRUE(db->GetBaseItem());
  EXPECT_EQ(db->GetBaseItem()->name, "base");
  // The two are cup_a_b and lamp_x_y. The numbered cup entries are reached through their parent's
  // groups below and are not counted here.
  EXPECT_EQ(db->GetPatchDict().size(), 2u);
  EXPECT_TRUE(db->GetPatchDict().Contains("cup_a_b"));
  EXPECT_EQ(db->GetNormalDict().size(), 2u);

  const auto cup = db->GetPatchDict().Find("cup_a_b");
  // The group getters return a pointer that is null when there is no group, so each is asserted
  // before it is dereferenced.
  ASSERT_TRUE(db->GetHide2DisplayPatch(*cup));
  EXPECT_EQ(Names(*db->GetHide2DisplayPatch(*cup)), (std::vector<std::string>{"cup_a_b_2", "cup_a_b_3"}));
  ASSERT_TRUE(db->GetDisplay2HidePatch(*cup));
  EXPECT_EQ(Names(*db->GetDisplay2HidePatch(*cup)), (std::vector<std::string>{"cup_a_b_1"}));
  const auto lamp = db->GetPatchDict().Find("lamp_x_y");
  EXPECT_EQ(db->GetHide2DisplayPatch(*lamp), nullptr) << "a patch without linked layers has none";
  EXPECT_EQ(db->GetDisplay2HidePatch(*lamp), nullptr);

  EXPECT_FLOAT_EQ(lamp->pos[0], 100.25f);
  EXPECT_EQ(db->GetAllList()[0]->layer, -1);
  // Comparing addresses and not values proves that no copy was made: a change to an entry is
  // visible through the table and the groups alike.
  EXPECT_EQ(db->FindByName("cup_a_b").get(), cup.get()) << "the groups hold the table's own entries";
}

TEST(PatchDBTest, MalformedEntriesAreSkippedWithALog) {
  TestSupport::LogCapture logs;
  auto db = LoadFixture("PatchDB_malformed.json");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->patchDict.size(), 3u) << "only good, good_twin and dh_two can be read";
  EXPECT_EQ(logs.Count('E', "malformed pos"), 3);
  EXPECT_EQ(logs.Count('E', "malformed layer"), 1);
  EXPECT_EQ(logs.Count('E', "unsafe name"), 1);
  EXPECT_EQ(logs.Count('E', "not an object"), 1);

  ASSERT_TRUE(db->Parse());
  // Three entries were read but only one is listed. Parse drops dh_two for its two-part name and
  // good_twin for repeating a name already in use.
  EXPECT_EQ(Names(db->GetAllList()), (std::vector<std::string>{"good"}));
  EXPECT_FLOAT_EQ(db->GetAllList()[0]->pos[0], 10.0f) << "the first of two entries with one name wins";
  EXPECT_EQ(logs.Count('E', "fewer than three parts"), 1);
  EXPECT_EQ(logs.Count('E', "taken by an earlier entry"), 1);
}

TEST(PatchDBTest, TablesThatCannotMakeALevelAreRefused) {
  TestSupport::LogCapture logs;
  // Truncated text, a top-level array and a patchDict of the wrong type are refused while reading.
  // The well-formed tables further down load and fail only in Parse.
  EXPECT_EQ(PatchDB::FromJson("{\"patchDict\": {\"a\": "), nullptr);
  EXPECT_EQ(PatchDB::FromJson("[]"), nullptr);
  EXPECT_EQ(PatchDB::FromJson(R"({"patchDict": []})"), nullptr);

  auto noPatch =
      PatchDB::FromJson(R"({"patchDict": {"t": {"name": "t", "pos": [0, 0], "tag": "normal", "layer": 0}}})");
  ASSERT_TRUE(noPatch);
  EXPECT_FALSE(noPatch->Parse());
  // Counted before the next table is parsed, because the one capture collects the logs of the
  // whole test.
  EXPECT_EQ(logs.Count('E', "no patch to find"), 1);

  auto empty = PatchDB::FromJson("{}");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->Parse());
}

// A table of `count` patches, all at one place, after `bases` base entries.
std::string TableOf(std::size_t count, const char* pos = "[10, 10]", std::size_t bases = 0) {
  std::string text = R"({"patchDict": {)";
  // Each base entry ends with a comma, so at least one patch must follow for the text to stay
  // valid JSON. The keys differ (base0, base1) although the name is the same, which keeps the
  // entries apart.
  for (std::size_t i = 0; i < bases; ++i)
    text += R"("base)" + std::to_string(i) + R"(": {"name": "base", "pos": [834, 1212], "tag": "base", "layer": 0},)";
  for (std::size_t i = 0; i < count; ++i)
    text += (i ? "," : "") + std::string(R"("p)") + std::to_string(i) + R"(": {"name": "p)" + std::to_string(i) +
            R"(", "pos": )" + pos + R"(, "tag": "patch", "layer": 1})";
  return text + "}}";
}

TEST(PatchDBTest, EntriesOutsideThePictureAreSkippedWithALog) {
  // The edges belong to the picture: 0 and 1668 are kept across, 0 and 2424 down. Half a unit
  // beyond an edge is enough to lose the entry.
  struct Case {
    const char* pos;
    bool kept;
  } cases[] = {{"[0, 0]", true},        {"[1668, 2424]", true}, {"[834.5, 1212]", true}, {"[-0.5, 10]", false},
               {"[10, 2424.5]", false}, {"[1669, 10]", false},  {"[10, -1e30]", false},  {"[1e30, 10]", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    // A new capture for each case keeps the log of one position out of the next count.
    TestSupport::LogCapture logs;
    auto db = PatchDB::FromJson(TableOf(1, c.pos));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->patchDict.size(), c.kept ? 1u : 0u);
    EXPECT_EQ(logs.Count('E', "skipped entry \"p0\": outside the picture"), c.kept ? 0 : 1);
  }
}

TEST(PatchDBTest, ATableLargerThanALevelCanShowIsRefused) {
  // The base entry lies under the layers and does not count against them; a second one does.
  struct Case {
    // The total alone cannot decide. 2000 layers with one base and 2001 layers without a base both
    // make 2001 entries, yet only the first is kept.
    std::size_t layers, bases;
    bool kept;
  } cases[] = {{PatchDB::kMaxEntries, 0, true},
               {PatchDB::kMaxEntries, 1, true},
               {PatchDB::kMaxEntries + 1, 0, false},
               {PatchDB::kMaxEntries + 1, 1, false},
               {PatchDB::kMaxEntries, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layers << " layers, " << c.bases << " base entries");
    TestSupport::LogCapture logs;
    auto db = PatchDB::FromJson(TableOf(c.layers, "[10, 10]", c.bases));
    EXPECT_EQ(db != nullptr, c.kept);
    const std::string refusal = "the table has " + std::to_string(c.layers + c.bases) +
                                " entries, more than a level can show (2000 besides its base)";
    EXPECT_EQ(logs.Count('E', refusal), c.kept ? 0 : 1);
    // A refused table gives null, so the size can be read only for the cases that are kept.
    if (db) {
      EXPECT_EQ(db->patchDict.size(), c.layers + c.bases);
    }
  }
  auto level = PatchDB::FromJson(TableOf(PatchDB::kMaxEntries, "[10, 10]", 1));
  ASSERT_TRUE(level && level->Parse());
  EXPECT_EQ(level->GetAllList().size(), 2000u) << "a level of 2,000 layers and its base is playable";
  ASSERT_TRUE(level->GetBaseItem());
}

TEST(PatchDBTest, CompareToOrdersByLayerAndPutsAMissingOtherFirst) {
  // Apart from the missing and the equal case, only the sign of the result is checked, not its
  // size.
  Marigold::PatchData low{.name = "l", .pos = {}, .tag = "patch", .layer = -3};
  Marigold::PatchData high{.name = "h", .pos = {}, .tag = "patch", .layer = 8};
  EXPECT_EQ(low.CompareTo(nullptr), 1);
  EXPECT_LT(low.CompareTo(&high), 0);
  EXPECT_GT(high.CompareTo(&low), 0);
  EXPECT_EQ(low.CompareTo(&low), 0);
}

}  // namespace
