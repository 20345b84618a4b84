// One frame of the play screen with a large level: a patch table of a base entry and N layers
// (half of them patches, with a tray cell each) spread over the picture, drawn offscreen at
// 1080 x 1920 with the screen's generated pictures. The
// same number of plain picture nodes (an image with a hit-area child) under the same canvas is the
// yardstick: the counter "us_per_entry" of both should be about the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/core/PoolKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameView.h"
#include "game/play/HorizontalScrollListManager.h"
#include "game/play/LevelSprites.h"
#include "game/play/PlayServices.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Engine::NodePtr LoadTemplate(const std::string& assetPath) {
  std::string text = ReadText(std::string(MARIGOLD_SOURCE_DIR) + "/assets/" + assetPath.substr(7));
  return text.empty() ? nullptr : Engine::TemplateLoader::LoadText(text, assetPath);
}

std::shared_ptr<Engine::Sprite> PlainSprite(int width, int height, const char* name) {
  return Engine::Sprite::Create(
      Engine::Texture::FromPixels(Engine::PixelBuffer(width, height, {200, 120, 60, 255}), name));
}

std::shared_ptr<Engine::Sprite> SmallSprite() {
  static auto sprite = PlainSprite(48, 48, "patch");
  return sprite;
}

// The level's pictures: a base picture of the design size under small layer pictures.
std::shared_ptr<Engine::Sprite> LevelSprite(const std::string& path) {
  static auto base = PlainSprite(static_cast<int>(Marigold::Define::Const::PSDDESIGNRESOLUTIONWIDTH),
                                 static_cast<int>(Marigold::Define::Const::PSDDESIGNRESOLUTIONHEIGHT), "base");
  return path.ends_with("/Texture/base.png") ? base : SmallSprite();
}

// The screen's own pictures, as the content generator made them: the frames, buttons and tray
// are drawn as in the game.
std::shared_ptr<Engine::Sprite> KitSprite(const std::string& path) {
  static std::map<std::string, std::shared_ptr<Engine::Sprite>> cache;
  auto& sprite = cache[path];
  if (!sprite)
    if (auto texture = Engine::Texture::FromFile(std::string(MARIGOLD_GENERATED_ASSETS) + "/" + path.substr(7)))
      sprite = Engine::Sprite::Create(texture);
  return sprite;
}

// A base entry and n layers on a grid over the design picture; every second layer is a patch.
std::string Table(int n) {
  nlohmann::json dict = nlohmann::json::object();
  dict["base"] = {{"name", "base"}, {"pos", {834, 1212}}, {"tag", "base"}, {"layer", 0}};
  const int columns = 40;
  for (int i = 0; i < n; ++i) {
    std::string name = "e" + std::to_string(i);
    float x = 20 + (i % columns) * 40.0f, y = 20 + (i / columns) * 40.0f;
    dict[name] = {{"name", name}, {"pos", {x, y}}, {"tag", i % 2 ? "normal" : "patch"}, {"layer", i + 1}};
  }
  return nlohmann::json{{"patchDict", dict}}.dump();
}

class TemplateSource : public Loom::IUITemplateSource {
 public:
  Engine::NodePtr Load(const std::string& path) override { return LoadTemplate(path); }
  Engine::Task<Engine::NodePtr> LoadAsync(std::string path) override {
    Engine::NodePtr prefab = LoadTemplate(path);
    co_return prefab;
  }
  void Release(const std::string&) override {}
};

struct Services : Marigold::PlayServices {
  std::string table;
  void StartDownload(const std::string& package, const std::string&, std::optional<std::string>,
                     Loom::EDownloadTaskPriority, Loom::PackageCallback onSuccess, Loom::PackageCallback,
                     Loom::PackageProgressCallback, bool immediately) override {
    if (immediately && onSuccess) onSuccess(package);
  }
  void ResumeDownload() override {}
  std::optional<std::string> LoadPatchTable(const Marigold::LevelConfigData&) override { return table; }
  void UnloadPackage(const std::string&) override {}
  void CreatePatchTemplatePool() override {
    Loom::App::Pool()->CreateEntityPool(Marigold::GamePlayManager::PatchTemplatePoolName,
                                        LoadTemplate(Marigold::GamePlayManager::PatchTemplatePath), 30, false);
  }
  void Track(const std::string&, const Third::Params&) override {}
  int MaxHp() override { return 5; }
  int MainViewType() override { return 1; }
  void LevelStart(const Marigold::LevelConfigData&, bool, bool) override {}
  void LevelPause(bool) override {}
  void SetLevelStartPatchNumber(int) override {}
};

struct Screens : Marigold::HeadlessPlayScreens {
  Marigold::IGameScreen* OpenGameView() override { return Loom::App::UI()->OpenSync<Marigold::GameView>(); }
  void CloseGameView(std::function<void()> callback) override {
    Loom::App::UI()->Close<Marigold::GameView>(std::move(callback), true);
  }
};

// The engine offscreen with the UI root the view kit expects.
struct Stage {
  Engine::Runtime runtime{Engine::RuntimeOptions{.virtualClock = true}};
  std::unique_ptr<Engine::Display> display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
  Engine::UiSystem ui{display.get()};
  Engine::Node* canvas = nullptr;

  Stage() {
    Engine::SetLogLevel(Engine::LogLevel::Error);
    Engine::Device::SetScreenSize(1080, 1920);
    Loom::RegisterUiComponents();
    Engine::NodePtr root = Engine::Node::Create("UIRoot");
    auto* camera = Engine::Node::Create("UICamera", root.get())->AddComponent<Engine::Camera>();
    Engine::NodePtr canvasNode = Engine::Node::Create("Root", root.get());
    canvasNode->AddComponent<Engine::Canvas>()->SetWorldCamera(camera);
    canvasNode->AddComponent<Engine::CanvasScaler>();
    canvasNode->AddComponent<Engine::GraphicRaycaster>();
    canvas = canvasNode.get();
  }
};

// Steps frames; the cost per entry of a whole frame, and of its layout and drawing apart.
void RunFrames(benchmark::State& state, Stage& stage, int entries) {
  double layout = 0, raster = 0;
  for (auto _ : state) {
    stage.runtime.Step(1);
    layout += stage.ui.LastTimings().layoutSeconds;
    raster += stage.ui.LastTimings().rasterSeconds;
  }
  const double perEntry = 1e6 / std::max(entries, 1);
  state.counters["us_per_entry"] = benchmark::Counter(
      std::max(entries, 1), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["layout_us_per_entry"] = benchmark::Counter(layout * perEntry, benchmark::Counter::kAvgIterations);
  state.counters["raster_us_per_entry"] = benchmark::Counter(raster * perEntry, benchmark::Counter::kAvgIterations);
}

void BM_PlayBoardFrame(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  Stage stage;
  Engine::RenderAssets::SetSpriteLoader(KitSprite);
  Marigold::LevelSprites::SetLoader(LevelSprite);
  Loom::App::SetKitMakers({.ui = &Loom::UIKit::Maker()});
  Loom::App::SetLaunchProcedure(std::nullopt);
  Engine::Node::Create("App")->AddComponent<Loom::App>();
  Loom::App::UI()->SetTemplateSource(std::make_shared<TemplateSource>());
  stage.runtime.Step();
  Marigold::PlayerDataManager::Instance().Initialize();
  Marigold::ConfigManager::Instance().InitMainlineConfig(R"([["bench","1","1",""],["bench2","1","1",""]])");
  Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(2);

  Screens screens;
  auto services = std::make_shared<Services>();
  services->table = Table(entries);
  auto& manager = Marigold::GamePlayManager::Instance();
  manager.SetScreens(&screens);
  manager.SetServices(services);
  manager.Initialize();
  manager.StartGame(1);
  stage.runtime.Step(60);  // set-up and enter animation out of the way
  auto* view = Marigold::GameView::Current();
  if (!view || view->GetTray()->Count() != (entries + 1) / 2) {
    state.SkipWithError("the level did not start with every entry (is the generated content built?)");
    return;
  }

  RunFrames(state, stage, entries);

  manager.Dispose({});
  stage.runtime.Step();
  manager.SetScreens(nullptr);
  manager.SetServices(nullptr);
  Marigold::LevelSprites::SetLoader(nullptr);
  Engine::RenderAssets::SetSpriteLoader(nullptr);
  Loom::App::SetKitMakers({});
}

// The yardstick: picture nodes with a hit-area child, as many as the level has entries.
void BM_PictureNodesFrame(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  Stage stage;
  Engine::NodePtr board = Engine::Node::Create("board", stage.canvas);
  const float scale = static_cast<float>(state.range(1)) / 100;
  board->Rect().SetLocalScale({scale, scale, 1});
  for (int i = 0; i < entries; ++i) {
    Engine::NodePtr item = Engine::Node::Create("e" + std::to_string(i), board.get());
    item->Rect().SetAnchoredPosition({-500 + (i % 40) * 25.0f, -800 + (i / 40) * 32.0f});
    auto* image = item->AddComponent<Engine::Image>();
    image->SetSprite(SmallSprite());
    image->SetNativeSize();
    Engine::NodePtr ray = Engine::Node::Create("ray", item.get());
    ray->AddComponent<Engine::EmptyImage>()->SetRaycastTarget(i % 2 == 0);
  }
  stage.runtime.Step(2);
  RunFrames(state, stage, entries);
}

// Two entries: the cost of the screen itself, to take off the others' per-entry figures.
BENCHMARK(BM_PlayBoardFrame)->ArgName("entries")->Arg(2)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureNodesFrame)
    ->ArgNames({"entries", "scale%"})
    ->Args({200, 100})
    ->Args({2000, 100})
    ->Args({2000, 54})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
