// Every screen of the installed game, offscreen at 1080 x 1920 with the software renderer on the
// build's built-in packages, one frame per iteration: the main thread's CPU time is the time
// reported, the whole process's CPU time (every helper thread counted, what a phone's battery
// pays) the counter "process_ms". Each screen is reached as a player reaches it, in a new process
// on a new data folder, on the virtual clock. Reference: one plain SDL blit of a full-screen
// opaque picture, in the same run.
//
// The memory case opens and wins twenty different levels in one process and reports the peak
// RSS of each level (from its opening to its result screen), the second's and the twentieth's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/BootedGame.h"
#include "bench/support/RatioMain.h"
#include "bench/support/StaticHost.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomMainBody.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomPatch.h"
#include "features/room/RoomView.h"
#include "framework/core/App.h"
#include "framework/res/RunContentHost.h"
#include "framework/ui/UIKit.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/InstallGame.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/home/MainBView.h"
#include "game/home/MainView.h"
#include "game/home/RatingPopups.h"
#include "game/home/SettingView.h"
#include "game/home/SmallPopups.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GamePlayModel.h"
#include "game/play/GameSuccessView.h"
#include "game/play/GameView.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSpace.h"
#include "platform/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;
using Loom::App;

const fs::path kBuild = MARIGOLD_BINARY_DIR;
constexpr int kFrames = 120;  // frames measured per screen

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct FrameCost {
  double mainMs = 0, processMs = 0;
};

// The installed game on a data folder of its own, stepped on the virtual clock.
class Game {
 public:
  explicit Game(const fs::path& data) : _game(kBuild / "bin" / "builtin", data, /*virtualClock=*/true) {}
  ~Game() { std::fflush(nullptr); }

  void Frames(int n = 1) { _game.runtime.Step(n); }
  // One frame, its costs measured.
  FrameCost MeasuredFrame() {
    const double main = CpuMs(CLOCK_THREAD_CPUTIME_ID), process = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    _game.runtime.Step(1);
    return {CpuMs(CLOCK_THREAD_CPUTIME_ID) - main, CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process};
  }
  // Runs frames until `done` (false after 100 virtual seconds).
  template <class Done>
  bool FramesUntil(Done done) {
    for (int i = 0; !done(); ++i, Frames())
      if (i > 6000) return false;
    return true;
  }

  static Marigold::GameView* Board() { return App::UI() ? App::UI()->GetUI<Marigold::GameView>() : nullptr; }
  static Marigold::MainView* Home() { return App::UI() ? App::UI()->GetUI<Marigold::MainView>() : nullptr; }
  static Marigold::GameSuccessView* Result() {
    return App::UI() ? App::UI()->GetUI<Marigold::GameSuccessView>() : nullptr;
  }
  static int BoardLevel() {
    auto* model = Marigold::GamePlayManager::Instance().GetGamePlayModel();
    return model && Board() ? model->GetLevelData()->levelIdx : 0;
  }
  // Home, on a data folder whose player has passed the first level.
  bool ToHome() {
    App::LocalStorage()->SetData(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 2);
    if (!FramesUntil([] { return Home() != nullptr; })) return false;
    Frames(120);  // the home screen settles
    return true;
  }
  // Every patch of the board found; true once the result screen's buttons are in.
  bool WinBoard() {
    auto& manager = Marigold::GamePlayManager::Instance();
    if (!FramesUntil([] { return BoardLevel() != 0; })) return false;
    Frames(2);
    const Marigold::PatchList remaining = manager.GetGamePlayModel()->GetRemainPatchList();
    for (const auto& patch : remaining) manager.OnPatchRemoved(patch);
    return FramesUntil([] { return Result() != nullptr; });
  }
  static bool ResultButtonsIn() {
    auto* bottom = Result() ? Result()->FindChild("obj_bottom") : nullptr;
    return bottom && bottom->ActiveSelf();
  }
  template <class View>
  static void Press(View* root, const char* path) {
    if (auto* button = root ? root->template FindChildComponent<Engine::Button>(path) : nullptr) button->Press();
  }
  static Engine::Vec2 ScreenPoint(Engine::Node* node) {
    return Engine::UiSpace::WorldToScreenPoint(nullptr,
                                               node->Rect().TransformPoint({node->Rect().GetRect().Center(), 0}));
  }

 private:
  BenchSupport::BootedGame _game;
};

using Scene = std::function<bool(Game&, std::vector<FrameCost>&)>;

// Runs `scene` in a child process on a new data folder; false when it could not reach its screen.
bool InNewProcess(const Scene& scene, std::vector<FrameCost>& costs) {
  char folder[] = "/tmp/marigold-screens-XXXXXX";
  if (!mkdtemp(folder)) return false;
  int ends[2];
  if (pipe(ends) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<FrameCost> measured;
    bool ok = false;
    {
      Game game(fs::path(folder) / "data");
      ok = scene(game, measured);
    }
    const int count = ok ? static_cast<int>(measured.size()) : -1;
    (void)!write(ends[1], &count, sizeof count);
    if (count > 0) (void)!write(ends[1], measured.data(), sizeof(FrameCost) * count);
    _exit(0);
  }
  close(ends[1]);
  int count = -1;
  FILE* in = fdopen(ends[0], "rb");
  if (std::fread(&count, sizeof count, 1, in) == 1 && count > 0) {
    costs.resize(count);
    if (std::fread(costs.data(), sizeof(FrameCost), count, in) != static_cast<std::size_t>(count)) count = -1;
  }
  std::fclose(in);
  waitpid(pid, nullptr, 0);
  fs::remove_all(folder);
  return count > 0;
}

void Measure(benchmark::State& state, const Scene& scene) {
  if (!fs::exists(kBuild / "bin" / "builtin" / "Resources" / "GameSetting.json"))
    return state.SkipWithError("no packed content: build the packages target first");
  std::vector<FrameCost> costs;
  if (!InNewProcess(scene, costs))
    return state.SkipWithError("the screen was not reached, or did not do what the case needs (see stderr)");
  std::size_t i = 0;
  double process = 0;
  for (auto _ : state) {
    const FrameCost& c = costs[i++ % costs.size()];
    state.SetIterationTime(c.mainMs / 1000);
    process += c.processMs;
  }
  state.counters["process_ms"] = benchmark::Counter(process / std::max<double>(1, static_cast<double>(i)));
}

// Frames measured while `each` runs before every one.
bool MeasureFrames(Game& game, std::vector<FrameCost>& costs, int frames, const std::function<void(int)>& each = {}) {
  for (int i = 0; i < frames; ++i) {
    if (each) each(i);
    costs.push_back(game.MeasuredFrame());
  }
  return true;
}

// ---- screens -----------------------------------------------------------------------------------

bool HomeStill(Game& game, std::vector<FrameCost>& costs) {
  return game.ToHome() && MeasureFrames(game, costs, kFrames);
}

bool LevelGridScrolling(Game& game, std::vector<FrameCost>& costs) {
  if (!game.ToHome()) return false;
  Game::Home()->OnRefreshView(static_cast<int>(Marigold::MainViewType::BView));
  Engine::Node* gridNode = Game::Home()->FindChild("root/obj_simple_B_play_page/GridView");
  auto* scroll = gridNode ? gridNode->GetComponent<Engine::ScrollRect>() : nullptr;
  if (!scroll) return false;
  if (auto* list = gridNode->GetComponent<MainBView>()) list->UpdateLoopList();
  game.Frames(30);
  return MeasureFrames(game, costs, kFrames, [&](int frame) {
    const float t = static_cast<float>(frame % 120) / 60.0f;
    scroll->SetVerticalNormalizedPosition(t <= 1 ? 1 - t : t - 1);
  });
}

// A popup over home, opened and closed again: the frames of its opening, or those while it stands.
template <class Popup>
bool PopupOverHome(Game& game, std::vector<FrameCost>& costs, bool opening) {
  if (!game.ToHome()) return false;
  constexpr int kOpeningFrames = 20;
  while (static_cast<int>(costs.size()) < kFrames) {
    if (!App::UI()->OpenSync<Popup>()) return false;
    if (opening) {
      MeasureFrames(game, costs, kOpeningFrames);
    } else {
      game.Frames(60);
      MeasureFrames(game, costs, kFrames);
    }
    App::UI()->Close<Popup>();
    if (!game.FramesUntil([] { return App::UI()->GetUI<Popup>() == nullptr; })) return false;
    game.Frames(2);
  }
  return true;
}

bool FirstLevelGuide(Game& game, std::vector<FrameCost>& costs) {
  if (!game.FramesUntil([] { return Game::BoardLevel() == 1; })) return false;
  game.Frames(180);  // the board's entry and the guide's first step
  return MeasureFrames(game, costs, kFrames);
}

bool ResultReveal(Game& game, std::vector<FrameCost>& costs) {
  // Level 2 from home: the reveal as a returning player meets it.
  if (!game.ToHome()) return false;
  Game::Press(Game::Home(), "root/obj_play_page/obj_btn_group/btn_play");
  Game::Press(Game::Home(), "root/obj_simple_A_play_page/obj_btn_group_a/btn_play_a");
  if (!game.WinBoard()) return false;
  return MeasureFrames(game, costs, kFrames);
}

bool ResultStill(Game& game, std::vector<FrameCost>& costs) {
  if (!game.ToHome()) return false;
  Game::Press(Game::Home(), "root/obj_play_page/obj_btn_group/btn_play");
  Game::Press(Game::Home(), "root/obj_simple_A_play_page/obj_btn_group_a/btn_play_a");
  if (!game.WinBoard()) return false;
  game.Frames(360);  // the reveal is over
  return MeasureFrames(game, costs, kFrames);
}

RevadadIvi::Room::RoomView* Room() { return App::UI() ? App::UI()->GetUI<RevadadIvi::Room::RoomView>() : nullptr; }

Engine::ScrollRect* FirstShownScroll(Engine::Node& node) {
  if (!node.ActiveInHierarchy()) return nullptr;
  if (auto* scroll = node.GetComponent<Engine::ScrollRect>()) return scroll;
  for (const auto& child : node.Children())
    if (auto* scroll = FirstShownScroll(*child)) return scroll;
  return nullptr;
}

// The player's saved state on the room's way in: past the level that opens the rooms (first asked
// about them at level 1, as every new player is), the room's guide done, and coins won after levels.
void ReturningRoomPlayer(int level, int coins) {
  namespace Storage = RevadadIvi::Room::Define::LocalStorage;
  auto* storage = App::LocalStorage();
  storage->SetData(Storage::FIRST_GET_ROOM_OPEN_LEVEL, 1);
  storage->SetData(Storage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 1);
  Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(level);
  Marigold::PlayerDataManager::Instance().SetCoin(coins);
}

// A tap of the real input on a node's middle.
void Tap(Game& game, Engine::Node* node) {
  const Engine::Vec2 at = Game::ScreenPoint(node);
  Engine::Input::InjectPointerDown(0, at);
  game.Frames();
  Engine::Input::InjectPointerUp(0, at);
  game.Frames();
}

// The screen point of a point in a node's own space.
Engine::Vec2 ScreenOf(Engine::Node* node, Engine::Vec2 local) {
  return Engine::UiSpace::WorldToScreenPoint(nullptr, node->Rect().TransformPoint({local.x, local.y, 0}));
}

// The shortest distance from `point` to the segment from `a` to `b`.
float DistanceToSegment(Engine::Vec2 point, Engine::Vec2 a, Engine::Vec2 b) {
  const Engine::Vec2 ab = b - a, ap = point - a;
  const float length2 = ab.x * ab.x + ab.y * ab.y;
  const float t = length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length2, 0.f, 1.f) : 0.f;
  const Engine::Vec2 d = ap - ab * t;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Where a loose piece is carried to and fro: a stretch of 300 units from where it lies, inside the
// board, that keeps clear of its place so that it never snaps.
std::optional<Engine::Vec2> DragStretch(RevadadIvi::Room::RoomPatch& piece) {
  const Engine::Vec2 from = piece.GetNode()->Rect().AnchoredPosition(), place = piece.GetTargetCompletedPosition();
  std::optional<Engine::Vec2> best;
  float farthest = RevadadIvi::Room::RoomPatch::SnapDistance + 5;
  for (int eighth = 0; eighth < 8; ++eighth) {
    const float angle = static_cast<float>(eighth) * 3.14159265f / 4;
    const Engine::Vec2 to = from + Engine::Vec2{std::cos(angle), std::sin(angle)} * 300;
    if (piece.FixPosition(to).x != to.x || piece.FixPosition(to).y != to.y) continue;
    if (const float clearance = DistanceToSegment(place, from, to); clearance > farthest) {
      farthest = clearance;
      best = to;
    }
  }
  return best;
}

// A piece bought at the pop box and held by the finger, with the stretch it is to be carried along.
struct HeldPiece {
  Engine::Ref<RevadadIvi::Room::RoomPatch> piece;
  Engine::Vec2 lies{};                 // in its container's space
  Engine::Vec2 finger{}, fingerFar{};  // on the screen
};

// Buys a piece and picks it up. A piece that falls right by its place (it snaps there when picked
// up, as it does for a player, or no stretch keeps clear of it) is let go, and the next one bought.
std::optional<HeldPiece> BuyAndPickUp(Game& game) {
  RevadadIvi::Room::RoomMainBody& board = *Room()->GetBoard();
  auto room = RevadadIvi::Room::RoomMgr::Instance().GetRoomModel()->GetRoomConfigData();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::size_t loose = room->GetWaitPatches() ? room->GetWaitPatches()->size() : 0;
    Tap(game, Room()->FindChild("root/btn_pop"));
    if (!game.FramesUntil([&] { return room->GetWaitPatches() && room->GetWaitPatches()->size() > loose; })) break;
    game.Frames(60);  // the piece lands and bobs
    HeldPiece held{Engine::Ref<RevadadIvi::Room::RoomPatch>(board.GetWaitPatch(room->GetWaitPatches()->back()))};
    if (!held.piece) break;
    Engine::Node* container = held.piece->GetNode()->Parent();
    const Engine::Vec2 press = ScreenOf(container, held.piece->GetNode()->Rect().AnchoredPosition());
    held.finger = press + Engine::Vec2{12, 0};  // past the drag threshold
    Engine::Input::InjectPointerDown(0, press);
    game.Frames();
    Engine::Input::InjectPointerMove(0, held.finger);
    game.Frames();
    const std::optional<Engine::Vec2> stretch =
        held.piece && board.IsPatchDrag() ? DragStretch(*held.piece) : std::nullopt;
    if (stretch) {
      held.lies = held.piece->GetNode()->Rect().AnchoredPosition();
      held.fingerFar = held.finger + ScreenOf(container, *stretch) - ScreenOf(container, held.lies);
      return held;
    }
    Engine::Input::InjectPointerUp(0, held.finger);
    game.Frames(30);
  }
  return std::nullopt;
}

// A returning player enters the room from home, buys a piece at the pop box and drags it to and fro
// on the board with a finger: the frames of the drag. Fails unless the piece followed the finger.
bool RoomDrag(Game& game, std::vector<FrameCost>& costs) {
  ReturningRoomPlayer(10, 1000);
  if (!game.FramesUntil([] { return Game::Home() != nullptr; })) return false;
  game.Frames(120);
  Engine::Button* enter = nullptr;
  for (const char* path : {"root/obj_play_page/obj_btn_group/btn_room",
                           "root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_room_B"})
    if (Engine::Node* node = Game::Home()->FindChild(path); node && node->ActiveInHierarchy())
      enter = node->GetComponent<Engine::Button>();
  if (!enter) return std::fprintf(stderr, "no room button on home\n"), false;
  enter->Press();
  if (!game.FramesUntil([] { return Room() && Room()->GetBoard(); }))
    return std::fprintf(stderr, "the room did not open\n"), false;
  game.Frames(120);

  const std::optional<HeldPiece> held = BuyAndPickUp(game);
  if (!held) return std::fprintf(stderr, "no piece bought at the pop box could be picked up\n"), false;
  const Engine::Ref<RevadadIvi::Room::RoomPatch>& piece = held->piece;
  float moved = 0;
  MeasureFrames(game, costs, kFrames, [&](int frame) {
    const float t = static_cast<float>(frame % 60) / 30.0f;
    Engine::Input::InjectPointerMove(0, held->finger + (held->fingerFar - held->finger) * (t <= 1 ? t : 2 - t));
    if (!piece) return;  // placed after all
    const Engine::Vec2 d = piece->GetNode()->Rect().AnchoredPosition() - held->lies;
    moved = std::max(moved, std::sqrt(d.x * d.x + d.y * d.y));
  });
  const bool dragging =
      piece && Room()->GetBoard()->IsPatchDrag() && piece->GetPatchStatus() == RevadadIvi::Room::PatchStatus::Dragging;
  Engine::Input::InjectPointerUp(0, held->finger);
  game.Frames();
  if (!dragging || moved < 250)
    return std::fprintf(stderr, "the piece did not follow the finger (%.0f)\n", moved), false;
  return true;
}

// Home on its room list tab, as a room returns there, for a player past the level that opens
// the rooms; the list scrolled back and forth.
bool RoomListScrolling(Game& game, std::vector<FrameCost>& costs) {
  App::LocalStorage()->SetData(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 10);
  if (!game.FramesUntil([] { return Game::Home() != nullptr; })) return false;
  App::ChangeProcedure<Marigold::ProcedureMainPlay>({std::any(0)});
  Engine::Node* list = nullptr;
  auto listShown = [&] {
    list = Game::Home() ? Game::Home()->FindChild("root/obj_home_page/m_item_roomlist") : nullptr;
    return list && list->ActiveInHierarchy();
  };
  if (!game.FramesUntil(listShown)) return false;
  game.Frames(120);
  Engine::ScrollRect* scroll = FirstShownScroll(*list);
  if (!scroll) return false;
  return MeasureFrames(game, costs, kFrames, [&](int frame) {
    const float t = static_cast<float>(frame % 120) / 60.0f;
    scroll->SetHorizontalNormalizedPosition(t <= 1 ? t : 2 - t);
    scroll->SetVerticalNormalizedPosition(t <= 1 ? 1 - t : t - 1);
  });
}

// ---- cases -------------------------------------------------------------------------------------

void BM_Home(benchmark::State& s) { Measure(s, HomeStill); }
void BM_LevelGridScrolling(benchmark::State& s) { Measure(s, LevelGridScrolling); }
template <class Popup>
void BM_PopupOpening(benchmark::State& s) {
  Measure(s, [](Game& g, std::vector<FrameCost>& c) { return PopupOverHome<Popup>(g, c, true); });
}
template <class Popup>
void BM_PopupStanding(benchmark::State& s) {
  Measure(s, [](Game& g, std::vector<FrameCost>& c) { return PopupOverHome<Popup>(g, c, false); });
}
void BM_FirstLevelGuide(benchmark::State& s) { Measure(s, FirstLevelGuide); }
void BM_ResultReveal(benchmark::State& s) { Measure(s, ResultReveal); }
void BM_ResultStill(benchmark::State& s) { Measure(s, ResultStill); }
void BM_RoomDrag(benchmark::State& s) { Measure(s, RoomDrag); }
void BM_RoomListScrolling(benchmark::State& s) { Measure(s, RoomListScrolling); }

// The reference: one opaque full-screen picture blitted onto the offscreen screen.
void BM_PlainBlit(benchmark::State& state) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
  SDL_FillRect(picture, nullptr, 0x336699);
  for (auto _ : state) {
    const double main = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    SDL_BlitSurface(picture, nullptr, screen, nullptr);
    state.SetIterationTime((CpuMs(CLOCK_THREAD_CPUTIME_ID) - main) / 1000);
  }
  SDL_FreeSurface(picture);
  SDL_FreeSurface(screen);
}

// ---- memory ------------------------------------------------------------------------------------

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  return 0;
}

// The peak RSS (VmHWM) starts again from the current RSS; false when the system cannot.
bool RestartPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

// The open views, top last, for a stuck run's message.
std::string OpenViews() {
  std::string names;
  if (App::UI())
    for (const auto& type : App::UI()->Stack()) names += " " + Loom::UIKit::TypeFullName(type);
  return names;
}

// The first shown button named `name` under `node`.
Engine::Button* ShownButton(Engine::Node& node, const std::string& name) {
  if (!node.ActiveInHierarchy()) return nullptr;
  if (auto* button = node.GetComponent<Engine::Button>(); button && node.Name() == name) return button;
  for (const auto& child : node.Children())
    if (auto* button = ShownButton(*child, name)) return button;
  return nullptr;
}

// A prompt over the result screen (the rating ask, the room's unlock, the hints' reward) answered
// as a player in a hurry answers it.
void AnswerPrompt() {
  Loom::UIBase* top = App::UI()->GetTopUI();
  if (!top || top == Game::Result()) return;
  for (const char* name : {"btn_claim", "btn_close", "btn_skip", "btn_continue", "btn_confirm"})
    if (auto* button = ShownButton(top->Owner(), name)) return button->Press();
}

// Levels 1..20 won in a row, each opened from the last one's result screen, with its pictures from
// the content host; the costs carry, for each level, the peak RSS from its opening to its result
// screen and the RSS on its result screen, in MB (main: peak, process: current).
bool TwentyLevels(Game& game, std::vector<FrameCost>& costs) {
  for (int level = 1; level <= 20; ++level) {
    const bool opened = game.FramesUntil([&] { return Game::BoardLevel() == level; });
    int frame = 0;
    const bool won = opened && game.WinBoard() && game.FramesUntil([&] {
      if (Game::ResultButtonsIn()) return true;
      if (++frame % 30 == 0) AnswerPrompt();
      return false;
    });
    if (!won) {
      std::fprintf(stderr, "level %d was not %s; open:%s\n", level, opened ? "won" : "opened", OpenViews().c_str());
      return false;
    }
    game.Frames(30);
    costs.push_back({StatusKb("VmHWM") / 1024.0, StatusKb("VmRSS") / 1024.0});
    if (!RestartPeakRss()) return false;
    Game::Press(Game::Result(), "cg_next_level_parent/btn_next_level");
  }
  return true;
}

void BM_TwentyLevelsMemory(benchmark::State& state) {
  if (!fs::exists(kBuild / "cdn" / "Bundles"))
    return state.SkipWithError("no content-host folder: build the packages target first");
  BenchSupport::StaticHost host(kBuild / "cdn");
  if (!host.Started()) return state.SkipWithError("the content host did not start (webfsd)");
  Loom::SetRunContentHost(host.BaseUrl());
  std::vector<FrameCost> rss;
  for (auto _ : state) {
    if (!InNewProcess(TwentyLevels, rss) || rss.size() < 20) {
      Loom::SetRunContentHost("");
      return state.SkipWithError("twenty levels were not won");
    }
  }
  Loom::SetRunContentHost("");
  double highest = 0;
  for (std::size_t i = 0; i < rss.size(); ++i) {
    std::printf("level %zu: peak RSS %.1f MB, RSS on its result screen %.1f MB\n", i + 1, rss[i].mainMs,
                rss[i].processMs);
    highest = std::max(highest, rss[i].mainMs);
  }
  state.counters["peak_mb_2"] = rss[1].mainMs;
  state.counters["peak_mb_20"] = rss[19].mainMs;
  state.counters["peak_mb"] = highest;
  state.counters["rss_mb_2"] = rss[1].processMs;
  state.counters["rss_mb_20"] = rss[19].processMs;
  std::printf(
      "peak RSS of level 2: %.1f MB, of level 20: %.1f MB (flat, goal <= level 2's: %s); highest peak %.1f MB "
      "(goal < 130 MB: %s)\n",
      rss[1].mainMs, rss[19].mainMs, rss[19].mainMs <= rss[1].mainMs ? "met" : "MISSED", highest,
      highest < 130 ? "met" : "MISSED");
}

#define SCREEN(fn) BENCHMARK(fn)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond)
SCREEN(BM_Home);
SCREEN(BM_LevelGridScrolling);
SCREEN(BM_PopupOpening<Marigold::SettingView>);
SCREEN(BM_PopupStanding<Marigold::SettingView>);
SCREEN(BM_PopupOpening<Marigold::RatingUsPopup>);
SCREEN(BM_PopupStanding<Marigold::RatingUsPopup>);
SCREEN(BM_PopupOpening<Marigold::HintsPopup>);
SCREEN(BM_PopupStanding<Marigold::HintsPopup>);
SCREEN(BM_FirstLevelGuide);
SCREEN(BM_ResultReveal);
SCREEN(BM_ResultStill);
SCREEN(BM_RoomDrag);
SCREEN(BM_RoomListScrolling);
BENCHMARK(BM_PlainBlit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyLevelsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

#define GOAL(name) \
  { "BM_" name "/iterations:120/manual_time", "BM_PlainBlit/manual_time", 4, "process_ms", 6 }
BENCH_RATIO_MAIN({GOAL("Home"), GOAL("LevelGridScrolling"), GOAL("PopupOpening<Marigold::SettingView>"),
                  GOAL("PopupStanding<Marigold::SettingView>"), GOAL("PopupOpening<Marigold::RatingUsPopup>"),
                  GOAL("PopupStanding<Marigold::RatingUsPopup>"), GOAL("PopupOpening<Marigold::HintsPopup>"),
                  GOAL("PopupStanding<Marigold::HintsPopup>"), GOAL("FirstLevelGuide"), GOAL("ResultReveal"),
                  GOAL("ResultStill"), GOAL("RoomDrag"), GOAL("RoomListScrolling")})
