// The play screen on the first built-in level, drawn offscreen: the board, the tray, a tap on a
// patch and its flight to the tray.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/Define.h"
#include "game/play/BezierFlyToTarget.h"
#include "game/play/GamePlayModel.h"
#include "game/play/GameView.h"
#include "game/play/HorizontalScrollListManager.h"
#include "game/play/PatchItem.h"
#include "game/play/PatchItemCell.h"
#include "platform/core/Device.h"
#include "platform/core/Template.h"
#include "platform/render/Display.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/framework/core/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using Marigold::GameView;

// Without MARIGOLD_BUILD_DIR the path is empty and the generated assets are looked for relative to
// the working directory; if they are not there, the fixture skips its tests.
fs::path BuildDir() {
  const char* build = std::getenv("MARIGOLD_BUILD_DIR");
  return build ? fs::path(build) : fs::path();
}
fs::path GeneratedRoot() { return BuildDir() / "generated-assets"; }
fs::path SourceAssets() { return fs::path(MARIGOLD_GAME_TEST_DATA) / "../../../assets"; }

// A file that cannot be opened reads as empty text, which the template source below turns into a
// null node.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// View templates from the source asset folder, by asset path.
class AssetTemplateSource : public Loom::IUITemplateSource {
 public:
  Engine::NodePtr Load(const std::string& path) override {
    // Drops the first seven characters, "Assets/", without comparing them, so paths must start
    // with that prefix; a path shorter than that makes substr throw.
    std::string text = ReadText(SourceAssets() / path.substr(std::string("Assets/").size()));
    return text.empty() ? nullptr : Engine::TemplateLoader::LoadText(text, path);
  }
  // Loads synchronously and wraps the result in a task. The path is taken by value, so the
  // coroutine frame owns its copy for as long as the task lives.
  Engine::Task<Engine::NodePtr> LoadAsync(std::string path) override {
    Engine::NodePtr prefab = Load(path);
    co_return prefab;
  }
  // Nothing is cached, as each Load parses the file again, so there is nothing to give back.
  void Release(const std::string&) override {}
};

// Level pictures decoded from the generated asset root.
std::shared_ptr<Engine::Sprite> LoadGeneratedSprite(const std::string& path) {
  fs::path file = GeneratedRoot() / path.substr(std::string("Assets/").size());
  auto texture = Engine::Texture::FromFile(file.string());
  return texture ? Engine::Sprite::Create(texture) : nullptr;
}

class GameViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    levelDir = GeneratedRoot() / "Marigold/Bundles/Art/Levels/10001_garden";
    // Skipping here leaves before the display, the UI and the app are created. GoogleTest still
    // runs TearDown after a skip, which is why TearDown checks the event and UI kits for null.
    if (!fs::exists(levelDir / "PatchDB.json")) GTEST_SKIP() << "no generated content: build generated_content first";
    // Screen, display and canvas all measure 1080 x 1920, so one canvas unit is one pixel;
    // ScreenOf relies on it.
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    ui = std::make_unique<Engine::UiSystem>(display.get());
    BuildUiRoot();
    Loom::App::SetKitMakers({.ui = &Loom::UIKit::Maker()});
    Loom::App::SetLaunchProcedure(std::nullopt);
    Loom::App::SetStartUpLogger(log.Get());
    // Adding the component brings the app up, so the kit makers, launch setting and logger are set
    // before it, and the calls on App::UI() and App::Event() come after.
    Engine::Node::Create("App")->AddComponent<Loom::App>();
    Loom::App::UI()->SetTemplateSource(std::make_shared<AssetTemplateSource>());
    GameView::SetSpriteLoader(LoadGeneratedSprite);
    rt.Step();

    auto level = std::make_shared<Marigold::LevelConfigData>();
    level->levelIdx = 1;
    level->assetId = "10001_garden";
    model = std::make_shared<Marigold::GamePlayModel>();
    ASSERT_TRUE(model->Initalize(level, ReadText(levelDir / "PatchDB.json")));
    // Registered under owner, so TearDown can remove it in one call. It stores just the name,
    // because the board drops its item once the patch has arrived.
    Loom::App::Event()->AddEvent(Marigold::Define::Event::PatchRemoved,
                                 Loom::EventDelegate<Marigold::PatchPtr>([this](Marigold::PatchPtr p) {
                                   removed.push_back(p ? p->name : "");
                                 }),
                                 &owner);
  }
  void TearDown() override {
    // The order matters: the handler that captures this fixture goes first, then the open views,
    // then one frame passes while the UI still exists. The UI system was given a raw pointer to
    // the display, so it is destroyed before it.
    GameView::SetSpriteLoader(nullptr);
    if (Loom::App::Event()) Loom::App::Event()->RemoveEventTarget(&owner);
    if (Loom::App::UI()) Loom::App::UI()->CloseAll();
    rt.Step();
    ui.reset();
    display.reset();
    Engine::Input::Reset();
    Loom::App::SetStartUpLogger(nullptr);
  }

  void BuildUiRoot() {
    Engine::NodePtr root = Engine::Node::Create("UIRoot");
    Engine::NodePtr cameraNode = Engine::Node::Create("UICamera", root.get());
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    Engine::NodePtr canvasNode = Engine::Node::Create("Root", root.get());
    auto* canvas = canvasNode->AddComponent<Engine::Canvas>();
    canvas->SetWorldCamera(camera);
    canvasNode->AddComponent<Engine::CanvasScaler>();
    canvasNode->AddComponent<Engine::GraphicRaycaster>();
    // The local variable hides the member of the same name, hence the explicit this.
    this->canvasNode = canvasNode.get();
  }

  // Screen pixel (y up) of a node's centre: the canvas is 1080 x 1920 on a 1080 x 1920 screen.
  Engine::Vec2 ScreenOf(Engine::Node* node) {
    Engine::Vec3 c[4];
    node->Rect().GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre wherever the pivot
    // is.
    Engine::Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
    Engine::Vec3 local = canvasNode->Rect().InverseTransformPoint(mid);
    // Half of 1080 and half of 1920 move the origin from the canvas centre to the screen corner:
    // local (0, 0) becomes (540, 960), and (-540, -960) becomes (0, 0).
    return {540 + local.x, 960 + local.y};
  }

  // A frame runs between press and release, so the UI sees them as two separate states, and one
  // more lets it act on the release.
  void Tap(Engine::Vec2 screen) {
    Engine::Input::InjectPointerDown(0, screen);
    rt.Step();
    Engine::Input::InjectPointerUp(0, screen);
    rt.Step();
  }

  fs::path levelDir;
  Engine::Node* canvasNode = nullptr;
  TestSupport::TestRuntime rt;
  TestSupport::LogCapture log;
  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  std::shared_ptr<Marigold::GamePlayModel> model;
  Loom::EventOwner owner;
  std::vector<std::string> removed;
};

TEST_F(GameViewTest, TappedPatchIsCollectedAndFliesIntoTheTray) {
  // The model travels inside a std::any as a shared_ptr to GamePlayModel; an any_cast succeeds
  // only for that exact type, so passing a different pointer type would not match.
  GameView* view = Loom::App::UI()->OpenSync<GameView>(Loom::ObjectArray{std::any(model)});
  ASSERT_NE(view, nullptr);
  rt.Step(2);

  // Every remaining entry has a board item; every patch a tray cell.
  int patches = 0;
  Marigold::PatchPtr first;
  for (const auto& patch : model->GetRemainPatchList()) {
    ASSERT_NE(view->FindPatchItem(patch->name), nullptr) << patch->name;
    if (!patch->IsPatch()) continue;
    ++patches;
    if (!first) first = patch;
    EXPECT_NE(view->FindCell(patch->name), nullptr) << patch->name;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(view->GetTray()->Count(), patches);
  auto* score = view->FindChildComponent<Engine::Text>("root/obj_score/txt_score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->GetText(), "0/" + std::to_string(patches));

  Marigold::PatchItem* item = view->FindPatchItem(first->name);
  ASSERT_NE(item->Body()->GetComponent<Engine::Image>()->GetSprite(), nullptr);
  // Read before the tap, because the tap moves the item to the top layer and sends it flying; the
  // same spot is tapped again later.
  Engine::Vec2 at = ScreenOf(item->Ray());
  std::string shot = (BuildDir() / "screenshots").string();
  fs::create_directories(shot);

  Tap(at);
  EXPECT_TRUE(item->IsCollected()) << "tap at " << at.x << "," << at.y;
  // The score counts the collected item at once, while the removal event waits for the end of the
  // flight.
  EXPECT_EQ(score->GetText(), "1/" + std::to_string(patches));
  EXPECT_EQ(item->GetNode()->Parent(), view->GetTop());
  EXPECT_TRUE(removed.empty()) << "the find is reported when the patch reaches the tray";

  // 90 frames are enough for the flight to end. After that the board no longer knows the item, so
  // the item pointer is not used again.
  rt.Step(90);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], first->name);
  EXPECT_EQ(view->FindCell(first->name), nullptr);
  EXPECT_EQ(view->GetTray()->Count(), patches - 1);
  EXPECT_EQ(view->FindPatchItem(first->name), nullptr);

  // A second tap on the same place finds nothing more.
  Tap(at);
  EXPECT_EQ(removed.size(), 1u);
  rt.Step(2);
  EXPECT_TRUE(display->SaveScreenshot(shot + "/play-screen.png"));
}

TEST_F(GameViewTest, TrayCellTapSelectsItsPatchAndFindingItClearsTheSelection) {
  GameView* view = Loom::App::UI()->OpenSync<GameView>(Loom::ObjectArray{std::any(model)});
  ASSERT_NE(view, nullptr);
  rt.Step(2);
  Marigold::PatchItemCell* cell = nullptr;
  for (const auto& patch : model->GetRemainPatchList())
    if (patch->IsPatch() && !cell) cell = view->FindCell(patch->name);
  ASSERT_NE(cell, nullptr);
  // A copy, not a reference: the cell disappears when its patch is found, and the name is still
  // compared after that.
  const std::string name = cell->GetPatchData()->name;
  Engine::Vec2 cellAt = ScreenOf(cell->GetNode());

  // Tapping a cell toggles it: selected, cleared, selected again. The third tap leaves a selection
  // for the find to clear.
  Tap(cellAt);
  EXPECT_EQ(model->CurrentSelectedPatchName, name);
  Tap(cellAt);
  EXPECT_EQ(model->CurrentSelectedPatchName, "");
  Tap(cellAt);
  ASSERT_EQ(model->CurrentSelectedPatchName, name);

  Tap(ScreenOf(view->FindPatchItem(name)->Ray()));
  // The selection is cleared by the tap itself, before the flight is over.
  EXPECT_EQ(model->CurrentSelectedPatchName, "");
  rt.Step(90);
  EXPECT_EQ(removed, std::vector<std::string>{name});
}

TEST(GameViewMath, FlightCurveAndCellFit) {
  Engine::Vec2 a{0, 0}, c{50, 200}, b{100, 0};
  // The second argument is the control point. Halfway, the weights are 1/4, 1/2 and 1/4, so x = 0
  // + 25 + 25 = 50 and y = 200 / 2 = 100.
  Engine::Vec2 mid = Marigold::BezierFlyToTarget::Point(a, c, b, 0.5f);
  EXPECT_FLOAT_EQ(mid.x, 50.0f);
  EXPECT_FLOAT_EQ(mid.y, 100.0f);
  EXPECT_FLOAT_EQ(Marigold::BezierFlyToTarget::Point(a, c, b, 1.0f).x, 100.0f);
  // The tighter side decides: 150 / 300 = 0.5 beats 150 / 100 = 1.5. A zero width, as in the next
  // check, gives 1 instead of a division by zero.
  EXPECT_FLOAT_EQ(Marigold::PatchItemCell::FitScale({300, 100}, {150, 150}), 0.5f);
  EXPECT_FLOAT_EQ(Marigold::PatchItemCell::FitScale({0, 100}, {150, 150}), 1.0f);
}

}  // namespace
