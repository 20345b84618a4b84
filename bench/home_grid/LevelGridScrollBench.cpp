// Scrolling the home screen's level grid (layout B) over a 1,000-level catalogue: the game's home
// template with the UI sprite kit, the recycled level cards with their marks and texts, one
// offscreen frame per iteration at 1080 x 1920. The time reported is the frame's CPU time less
// rasterising; the raster time of the same frames is a counter.
#include <memory>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/ScrollFrames.h"
#include "framework/core/App.h"
#include "framework/ui/LoopGridView.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/HomeComponents.h"
#include "game/home/MainBView.h"
#include "game/home/MainView.h"
#include "platform/core/Device.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;

// Reads templates straight from the source asset folder and parses them anew on each load. It
// keeps nothing between loads, so Release has nothing to drop.
class SourceTemplates : public Loom::IUITemplateSource {
 public:
  Engine::NodePtr Load(const std::string& path) override {
    // Cuts the first seven characters without comparing them, so "Assets/UI/a" is read from "UI/a"
    // under the source folder. A path shorter than seven characters makes substr throw.
    std::ifstream in(fs::path(MARIGOLD_SOURCE_ASSETS) / path.substr(std::string("Assets/").size()));
    std::stringstream text;
    text << in.rdbuf();
    return Engine::TemplateLoader::LoadText(text.str(), path);
  }
  // The path is taken by value so that the coroutine owns its copy. The body awaits nothing: the
  // file is read and parsed in one go.
  Engine::Task<Engine::NodePtr> LoadAsync(std::string path) override {
    Engine::NodePtr prefab = Load(path);
    co_return prefab;
  }
  void Release(const std::string&) override {}
};

std::shared_ptr<Engine::Sprite> KitSprite(const std::string& path) {
  static std::map<std::string, std::shared_ptr<Engine::Sprite>> cache;
  // A reference to the map's slot, so assigning to it below fills the cache. A texture that fails
  // to load leaves the slot null, and the next request for that path tries the file again.
  auto& sprite = cache[path];
  if (!sprite)
    if (auto texture = Engine::Texture::FromFile(
            (fs::path(MARIGOLD_GENERATED_ASSETS) / path.substr(std::string("Assets/").size())).string()))
      sprite = Engine::Sprite::Create(texture);
  return sprite;
}

// The members' order matters: the UI system takes the display's pointer, so the display is made
// before it and destroyed after it.
struct HomeGridScene {
  Engine::Runtime runtime{{.virtualClock = true}};
  std::unique_ptr<Engine::Display> display = Engine::Display::Open({.offscreen = true});
  Engine::UiSystem ui{display.get()};
  Engine::NodePtr uiRoot, app;
  Engine::ScrollRect* scroll = nullptr;
  Loom::LoopGridView* grid = nullptr;

  HomeGridScene() {
    Engine::Device::SetScreenSize(1080, 1920);
    Loom::RegisterUiComponents();
    Marigold::RegisterHomeComponents();
    Engine::RenderAssets::SetSpriteLoader(KitSprite);
    uiRoot = Engine::Node::Create("UIRoot");
    auto* camera = Engine::Node::Create("UICamera", uiRoot.get())->AddComponent<Engine::Camera>();
    Engine::NodePtr canvas = Engine::Node::Create("Root", uiRoot.get());
    canvas->AddComponent<Engine::Canvas>()->SetWorldCamera(camera);
    canvas->AddComponent<Engine::CanvasScaler>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    // With no launch procedure set, the constructor itself opens the home view further down.
    Loom::App::SetKitMakers({.ui = &Loom::UIKit::Maker()});
    Loom::App::SetLaunchProcedure(std::nullopt);
    app = Engine::Node::Create("App");
    app->AddComponent<Loom::App>("Marigold");
    // Must come before OpenSync below, so that the view's template is read from the source assets.
    Loom::App::UI()->SetTemplateSource(std::make_shared<SourceTemplates>());
    runtime.Step(1);
    Marigold::PlayerDataManager::Instance().Initialize();
    Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(40);
    nlohmann::json rows = nlohmann::json::array();
    // Each row is an array of four strings: i = 1 gives "10001_level" first, i = 1000 gives
    // "11000_level".
    for (int i = 1; i <= 1000; ++i) rows.push_back({std::to_string(10000 + i) + "_level", "1", "1", ""});
    Marigold::ConfigManager::Instance().InitMainlineConfig(rows.dump());

    auto* home = Loom::App::UI()->OpenSync<Marigold::MainView>();
    runtime.Step(2);
    home->OnRefreshView(static_cast<int>(Marigold::MainViewType::BView));
    // The result is used unchecked, so this path must match the home template's node names.
    Engine::Node* gridNode = home->FindChild("root/obj_simple_B_play_page/GridView");
    gridNode->GetComponent<MainBView>()->UpdateLoopList();
    scroll = gridNode->GetComponent<Engine::ScrollRect>();
    grid = gridNode->GetComponent<Loom::LoopGridView>();
    // These frames run in the constructor, before the benchmark starts to scroll.
    runtime.Step(2);
  }
  // Closing the views needs the App, so it comes first, with two frames run before the App goes.
  // The node trees are dropped next, and a last frame runs while the runtime and display members
  // still exist.
  ~HomeGridScene() {
    Loom::App::UI()->CloseAll();
    runtime.Step(2);
    app.reset();
    uiRoot.reset();
    runtime.Step(1);
    // The loader was set through a static call and would otherwise stay set after the scene is
    // gone.
    Engine::RenderAssets::SetSpriteLoader(nullptr);
  }
};

void BM_ScrollHomeLevelGrid(benchmark::State& state) {
  HomeGridScene scene;
  BenchSupport::ScrollFrames(state, scene);
  // Read after the scrolling, while the scene still owns the grid.
  state.counters["cards_created"] = benchmark::Counter(scene.grid->CreatedItemCount());
}
// Manual time makes the library report the times handed to it instead of its own clock. The fixed
// count makes each run scroll through the same 1,200 iterations, which keeps the counters
// comparable between runs.
BENCHMARK(BM_ScrollHomeLevelGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
