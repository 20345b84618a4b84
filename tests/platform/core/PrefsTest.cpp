/*
 * Checks the preference store against real files in a temporary folder: what survives a save, what
 * becomes of damaged content, a write that fails and a change of folder. Prefs is reached through
 * static calls, so its state outlives a test, and the fixture points it at a new folder and
 * reloads it before each one. Reload plays the part of a restart: it drops what is in memory and
 * reads the file again, so a value seen after it must have reached the disk.
 */
#include "platform/core/Prefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::Prefs;
using Engine::Files::Enumerate;

class PrefsTest : public ::testing::Test {
 protected:
  // The path comes first because Reload reads from the folder that is current at that moment.
  void SetUp() override {
    Engine::Paths::SetPersistentDataPath(_data.Path());
    Prefs::Reload();
  }

  // Files beside prefs.json whose names start with "prefs.json.corrupt-".
  std::vector<std::filesystem::path> SetAsideFiles() const {
    std::vector<std::filesystem::path> found;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test;
    // prefs.json itself does not pass.
    for (const auto& file : Enumerate(_data.Path(), false))
      if (file.filename().string().rfind("prefs.json.corrupt-", 0) == 0) found.push_back(file);
    return found;
  }

  // gtest builds a new fixture object for each test, so no test finds files left by another.
  TestSupport::TempDir _data;
};

TEST_F(PrefsTest, SavedValuesSurviveARestart) {
  Prefs::SetInt("_CurMainlineLevel", 42);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
  // negating it would give a wider type.
  Prefs::SetInt("negative", -2147483647 - 1);
  Prefs::SetFloat("_BGM_VOLUME", 0.1f);
  Prefs::SetFloat("odd", 666.666f);
  Prefs::SetString("_StorageCDN", "https://cdn.example/\"quoted\"\n中文");
  Prefs::SetString("empty", "");
  ASSERT_TRUE(Prefs::Save());

  Prefs::Reload();

  EXPECT_EQ(Prefs::GetInt("_CurMainlineLevel"), 42);
  EXPECT_EQ(Prefs::GetInt("negative"), -2147483647 - 1);
  // Exact comparison on purpose: 0.1f has no exact decimal short form, so the file must keep
  // enough digits to give back the same float.
  EXPECT_EQ(Prefs::GetFloat("_BGM_VOLUME"), 0.1f);
  EXPECT_EQ(Prefs::GetFloat("odd"), 666.666f);
  EXPECT_EQ(Prefs::GetString("_StorageCDN"), "https://cdn.example/\"quoted\"\n中文");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  // The fallback differs from the stored value, which tells a stored empty string from a missing
  // key.
  EXPECT_EQ(Prefs::GetString("empty", "default"), "");
}

TEST_F(PrefsTest, NonFiniteFloatsSurviveARestart) {
  // JSON has no number for infinity or NaN, so these values can't go through the file as plain
  // numbers.
  Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
  Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
  // NaN is not equal to itself, hence isnan; the fallback 1.0f would show up if the key had been
  // lost.
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.0f)));
}

TEST_F(PrefsTest, FlushIfDirtyWritesOnlyPendingChanges) {
  // With nothing pending the flush reports success without creating the file.
  EXPECT_TRUE(Prefs::FlushIfDirty());
  EXPECT_FALSE(Engine::Files::Exists(Prefs::FilePath())) << "nothing changed, nothing written";

  Prefs::SetInt("coins", 5);
  EXPECT_TRUE(Prefs::FlushIfDirty());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnlyByACrash) {
  Prefs::SetInt("coins", 5);
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetInt("coins", 6);
  // Reload drops the pending 6 instead of writing it, so the saved 5 comes back.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST_F(PrefsTest, TheLastSetWinsWhateverItsType) {
  Prefs::SetInt("k", 1);
  Prefs::SetString("k", "text");
  EXPECT_EQ(Prefs::GetString("k"), "text");
  // A key holds one value of one type: the string replaced the 1, so an int read gives the
  // fallback 7.
  EXPECT_EQ(Prefs::GetInt("k", 7), 7);
  EXPECT_EQ(Prefs::GetFloat("k", 2.5f), 2.5f);

  Prefs::SetFloat("k", 1.5f);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetFloat("k"), 1.5f);
  EXPECT_EQ(Prefs::GetString("k", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("k", 9), 9) << "a float is not read as an int";
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAllPersist) {
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("a", 3), 3);
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetInt("c", 3);
  ASSERT_TRUE(Prefs::Save());

  Prefs::DeleteKey("a");
  // Deleting a key that does not exist must leave the store able to save as usual.
  Prefs::DeleteKey("never-written");
  EXPECT_FALSE(Prefs::HasKey("a"));
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));

  Prefs::DeleteAll();
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
}

TEST_F(PrefsTest, ACorruptFileIsSetAsideAndTheStoreStartsEmpty) {
  // The first lacks its closing brace, the third and fourth are valid JSON but not objects, and
  // the last is an empty file.
  const char* corruptFiles[] = {"{\"coins\": {\"t\":\"i\",\"v\":5}", "not json", "[1, 2]", "\"text\"", ""};
  for (const char* content : corruptFiles) {
    SCOPED_TRACE(content);
    TestSupport::TempDir data;
    Engine::Paths::SetPersistentDataPath(data.Path());
    data.Write("prefs.json", content);
    Prefs::Reload();

    EXPECT_FALSE(Prefs::HasKey("coins"));
    // The file is moved, not copied: prefs.json is gone and its renamed form is the only file in
    // the folder.
    EXPECT_FALSE(Engine::Files::Exists(Prefs::FilePath()));
    auto files = Enumerate(data.Path(), false);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("prefs.json.corrupt-", 0), 0u);
    EXPECT_EQ(TestSupport::ReadFile(files[0]), content) << "the broken file is kept as it was";

    Prefs::SetInt("coins", 8);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("coins"), 8);
  }
}

TEST_F(PrefsTest, ASecondCorruptionDoesNotOverwriteTheFirstSetAside) {
  _data.Write("prefs.json", "first");
  Prefs::Reload();
  _data.Write("prefs.json", "second");
  Prefs::Reload();
  auto aside = SetAsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  // Different contents mean that both "first" and "second" were kept; the order of enumeration
  // does not matter.
  EXPECT_NE(TestSupport::ReadFile(aside[0]), TestSupport::ReadFile(aside[1]));
}

TEST_F(PrefsTest, MalformedEntriesAreDroppedAndTheRestKept) {
  // Damage inside one entry costs only that entry. "huge" is 2^32, which would become 0 if it were
  // cut to 32 bits.
  _data.Write("prefs.json", R"({
    "good": {"t": "i", "v": 2},
    "huge": {"t": "i", "v": 4294967296},
    "float-as-int": {"t": "i", "v": 1.5},
    "unknown-type": {"t": "x", "v": 1},
    "no-value": {"t": "s"},
    "bare": 5,
    "name": {"t": "s", "v": "ok"}
  })");
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("good"), 2);
  EXPECT_EQ(Prefs::GetString("name"), "ok");
  for (const char* dropped : {"huge", "float-as-int", "unknown-type", "no-value", "bare"})
    EXPECT_FALSE(Prefs::HasKey(dropped)) << dropped;
  EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(PrefsTest, AFailedSaveKeepsTheValuesPending) {
  std::filesystem::create_directory(Prefs::FilePath());  // nothing can be renamed over a folder
  Prefs::SetInt("coins", 5);
  EXPECT_FALSE(Prefs::Save());
  // A clean store would return true here, so false shows that the failed Save left the change
  // marked as pending.
  EXPECT_FALSE(Prefs::FlushIfDirty());
  EXPECT_EQ(Prefs::GetInt("coins"), 5);

  std::filesystem::remove(Prefs::FilePath());
  EXPECT_TRUE(Prefs::FlushIfDirty());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST_F(PrefsTest, TheStoreFollowsThePersistentDataFolder) {
  Prefs::SetInt("coins", 5);  // not saved yet

  TestSupport::TempDir other;
  Engine::Paths::SetPersistentDataPath(other.Path());
  EXPECT_FALSE(Prefs::HasKey("coins"));
  EXPECT_EQ(Prefs::FilePath(), other.Path() / "prefs.json");

  Engine::Paths::SetPersistentDataPath(_data.Path());
  // Reload forgets memory, so the 5 can come only from the file in the first folder, although
  // nothing here called Save.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("coins"), 5) << "pending changes were written to their own folder";
}

}  // namespace
