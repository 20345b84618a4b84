/*
 * Checks the file helpers on real temporary folders, then the paths the program derives for its
 * data, temporary files and builtin resources. The data and builtin paths are settings of the
 * whole process, so each test sets them before it reads them, and an empty path brings back the
 * default. Several defaults depend on environment variables, which ScopedEnv changes for the
 * length of a block. The name checks matter to the rest, since names that pass them are joined
 * onto a root folder.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
namespace Files = Engine::Files;
namespace Paths = Engine::Paths;
using TestSupport::ReadFile;
using TestSupport::TempDir;

using TestSupport::ScopedEnv;

TEST(FilesTest, WriteAtomicReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto target = dir / "deep/er/save.json";
  ASSERT_TRUE(Files::WriteAtomic(target, "first"));
  // The length is passed because a string built from the bare literal would stop at the NUL.
  ASSERT_TRUE(Files::WriteAtomic(target, std::string("sec\0ond", 7)));
  EXPECT_EQ(Files::ReadAll(target), std::string("sec\0ond", 7));
  // The recursive listing holds the target alone, so no temporary file stayed behind in any of the
  // folders made for it.
  EXPECT_EQ(Files::Enumerate(dir.Path(), true), std::vector<fs::path>{target});
}

TEST(FilesTest, TemporaryFilesOfEndedWritersAreRemovedAndAllOthersKept) {
  // A child that ends at once supplies the id of a process known to be gone. It has to be waited
  // for, as an ended child still counts as existing until its parent collects it.
  pid_t ended = ::fork();
  // _exit skips the exit handlers and buffered output that the child inherited from the test
  // program.
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string dead = std::to_string(ended), self = std::to_string(::getpid()),
                    parent = std::to_string(::getppid());
  // A file goes only if its name has every part: something in front, ".tmp-", the number of an
  // ended process, a dash and a counter at the very end. The kept cases each break one of these or
  // name a live process.
  struct Case {
    std::string name;
    bool kept;
  } cases[] = {
      {"prefs.json.tmp-" + dead + "-0", false},
      {"history/7_2.json.tmp-" + dead + "-12", false},
      {"prefs.json.tmp-" + self + "-1", true},    // this process may be writing it
      {"prefs.json.tmp-" + parent + "-1", true},  // so may any other live one
      {"prefs.json", true},
      {"notes.tmp-abc-1", true},
      {"prefs.json.tmp-" + dead, true},
      {".tmp-" + dead + "-1", true},
      {"prefs.json.tmp-" + dead + "-1.bak", true},
  };
  TempDir dir;
  for (const auto& c : cases) dir.Write(c.name, "x");
  // The sweep reaches into subfolders too, as the file under history shows.
  Files::RemoveStaleTemporaryFiles(dir.Path());
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
}

TEST(FilesTest, WriteAtomicFailsWithoutTouchingWhatIsThere) {
  TempDir dir;
  // A folder with something in it takes the target's name, so the new file cannot be moved into
  // place.
  const auto folderAtTarget = dir.Write("save.json/keep.txt", "kept").parent_path();
  EXPECT_FALSE(Files::WriteAtomic(folderAtTarget, "new"));
  EXPECT_EQ(ReadFile(folderAtTarget / "keep.txt"), "kept");
  // The last argument set to false lists folders along with files, so any leftover would show.
  EXPECT_EQ(Files::Enumerate(dir.Path(), true, false),
            (std::vector<fs::path>{folderAtTarget, folderAtTarget / "keep.txt"}))
      << "the temporary file is removed";

  const auto fileAsFolder = dir.Write("plain.txt", "plain");
  // A plain file stands where a parent folder is needed, so the folders cannot be created.
  EXPECT_FALSE(Files::WriteAtomic(fileAsFolder / "child.json", "x"));
  EXPECT_EQ(ReadFile(fileAsFolder), "plain");

  EXPECT_FALSE(Files::WriteAtomic(dir.Path() / "", "x")) << "no file name";
}

TEST(FilesTest, ReadAllAnswersOnlyForReadableFiles) {
  TempDir dir;
  EXPECT_EQ(Files::ReadAll(dir / "missing"), std::nullopt);
  EXPECT_EQ(Files::ReadAll(dir.Path()), std::nullopt) << "a folder is not a file";
  dir.Write("empty", "");
  // An empty file gives an empty string, which callers can tell from nullopt for a missing one.
  EXPECT_EQ(Files::ReadAll(dir / "empty"), std::string());
}

TEST(FilesTest, EnumerateIsSortedAndHonoursItsFlags) {
  TempDir dir;
  dir.Write("b.txt", "");
  dir.Write("a/z.txt", "");
  dir.Write("a/c/y.txt", "");
  const auto root = dir.Path();
  EXPECT_EQ(Files::Enumerate(root, false), std::vector<fs::path>{root / "b.txt"});
  EXPECT_EQ(Files::Enumerate(root, false, false), (std::vector<fs::path>{root / "a", root / "b.txt"}));
  EXPECT_EQ(Files::Enumerate(root, true),
            (std::vector<fs::path>{root / "a/c/y.txt", root / "a/z.txt", root / "b.txt"}));
  EXPECT_TRUE(Files::Enumerate(root / "missing", true).empty());
}

TEST(FilesTest, DeleteRecursiveAndCreateDirectories) {
  TempDir dir;
  ASSERT_TRUE(Files::CreateDirectories(dir / "x/y/z"));
  dir.Write("x/y/z/file", "1");
  EXPECT_TRUE(Files::DeleteRecursive(dir / "x"));
  EXPECT_FALSE(Files::Exists(dir / "x"));
  // Nothing to delete counts as success, so callers need not look first.
  EXPECT_TRUE(Files::DeleteRecursive(dir / "never-there"));
  const auto file = dir.Write("file", "1");
  EXPECT_FALSE(Files::CreateDirectories(file / "sub"));
}

TEST(FilesTest, SafeNamesAndJoins) {
  const std::string longest(64, 'a');
  // 64 characters is the longest name accepted, and one more is refused. Two dots in a row are
  // refused even inside a name such as "a..b", and so are spaces and letters beyond ASCII.
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {
      {"a.png", true}, {"ok-name_1.json", true}, {longest, true}, {"ArtPackage_10001_garden", true},
      {"../x", false}, {"a/b", false},           {"", false},     {".", false},
      {"..", false},   {longest + "a", false},   {"a\\b", false}, {"a..b", false},
      {"a b", false},  {"é.png", false},         {"/etc", false}, {std::string("a\0b", 3), false},
  };
  const fs::path root = "/data/cache";
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    EXPECT_EQ(Files::IsSafeName(c.name), c.safe);
    auto joined = Files::SafeJoin(root, c.name);
    // SafeJoin must agree with IsSafeName on every name, so a caller may rely on the join alone.
    EXPECT_EQ(joined.has_value(), c.safe);
    if (joined) {
      EXPECT_EQ(*joined, root / c.name);
    }
  }
}

TEST(FilesTest, SafeJoinRelativeChecksEverySegment) {
  struct Case {
    const char* relative;
    bool safe;
  } cases[] = {
      {"a/b/c.json", true}, {"c.json", true},  {"a//b", false}, {"/etc/passwd", false}, {"a/../b", false},
      {"a/./b", false},     {"a\\b/c", false}, {"", false},     {"a/", false},          {"..", false},
  };
  const fs::path root = "/data";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    // An absolute text must be refused before joining, because fs::path lets an absolute right
    // side replace the root: "/data" / "/etc/passwd" is "/etc/passwd". Empty segments, as in
    // "a//b" or "a/", are refused as well.
    auto joined = Files::SafeJoinRelative(root, c.relative);
    EXPECT_EQ(joined.has_value(), c.safe);
    if (joined) {
      EXPECT_EQ(*joined, root / c.relative);
    }
  }
  EXPECT_EQ(Files::SafeJoinRelative("/data/", "a/b"), fs::path("/data/a/b"));
}

TEST(PathsTest, PersistentDataPathDefaultsUnderTheDataHome) {
  TempDir dataHome;
  ScopedEnv env("XDG_DATA_HOME", dataHome.Path().c_str());
  // Comes after the variable is set, so that the default is worked out from the test's own folder.
  Paths::SetPersistentDataPath({});
  EXPECT_EQ(Paths::PersistentDataPath(), dataHome / "marigold");
  EXPECT_TRUE(fs::is_directory(dataHome / "marigold"));
  // The mask leaves the nine permission bits, which must allow the owner everything and everyone
  // else nothing.
  EXPECT_EQ(fs::status(dataHome / "marigold").permissions() & fs::perms::all, fs::perms::owner_all);

  TempDir custom;
  Paths::SetPersistentDataPath(custom / "data");
  EXPECT_EQ(Paths::PersistentDataPath(), custom / "data");
  EXPECT_TRUE(fs::is_directory(custom / "data"));
}

TEST(PathsTest, TemporaryPathIsPrivateAndPerDataFolder) {
  TempDir first, second;
  Paths::SetPersistentDataPath(first.Path());
  const auto firstTemp = Paths::TemporaryPath();
  Paths::SetPersistentDataPath(second.Path());
  const auto secondTemp = Paths::TemporaryPath();

  EXPECT_NE(firstTemp, secondTemp);
  EXPECT_EQ(firstTemp.parent_path(), fs::temp_directory_path());
  EXPECT_TRUE(fs::is_directory(secondTemp));
  EXPECT_EQ(fs::status(secondTemp).permissions() & fs::perms::all, fs::perms::owner_all);
  Paths::SetPersistentDataPath(first.Path());
  // Going back to the first data folder gives the same temporary path again, so it depends on the
  // folder and not on the moment or the number of calls.
  EXPECT_EQ(Paths::TemporaryPath(), firstTemp);
  // These lie in the system's temporary folder, outside both TempDirs, and have to be removed by
  // hand.
  fs::remove_all(firstTemp);
  fs::remove_all(secondTemp);
}

TEST(PathsTest, BuiltinPathComesFromTheEnvironmentOrSitsBesideTheProgram) {
  {
    ScopedEnv env("MARIGOLD_BUILTIN_DIR", "/opt/marigold/builtin");
    Paths::SetBuiltinPath({});
    EXPECT_EQ(Paths::BuiltinPath(), fs::path("/opt/marigold/builtin"));
  }
  ScopedEnv env("MARIGOLD_BUILTIN_DIR", nullptr);
  Paths::SetBuiltinPath({});
  // On Linux this link leads to the running program, here the test binary itself.
  EXPECT_EQ(Paths::BuiltinPath(), fs::read_symlink("/proc/self/exe").parent_path() / "builtin");
}

TEST(PathsTest, LoadBuiltinResourceReadsOnlySafeNamesInsideResources) {
  TempDir builtin;
  Paths::SetBuiltinPath(builtin.Path());
  builtin.Write("Resources/GameSetting.json", "{\"hostUrl\":\"x\"}");
  // The file really exists one level above Resources, so the nullopt for "../Secret" comes from
  // the refused name and not from a missing file.
  builtin.Write("Secret.json", "outside");

  // The name is given without its extension, and the loader adds ".json".
  EXPECT_EQ(Paths::LoadBuiltinResource("GameSetting"), "{\"hostUrl\":\"x\"}");
  EXPECT_EQ(Paths::LoadBuiltinResource("BuildinFileManifest"), std::nullopt);
  EXPECT_EQ(Paths::LoadBuiltinResource("../Secret"), std::nullopt);
  EXPECT_EQ(Paths::LoadBuiltinResource(""), std::nullopt);
  // The setting outlives the test but its folder does not, so the default is put back.
  Paths::SetBuiltinPath({});
}

}  // namespace
