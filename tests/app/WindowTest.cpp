// The game in a real window: an X server of its own (Xvfb), taps sent through it with xdotool, and
// the frames read back from the window with ImageMagick's import.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/BuildDir.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Process;
using TestSupport::RunProcess;

constexpr int kWidth = 540, kHeight = 960;

// Xvfb on a display it picks itself among the free ones (-displayfd).
class XServer {
 public:
  explicit XServer(const std::string& xvfb) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    ::fcntl(fds[1], F_SETFD, 0);  // the server writes its display number here
    _server = std::make_unique<Process>(std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen",
                                                                 "0", "1280x1024x24", "-nolisten", "tcp"},
                                        std::vector<std::string>{}, (_dir / "xvfb.log").string());
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) _display = ":" + number;
  }
  // A clean stop removes the display's lock file and socket.
  ~XServer() {
    if (!_server) return;
    _server->Signal(SIGTERM);
    _server->Wait(10);
  }

  // ":N", empty when the server did not start.
  const std::string& Display() const { return _display; }
  std::string Log() const { return TestSupport::ReadFile(_dir / "xvfb.log"); }

 private:
  TestSupport::TempDir _dir;
  std::unique_ptr<Process> _server;
  std::string _display;
};

// A port on 127.0.0.1 that nothing listens on right now (0 when none could be had).
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

// The content host as scripts/play serves it: webfsd over the build's content-host folder.
class StaticServer {
 public:
  StaticServer(const std::string& webfsd, const fs::path& folder) {
    for (int attempt = 0; attempt < 5 && _url.empty(); ++attempt) {
      const int port = FreePort();
      if (port == 0) continue;
      _server = std::make_unique<Process>(std::vector<std::string>{webfsd, "-F", "-4", "-j", "-p", std::to_string(port),
                                                                   "-i", "127.0.0.1", "-r", folder.string()},
                                          std::vector<std::string>{}, (_dir / "webfsd.log").string());
      if (TestSupport::WaitFor([&] { return Accepts(port) || !_server->Running(); }, 10) && _server->Running())
        _url = "http://127.0.0.1:" + std::to_string(port);
    }
  }
  ~StaticServer() {
    if (!_server) return;
    _server->Signal(SIGTERM);
    _server->Wait(10);
  }
  // Empty when the server did not start.
  const std::string& Url() const { return _url; }

 private:
  TestSupport::TempDir _dir;
  std::unique_ptr<Process> _server;
  std::string _url;
};

struct Frame {
  int width = 0, height = 0, colours = 0;
};

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto xvfb = TestSupport::FindProgram("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    server = std::make_unique<XServer>(*xvfb);
    ASSERT_FALSE(server->Display().empty()) << server->Log();
    // The game picks its video driver as on a desktop; no sound device.
    env = {"DISPLAY=" + server->Display(), "-SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"};
  }

  // Runs an X client to its end; its output.
  std::string X(const std::vector<std::string>& argv) {
    auto result = RunProcess(argv, env);
    EXPECT_EQ(result.exitCode, 0) << argv[0] << ": " << result.output;
    return result.output;
  }

  // Reads the window's pixels back from the X server into a PNG.
  Frame Grab(const std::string& name) {
    const std::string file = (dir / name).string();
    X({"import", "-window", window, file});
    std::istringstream info(X({"identify", "-format", "%w %h %k", file}));
    Frame frame;
    info >> frame.width >> frame.height >> frame.colours;
    return frame;
  }

  // Pixels that differ between two grabbed frames.
  long DifferingPixels(const std::string& a, const std::string& b) {
    // compare prints the count on standard error and exits 1 when the images differ.
    auto result = RunProcess({"compare", "-metric", "AE", (dir / a).string(), (dir / b).string(), "null:"}, env);
    return std::stol(result.output.empty() ? "-1" : result.output);
  }

  // Patches that the saved level progress lists as found.
  std::size_t FoundPatches() const {
    std::size_t found = 0;
    const fs::path history = dir / "data" / "history";
    if (!fs::is_directory(history)) return 0;
    for (const auto& file : fs::directory_iterator(history)) {
      auto json = nlohmann::json::parse(TestSupport::ReadFile(file.path()), nullptr, false);
      if (json.is_object() && json["removedPatchList"].is_array()) found += json["removedPatchList"].size();
    }
    return found;
  }

  // A press and release at a point of the window, through the X server.
  void Tap(int x, int y) {
    X({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "mousedown", "1", "sleep",
       "0.05", "mouseup", "1", "sleep", "0.05"});
  }

  std::unique_ptr<XServer> server;
  std::vector<std::string> env;
  TestSupport::TempDir dir;
  std::string window;
};

TEST_F(GameWindowTest, ATapThroughTheXServerCollectsAnObjectOnTheBoard) {
  const std::string log = (dir / "game.log").string();
  Process game({MARIGOLD_EXE, "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--log", "--data-dir",
                (dir / "data").string()},
               env, log);
  ASSERT_TRUE(game.Started());
  auto search = RunProcess({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Marigold$"}, env, 30);
  ASSERT_EQ(search.exitCode, 0) << "no window: " << search.output << TestSupport::ReadFile(log);
  window = search.output.substr(0, search.output.find('\n'));

  ASSERT_TRUE(
      TestSupport::WaitFor([&] { return TestSupport::ReadFile(log).find("open_GameView") != std::string::npos; }, 60))
      << TestSupport::ReadFile(log);
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the board's first frames
  const Frame before = Grab("before.png");
  EXPECT_EQ(before.width, kWidth);
  EXPECT_EQ(before.height, kHeight);
  EXPECT_GT(before.colours, 1000) << "the window shows no picture";

  // Rows of taps from the top of the board down, until one lands on an object: it flies into the
  // tray, and the level's saved progress lists it as found.
  for (int y = 100; y < kHeight - 150 && FoundPatches() == 0; y += 40) {
    for (int x = 30; x < kWidth - 30; x += 40) Tap(x, y);
    TestSupport::WaitFor([&] { return FoundPatches() > 0; }, 1.5);
  }
  ASSERT_GT(FoundPatches(), 0u) << TestSupport::ReadFile(log);

  const Frame after = Grab("after.png");
  EXPECT_EQ(after.width, kWidth);
  EXPECT_GT(DifferingPixels("before.png", "after.png"), 0) << "the frame did not change";

  game.Signal(SIGTERM);  // SDL turns it into a quit request, as closing the window does
  EXPECT_EQ(game.Wait(30), 0) << TestSupport::ReadFile(log);
}

// A data folder as a returning player leaves it: at level 5 (past the built-in levels), with coins,
// the room tutorial done and the first room decorated, so the second room is the one to play.
void WriteReturningPlayer(const fs::path& data) {
  fs::create_directories(data);
  nlohmann::json prefs = {{"_CurMainlineLevel", {{"t", "i"}, {"v", 5}}},
                          {"_CoinNum", {{"t", "i"}, {"v", 500}}},
                          {"_first_get_room_open_level", {{"t", "i"}, {"v", 1}}},
                          {"_FIRST_UNLOCK_ROOM_GUIDE_COMPLETED", {{"t", "i"}, {"v", 1}}},
                          {"_ROOM_ENTERED", {{"t", "i"}, {"v", 1}}},
                          {"_PLAYING_ROOM_LEVEL_INDEX", {{"t", "i"}, {"v", 1}}},
                          {"_ROOM_CONFIG_GENERATION", {{"t", "s"}, {"v", "1"}}}};
  std::ofstream(data / "prefs.json") << prefs.dump();
}

int StoredCoins(const fs::path& data) {
  auto prefs = nlohmann::json::parse(TestSupport::ReadFile(data / "prefs.json"), nullptr, false);
  return prefs.is_object() && prefs.contains("_CoinNum") ? prefs["_CoinNum"].value("v", -1) : -1;
}

// The game against the content host as scripts/play serves it (webfsd over the build's
// content-host folder), in a real window: home screen positions are those of a 540 x 960 window.
class ServedContentWindowTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto webfsd = TestSupport::FindProgram("webfsd");
    if (!webfsd) GTEST_SKIP() << "webfsd is not installed (scripts/setup installs it)";
    const fs::path cdn = TestSupport::BuildDir() / "cdn";
    if (!fs::exists(cdn / "Room/Bundles/Android/Room.json")) GTEST_SKIP() << "no packed content";
    host = std::make_unique<StaticServer>(*webfsd, cdn);
    ASSERT_FALSE(host->Url().empty()) << "webfsd did not start";
    WriteReturningPlayer(dir / "data");
    log = (dir / "game.log").string();
    game = std::make_unique<Process>(
        std::vector<std::string>{MARIGOLD_EXE, "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                 "--log", "--data-dir", (dir / "data").string(), "--content-host", host->Url()},
        env, log);
    ASSERT_TRUE(game->Started());
    auto search = RunProcess({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Marigold$"}, env, 30);
    ASSERT_EQ(search.exitCode, 0) << "no window: " << search.output << TestSupport::ReadFile(log);
    window = search.output.substr(0, search.output.find('\n'));
    ASSERT_TRUE(Logged("open_MainView", 60)) << TestSupport::ReadFile(log);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  void TearDown() override {
    if (game) {
      game->Signal(SIGTERM);
      EXPECT_EQ(game->Wait(30), 0) << TestSupport::ReadFile(log);
    }
    game.reset();
    host.reset();
  }
  bool Logged(const std::string& text, double seconds) {
    return TestSupport::WaitFor([&] { return TestSupport::ReadFile(log).find(text) != std::string::npos; }, seconds);
  }
  // The centre of what changed between two frames inside a band of rows; nothing when nothing did.
  std::optional<std::pair<int, int>> ChangeCentre(const std::string& a, const std::string& b, int top, int bottom) {
    const std::string diff = (dir / "diff.png").string();
    RunProcess({"compare", "-fuzz", "10%", (dir / a).string(), (dir / b).string(), "-compose", "src",
                "-highlight-color", "white", "-lowlight-color", "black", diff},
               env);
    auto box = RunProcess({"convert", diff, "-crop",
                           std::to_string(kWidth) + "x" + std::to_string(bottom - top) + "+0+" + std::to_string(top),
                           "+repage", "-trim", "-format", "%w %h %X %Y", "info:"},
                          env);
    std::istringstream in(box.output);
    int w = 0, h = 0, x = 0, y = 0;
    if (!(in >> w >> h >> x >> y) || w <= 1 || h <= 1) return std::nullopt;
    return std::make_pair(x + w / 2, top + y + h / 2);
  }

  std::unique_ptr<StaticServer> host;
  std::unique_ptr<Process> game;
  std::string log;
};

TEST_F(ServedContentWindowTest, ALevelThatIsNotBuiltInDownloadsAndOpens) {
  Tap(293, 693);  // the home screen's "Level 5"
  ASSERT_TRUE(Logged("package_name:ArtPackage_10005_nightsky,result:success", 60)) << TestSupport::ReadFile(log);
  ASSERT_TRUE(Logged("open_GameView", 30)) << TestSupport::ReadFile(log);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_GT(Grab("level5.png").colours, 1000) << "the window shows no picture";
  EXPECT_EQ(TestSupport::ReadFile(log).find("check_net"), std::string::npos);
}

TEST_F(ServedContentWindowTest, TheSecondRoomDownloadsAndAPieceIsBoughtAndPlaced) {
  ASSERT_TRUE(Logged("[Room] 初始化成功", 60)) << TestSupport::ReadFile(log);
  Tap(92, 693);  // the home screen's room button
  ASSERT_TRUE(Logged("open_RoomView", 60)) << TestSupport::ReadFile(log);
  EXPECT_NE(TestSupport::ReadFile(log).find("RoomPackage_20002_pantry - 下载成功"), std::string::npos);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Grab("room.png");

  Tap(270, 785);  // the piece box
  ASSERT_TRUE(TestSupport::WaitFor([&] { return StoredCoins(dir / "data") == 500 - 75; }, 10))
      << "the piece was not bought";
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // its flight out of the box
  Grab("bought.png");
  auto piece = ChangeCentre("room.png", "bought.png", 145, 700);
  ASSERT_TRUE(piece) << "the bought piece is not on the board";

  // Hold the piece and sweep it over the board: it snaps into place as it passes its spot.
  std::vector<std::string> sweep = {"xdotool",
                                    "mousemove",
                                    "--window",
                                    window,
                                    std::to_string(piece->first),
                                    std::to_string(piece->second),
                                    "mousedown",
                                    "1",
                                    "sleep",
                                    "0.1",
                                    "mousemove",
                                    "--window",
                                    window,
                                    std::to_string(piece->first + 12),
                                    std::to_string(piece->second),
                                    "sleep",
                                    "0.05"};
  bool right = true;
  for (int y = 150; y <= 780; y += 24, right = !right)
    for (int i = 0; i <= 25; ++i) {
      const int x = right ? 20 + 20 * i : 520 - 20 * i;
      for (const std::string& word : {std::string("mousemove"), std::string("--window"), window, std::to_string(x),
                                      std::to_string(y), std::string("sleep"), std::string("0.017")})
        sweep.push_back(word);
    }
  sweep.insert(sweep.end(), {"mouseup", "1"});
  ASSERT_EQ(RunProcess(sweep, env, 120).exitCode, 0);
  const fs::path history = dir / "data" / "room_history" / "20002_pantry_1.json";
  ASSERT_TRUE(TestSupport::WaitFor(
      [&] {
        auto json = nlohmann::json::parse(TestSupport::ReadFile(history), nullptr, false);
        return json.is_object() && json["completed"].is_array() && json["completed"].size() == 1;
      },
      10))
      << TestSupport::ReadFile(history);
  Grab("placed.png");
}

}  // namespace

namespace {

TEST_F(GameWindowTest, AnUnusableDataFolderIsToldInAWindowBeforeTheGameEnds) {
  TestSupport::TempDir data;
  data.Write("file", "a file where the data folder would go");
  const std::string log = (dir / "game.log").string();
  Process game({MARIGOLD_EXE, "--data-dir", (data / "file" / "data").string()}, env, log);
  ASSERT_TRUE(game.Started());
  // The box names itself in UTF-8 only, which xwininfo reads: `0x200002 "Marigold": ...`.
  std::string box;
  ASSERT_TRUE(TestSupport::WaitFor(
      [&] {
        const std::string windows = RunProcess({"xwininfo", "-root", "-children"}, env).output;
        const auto at = windows.find(" \"Marigold\"");
        if (at == std::string::npos) return false;
        box = windows.substr(windows.rfind(' ', at - 1) + 1, at - windows.rfind(' ', at - 1) - 1);
        return true;
      },
      30))
      << "no message box: " << TestSupport::ReadFile(log);
  EXPECT_TRUE(game.Running()) << "the game waits until the player has read it";
  // The player closes the box with its button; the game ends then, having started nothing.
  X({"xdotool", "key", "--window", box, "Return"});
  EXPECT_EQ(game.Wait(30), 1);
  EXPECT_NE(TestSupport::ReadFile(log).find("cannot use the data folder"), std::string::npos)
      << TestSupport::ReadFile(log);
}

}  // namespace
