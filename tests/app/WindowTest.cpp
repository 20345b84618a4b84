// The game in a real window: an X server of its own (Xvfb), taps sent through it with xdotool, and
// the frames read back from the window with ImageMagick's import.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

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

  ASSERT_TRUE(TestSupport::WaitFor([&] { return TestSupport::ReadFile(log).find("open_GameView") != std::string::npos; }, 60))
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
  EXPECT_NE(TestSupport::ReadFile(log).find("cannot use the data folder"), std::string::npos) << TestSupport::ReadFile(log);
}

}  // namespace
