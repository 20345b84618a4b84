/*
 * Runs the built game as a child process and judges it from outside, by its exit code, console
 * output, screenshot and the files in its data folder. Runs meant to get past the flags receive a
 * temporary --data-dir, so they share no stored state with other tests. RunGame serves runs that
 * end by themselves; a test that must act while the game is up holds a Process, polls the log or
 * the server's requests, and stops it with a signal. The tests expect 0 for a normal end, 1 for a
 * refused start and 2 for bad flags.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/flow/Root.h"
#include "tests/support/BuildDir.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the game to its end; its console output goes to `logFile` when one is given.
int RunGame(const std::vector<std::string>& args, const std::string& logFile = "") {
  std::vector<std::string> all = {MARIGOLD_EXE};
  all.insert(all.end(), args.begin(), args.end());
  TestSupport::Process game(all, {}, logFile);
  return game.Wait(120);
}

// Width and height from a PNG's header chunk.
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
  // Big-endian, as PNG stores its numbers: 00 00 04 38 gives 4 * 256 + 56 = 1080. The casts to
  // unsigned char keep a byte of 0x80 or more from being sign-extended where char is signed.
  auto be32 = [&](std::size_t at) {
    return (unsigned(static_cast<unsigned char>(bytes[at])) << 24) |
           (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           unsigned(static_cast<unsigned char>(bytes[at + 3]));
  };
  // The size test comes first because it keeps every read below in bounds: width fills bytes 16 to
  // 19 and height 20 to 23. A missing or cut-off screenshot gives 0 x 0, which fails the caller's
  // comparison.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  return {be32(16), be32(20)};
}

TEST(ExecutableTest, OffscreenRunWritesAFullSizeScreenshot) {
  TestSupport::TempDir dir;
  auto shot = (dir / "out.png").string();
  EXPECT_EQ(RunGame({"--offscreen", "--frames", "10", "--screenshot", shot, "--data-dir", (dir / "data").string()}), 0);
  // No --size was passed, so this is the size the game takes by default.
  EXPECT_EQ(PngSize(TestSupport::ReadFile(shot)), (std::pair<unsigned, unsigned>{1080, 1920}));
}

TEST(ExecutableTest, StartUpReachesTheRootTemplateFromTheBuiltInPackages) {
  TestSupport::TempDir dir;
  auto log = (dir / "log.txt").string();
  // The frame count is the budget: start-up, the package load and the opening of the game view
  // must all be logged within 240 frames.
  EXPECT_EQ(RunGame({"--offscreen", "--frames", "240", "--log", "--data-dir", (dir / "data").string()}, log), 0);
  std::string output = TestSupport::ReadFile(log);
  EXPECT_NE(output.find("初始化完成"), std::string::npos) << output;
  EXPECT_NE(output.find(Marigold::Root::kEnterLog), std::string::npos) << output;
  // A first start plays level 1 from its built-in package, with no content host configured.
  EXPECT_NE(output.find("package_name:ArtPackage_10001_garden,result:success"), std::string::npos) << output;
  EXPECT_NE(output.find("open_GameView"), std::string::npos) << output;
}

TEST(ExecutableTest, TheSceneSampleFollowsTheLauncherInPlaceOfTheGame) {
  TestSupport::TempDir dir;
  auto log = (dir / "log.txt").string();
  EXPECT_EQ(
      RunGame({"--offscreen", "--frames", "120", "--log", "--sample", "scene", "--data-dir", (dir / "data").string()},
              log),
      0);
  std::string output = TestSupport::ReadFile(log);
  EXPECT_NE(output.find("Enter SceneTest..."), std::string::npos) << output;
  EXPECT_NE(output.find("场景加载完毕"), std::string::npos) << output;
  EXPECT_EQ(output.find("cannot load"), std::string::npos) << output;
  // The root's own line must be missing, which shows that the sample replaced the game and did not
  // merely run before it.
  EXPECT_EQ(output.find(Marigold::Root::kEnterLog), std::string::npos) << output;
}

TEST(ExecutableTest, BadFlagsExitWithUsage) {
  EXPECT_EQ(RunGame({"--frames", "many"}), 2);
  EXPECT_EQ(RunGame({"--sample", "no-such-sample"}), 2);
  TestSupport::TempDir dir;
  auto log = (dir / "log.txt").string();
  // The host and port alone are refused because the scheme is missing.
  EXPECT_EQ(RunGame({"--content-host", "127.0.0.1:8000"}, log), 2);
  EXPECT_NE(TestSupport::ReadFile(log).find("--content-host takes an absolute http or https address"),
            std::string::npos);
}

// The build's content-host folder served on 127.0.0.1: the room catalogue and the packages of the
// levels after the built-in ones come from the host named on the command line, which is not kept.
TEST(ExecutableTest, TheContentHostOfTheCommandLineServesLevelsAndRoomsForThatRunOnly) {
  const auto cdn = TestSupport::BuildDir() / "cdn";
  // The packed content is optional in a build; without it there is nothing to serve and the test
  // is skipped.
  if (!std::filesystem::exists(cdn / "Room/Bundles/Android/Room.json")) GTEST_SKIP() << "no packed content";
  TestSupport::LoopbackServer host;
  ASSERT_TRUE(host.ServeFolder("/Bundles", cdn / "Bundles"));
  ASSERT_TRUE(host.ServeFolder("/Room", cdn / "Room"));
  TestSupport::TempDir dir;
  auto log = (dir / "log.txt").string();
  // The address is passed with a trailing slash, which ParseOptions removes, so the paths
  // requested below start with a single one. There is no --frames: the SIGTERM further down ends
  // this run.
  TestSupport::Process game({MARIGOLD_EXE, "--offscreen", "--log", "--content-host", host.BaseUrl() + "/", "--data-dir",
                             (dir / "data").string()},
                            {}, log);
  ASSERT_TRUE(game.Started());
  // Searching backwards from position 0 can match only at the start of the path. The request list
  // is read again on each poll.
  auto requested = [&](const std::string& prefix) {
    for (const auto& request : host.Requests())
      if (request.path.rfind(prefix, 0) == 0) return true;
    return false;
  };
  // Level 1 queues the next five levels; the fifth and sixth are not built in.
  EXPECT_TRUE(TestSupport::WaitFor([&] { return requested("/Bundles/Android/ArtPackage_10005_"); }, 90))
      << TestSupport::ReadFile(log);
  EXPECT_TRUE(TestSupport::WaitFor([&] { return requested("/Room/Bundles/Android/Room.json"); }, 30))
      << TestSupport::ReadFile(log);
  // A request shows only that a download began. Both log lines must appear before the game is
  // stopped, so that the room configuration has been loaded by then.
  EXPECT_TRUE(TestSupport::WaitFor(
      [&] {
        return TestSupport::ReadFile(log).find("[Room Config] 加载配置表成功") != std::string::npos &&
               TestSupport::ReadFile(log).find("RoomGateway FetchSuccess") != std::string::npos;
      },
      30));
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(30), 0);
  const std::string output = TestSupport::ReadFile(log);
  // Neither the request to set the room's CDN first nor the room's failed initialisation may be in
  // the log.
  EXPECT_EQ(output.find("请务必先设置Room的CDN"), std::string::npos) << output;
  EXPECT_EQ(output.find("[Room] 初始化失败"), std::string::npos) << output;
  // The run's host is not stored as the content host: the next run starts without it.
  const std::string prefs = TestSupport::ReadFile(dir / "data" / "prefs.json");
  // Checked first to prove that the file has content; the two absence checks below would also pass
  // on a missing or empty one.
  EXPECT_NE(prefs.find("STORAGE_ALL_KEYS_KEY"), std::string::npos) << "the storage was saved";
  // The closing quote is part of the search, so that _StorageCDN does not match _StorageCDNSpare.
  EXPECT_EQ(prefs.find("\"_StorageCDN\""), std::string::npos) << prefs;
  EXPECT_EQ(prefs.find("\"_StorageCDNSpare\""), std::string::npos) << prefs;
}

// The pid of a process that has ended.
pid_t EndedProcess() {
  // The child leaves through _exit, which skips the exit handlers and stream flushes inherited
  // from the test. waitpid reaps it; until then the pid would still exist as a zombie.
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(ExecutableTest, ASecondInstanceOnALockedDataFolderRefusesToStartAndChangesNothing) {
  TestSupport::TempDir dir;
  const auto data = (dir / "data").string();
  const auto firstLog = (dir / "first.txt").string();
  // The huge frame count keeps this instance alive, and holding the folder, until it is killed
  // below.
  TestSupport::Process first({MARIGOLD_EXE, "--offscreen", "--frames", "100000000", "--log", "--data-dir", data}, {},
                             firstLog);
  ASSERT_TRUE(first.Started());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The first instance has to be through its start-up before the leftover file is written, or it
  // could clear the file itself and spoil the check on the second one.
  while (TestSupport::ReadFile(firstLog).find("初始化完成") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  // Left by a writer that was killed: only an instance that holds the folder may clear it.
  const auto stale = dir.Write("data/prefs.json.tmp-" + std::to_string(EndedProcess()) + "-0", "half a store");
  const auto secondLog = (dir / "second.txt").string();
  EXPECT_EQ(RunGame({"--offscreen", "--frames", "10", "--data-dir", data}, secondLog), 1);
  EXPECT_NE(TestSupport::ReadFile(secondLog).find("is in use by another instance of the game"), std::string::npos)
      << TestSupport::ReadFile(secondLog);
  EXPECT_TRUE(std::filesystem::exists(stale));

  // SIGKILL leaves the process no chance to release anything, so the next run succeeds only if the
  // lock does not outlive its holder. Waiting first makes sure that the process has gone.
  first.Signal(SIGKILL);
  first.Wait(30);
  EXPECT_EQ(RunGame({"--offscreen", "--frames", "10", "--data-dir", data}), 0) << "the lock ends with its process";
  // This last run held the folder, so it was allowed to clear the leftover.
  EXPECT_FALSE(std::filesystem::exists(stale));
}

// Every file and folder under a folder, with the contents of the files.
std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  // The error_code forms end the walk on a missing or unreadable folder where the others would
  // throw. Links are tested first because is_regular_file follows them; a link is recorded by its
  // target, so replacing it by a file shows up as a difference.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != decltype(it)(); it.increment(ec))
    tree[it->path().lexically_relative(root).string()] =
        it->is_symlink()        ? "-> " + std::filesystem::read_symlink(it->path()).string()
        : it->is_regular_file() ? TestSupport::ReadFile(it->path())
                                : "<folder>";
  return tree;
}

TEST(ExecutableTest, AnUnusableDataFolderStopsTheGameWithItsReasonAndWritesNothing) {
  // prepare builds its situation in a new folder for each run and returns the path for --data-dir;
  // reason must occur in the output.
  struct Case {
    const char* name;
    std::function<std::string(const TestSupport::TempDir&)> prepare;  // the data folder to use
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"not creatable",
       [](const TestSupport::TempDir& dir) {
         // A path below a regular file cannot be created by any user, root included.
         dir.Write("file", "a file where a folder would go");
         return (dir / "file" / "data").string();
       },
       "cannot use the data folder"},
      {"lock file a link",
       [](const TestSupport::TempDir& dir) {
         // The link's target lies inside the compared tree, so a write through the link would be
         // noticed.
         dir.Write("elsewhere", "not the game's");
         std::filesystem::create_directories(dir / "data");
         std::filesystem::create_symlink(dir / "elsewhere", dir / "data" / ".lock");
         return (dir / "data").string();
       },
       "cannot open the lock file"},
      {"lock file a folder",
       [](const TestSupport::TempDir& dir) {
         std::filesystem::create_directories(dir / "data" / ".lock");
         return (dir / "data").string();
       },
       "cannot open the lock file"},
      {"read-only",
       [](const TestSupport::TempDir& dir) {
         std::filesystem::create_directories(dir / "data");
         // Read and execute let the folder be listed and entered, but no entry can be created in
         // it.
         std::filesystem::permissions(dir / "data",
                                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         return (dir / "data").string();
       },
       "cannot use the data folder"},
  };
  for (const auto& c : cases) {
    // Without a screen the message box cannot be shown: the game still ends at once.
    for (bool offscreen : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (offscreen ? ", offscreen" : ", no display"));
      if (std::string(c.name) == "read-only" && ::geteuid() == 0) continue;  // root writes anyway
      TestSupport::TempDir dir;
      const std::string data = c.prepare(dir);
      // Taken after prepare and before the game starts, so any difference comes from the game.
      const auto before = Tree(dir.Path());
      std::vector<std::string> args = {MARIGOLD_EXE, "--frames", "10", "--data-dir", data};
      if (offscreen) args.push_back("--offscreen");
      // The log has a folder of its own, since writing it under dir would change the tree being
      // compared.
      TestSupport::TempDir logDir;
      const auto log = (logDir / "log.txt").string();
      TestSupport::Process game(args, {"-DISPLAY", "-WAYLAND_DISPLAY"}, log);
      EXPECT_EQ(game.Wait(60), 1);
      const std::string output = TestSupport::ReadFile(log);
      EXPECT_NE(output.find(c.reason), std::string::npos) << output;
      EXPECT_EQ(Tree(dir.Path()), before) << "nothing written";
      // Without write permission on a folder its entries cannot be deleted, so the owner's rights
      // are given back once the comparison is done.
      std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
      // In the "not creatable" case this path never comes to exist.
      if (std::filesystem::exists(data))
        std::filesystem::permissions(data, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    }
  }
}

}  // namespace
