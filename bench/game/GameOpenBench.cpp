// The installed game, offscreen at 1080 x 1920 on the build's built-in packages, timed as a player
// meets it: a first start (engine boot to the first frame of level 1's board), a level open (the
// tap on the home screen's play button to the first frame of level 2's board) and an exit (the
// window closing over level 1's board to the process having saved and ended, as the executable
// ends). Each run is a new process on a new data folder, so nothing stays warm from an earlier
// run; frames follow the wall clock unpaced, so the game's own delays last as long as they would
// for a player.
// References: decoding the level picture with SDL_image on one thread, as the board used to wait
// for before it could open; for the exit, a process that only opens the display and the sound
// device and then ends the same way.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "bench/support/BootedGame.h"
#include "bench/support/RatioMain.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/data/Define.h"
#include "game/flow/InstallGame.h"
#include "game/home/MainView.h"
#include "game/play/GameView.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSpace.h"
#include "platform/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Loom::App;

const fs::path kBuild = MARIGOLD_BINARY_DIR;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game as the executable boots it, on a data folder of its own.
class Game {
 public:
  explicit Game(const fs::path& data) : _game(kBuild / "bin" / "builtin", data, /*virtualClock=*/false) {}

  // One frame, its time step the wall time since the last one.
  void Frame() {
    const auto now = Clock::now();
    _game.runtime.Step(1, std::chrono::duration<float>(now - _last).count());
    _last = now;
  }
  // Runs frames until `done` (false after 20 seconds).
  template <class Done>
  bool FramesUntil(Done done) {
    for (const auto start = Clock::now(); !done(); Frame())
      if (MsSince(start) > 20000) return false;
    return true;
  }
  static bool BoardShown() { return App::UI() && App::UI()->GetUI<Marigold::GameView>(); }
  // The play button of whichever home layout shows.
  static Engine::Node* PlayButton() {
    auto* home = App::UI() ? App::UI()->GetUI<Marigold::MainView>() : nullptr;
    for (const char* path :
         {"root/obj_play_page/obj_btn_group/btn_play", "root/obj_simple_A_play_page/obj_btn_group_a/btn_play_a"})
      if (Engine::Node* button = home ? home->FindChild(path) : nullptr; button && button->ActiveInHierarchy())
        return button;
    return nullptr;
  }
  void Tap(Engine::Node* node) {
    const Engine::Vec2 at =
        Engine::UiSpace::WorldToScreenPoint(nullptr, node->Rect().TransformPoint({node->Rect().GetRect().Center(), 0}));
    Engine::Input::InjectPointerDown(0, at);
    Frame();
    Engine::Input::InjectPointerUp(0, at);
  }

 private:
  BenchSupport::BootedGame _game;
  Clock::time_point _last = Clock::now();
};

// How a child process ends: at once (its end is not measured), or as the executable ends, with
// the time from the moment `run` returned to the process having ended measured.
enum class Ending { Quick, AsTheGame };

double SteadyMs() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

// Runs `run` in a child process and returns the milliseconds it measured (negative: it failed).
// Ending AsTheGame: `run` returns the steady clock's milliseconds when the exit began.
double InNewProcess(const std::function<double(const fs::path& data)>& run, Ending ending = Ending::Quick) {
  char folder[] = "/tmp/marigold-bench-XXXXXX";
  if (!mkdtemp(folder)) return -1;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const double ms = run(fs::path(folder) / "data");
    (void)!write(pipeEnds[1], &ms, sizeof ms);
    if (ending == Ending::AsTheGame) std::exit(ms < 0 ? 1 : 0);
    _exit(0);
  }
  close(pipeEnds[1]);
  double ms = -1;
  if (read(pipeEnds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (ending == Ending::AsTheGame && ms >= 0) ms = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? SteadyMs() - ms : -1;
  fs::remove_all(folder);
  return ms;
}

double FirstStart(const fs::path& data) {
  const auto start = Clock::now();
  Game game(data);
  return game.FramesUntil(Game::BoardShown) ? MsSince(start) : -1;
}

double LevelOpen(const fs::path& data) {
  Game game(data);
  App::LocalStorage()->SetData(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 2);
  if (!game.FramesUntil([] { return Game::PlayButton() != nullptr; })) return -1;
  for (int i = 0; i < 30; ++i) game.Frame();  // the home screen settles
  Engine::Node* button = Game::PlayButton();
  if (!button) return -1;
  game.Tap(button);
  const auto start = Clock::now();
  return game.FramesUntil(Game::BoardShown) ? MsSince(start) : -1;
}

// The window closes over level 1's board: the frame loop ends, the player's progress is saved,
// the sound device closes and the game, the display and the engine go, as in the executable.
double Exit(const fs::path& data) {
  auto game = std::make_unique<Game>(data);
  if (!game->FramesUntil(Game::BoardShown)) return -1;
  for (int i = 0; i < 30; ++i) game->Frame();  // the board settles
  const double start = SteadyMs();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  if (!game->FramesUntil([] { return Engine::Runtime::Current()->QuitRequested(); })) return -1;
  Engine::Prefs::FlushIfDirty();
  Engine::AudioSystem::Close();
  game.reset();
  return start;
}

// The reference: the engine with its display and sound device and nothing on them, ended the
// same way.
double BareExit(const fs::path& data) {
  auto engine = std::make_unique<BenchSupport::BootedEngine>(kBuild / "bin" / "builtin", data, false);
  engine->runtime.Step(1, 1.0f / 60);
  const double start = SteadyMs();
  engine->runtime.Quit();
  Engine::AudioSystem::Close();
  engine.reset();
  return start;
}

void Measure(benchmark::State& state, double (*run)(const fs::path&), Ending ending = Ending::Quick) {
  if (!fs::exists(kBuild / "bin" / "builtin" / "Resources" / "GameSetting.json"))
    return state.SkipWithError("no packed content: build the packages target first");
  for (auto _ : state) {
    const double ms = InNewProcess(run, ending);
    if (ms < 0) return state.SkipWithError("the game did not run");
    state.SetIterationTime(ms / 1000);
  }
}

void BM_FirstStart(benchmark::State& state) { Measure(state, FirstStart); }
void BM_LevelOpen(benchmark::State& state) { Measure(state, LevelOpen); }
void BM_Exit(benchmark::State& state) { Measure(state, Exit, Ending::AsTheGame); }
void BM_BareEngineExit(benchmark::State& state) { Measure(state, BareExit, Ending::AsTheGame); }

void BM_LevelPictureSdlImage(benchmark::State& state) {
  std::ifstream in(kBuild / "generated-assets/Marigold/Bundles/Art/Levels/10002_livingroom/Texture/base.png",
                   std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  for (auto _ : state) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!loaded) return state.SkipWithError("no level picture");
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    benchmark::DoNotOptimize(argb->pixels);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
  }
}

BENCHMARK(BM_FirstStart)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelOpen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelPictureSdlImage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEngineExit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_RATIO_MAIN({{"BM_FirstStart/iterations:3/manual_time", "BM_LevelPictureSdlImage/real_time", 120},
                  {"BM_LevelOpen/iterations:3/manual_time", "BM_LevelPictureSdlImage/real_time", 60},
                  {"BM_Exit/iterations:5/manual_time", "BM_BareEngineExit/iterations:5/manual_time", 20}})
