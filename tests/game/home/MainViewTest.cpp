// The home screen and the loading screen, opened offscreen through the home procedure and the
// game's screens, on the view templates of the game's assets. A level start is seen as the level
// controller's package request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/core/App.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/GameScreens.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/data/RotatingRing.h"
#include "game/home/LoadingView.h"
#include "game/home/MainView.h"
#include "game/play/GamePlayManager.h"
#include "platform/core/Device.h"
#include "platform/core/Template.h"
#include "platform/render/Display.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/AssetTemplates.h"
#include "tests/support/BuildDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace {

using Loom::App;
using Marigold::LoadingView;
using Marigold::MainView;
using Marigold::PlayerDataManager;
using Marigold::ProcedureGamePlay;
using Marigold::ProcedureMainPlay;

// Four levels, and the tests lean on their places: level 3 is row l3, level 4 is the row marked
// "hard", and levels 5 and 9 lie past the end. A row added or moved here changes what those tests
// mean.
constexpr const char* kCatalogue = R"([["l1","1","1",""],["l2","1","1",""],["l3","1","1",""],["l4","1","1","hard"]])";

// The game's view templates, read from the assets folder by their asset path.
// The level controller's services: records the packages it asks for, and delivers none.
class PackageRequests : public Marigold::PlayServices {
 public:
  // Keeps the package name and drops the three callbacks uncalled, so a level start gets no
  // success, failure or progress from here. A test can then look at the request itself, with the
  // game still waiting on it.
  void StartDownload(const std::string& package, const std::string&, std::optional<std::string>,
                     Loom::EDownloadTaskPriority, Loom::PackageCallback, Loom::PackageCallback,
                     Loom::PackageProgressCallback, bool) override {
    requested.push_back(package);
  }
  void ResumeDownload() override {}
  void CreatePatchTemplatePool() override {}

  std::vector<std::string> requested;
};

class MainViewTest : public ::testing::Test {
 protected:
  // The kit makers, launch procedure and logger are static settings of App, so they are set before
  // the App component is added. The template source can only follow it, because it is handed to
  // the UI kit of the running app.
  void SetUp() override {
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    ui = std::make_unique<Engine::UiSystem>(display.get());
    BuildUiRoot();
    Loom::App::SetKitMakers({.ui = &Loom::UIKit::Maker()});
    // No procedure is named for the launch, so a home test enters ProcedureMainPlay itself, after
    // it has set the player data it wants to see.
    App::SetLaunchProcedure(std::nullopt);
    App::SetStartUpLogger(logs.Get());
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<App>("Marigold");
    App::UI()->SetTemplateSource(std::make_shared<TestSupport::AssetTemplates>());
    rt.Step();
    Player().Initialize();
    // A catalogue that fails to parse ends SetUp here, and gtest then skips the test body but
    // still runs TearDown.
    ASSERT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(kCatalogue));
    Marigold::InstallGameScreens();
    // The manager and the fixture share this object, so a test can read the recorded requests
    // while the manager uses it.
    Marigold::GamePlayManager::Instance().SetServices(requests);
  }
  // Views are closed and a frame is run while the app's kits are still there. The play manager and
  // the game flow are process-wide, so their screens and services are set back to null, or the
  // next test would meet this one's. The logger is cleared because it points at a member of this
  // fixture.
  void TearDown() override {
    if (App::UI()) App::UI()->CloseAll();
    rt.Step();
    Marigold::GamePlayManager::Instance().Dispose({});
    Marigold::GamePlayManager::Instance().SetScreens(nullptr);
    Marigold::GamePlayManager::Instance().SetServices(nullptr);
    Marigold::IGameFlow::Install(nullptr);
    ui.reset();
    Engine::Input::Reset();
    App::SetStartUpLogger(nullptr);
  }

  static PlayerDataManager& Player() { return PlayerDataManager::Instance(); }
  // With no current procedure this gives the type of void, which equals no procedure type, so a
  // comparison fails plainly instead of reading an empty optional.
  static std::type_index Current() { return App::Procedure()->GetCurrStateType().value_or(typeid(void)); }
  MainView* Home() { return App::UI()->GetUI<MainView>(); }
  std::string TextAt(const std::string& path) {
    auto* text = Home() ? Home()->FindChildComponent<Engine::Text>(std::string(MainView::PlayPage) + path) : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // The node is only checked for null. The pointer goes to a fixed place, (540, 960 - 500) = (540,
  // 460), so this helper fits the play button alone. The ASSERT leaves only this helper, and the
  // calling test goes on.
  void Tap(Engine::Node* node) {
    ASSERT_NE(node, nullptr);
    Engine::Vec2 at = Engine::Vec2{540, 960} + Engine::Vec2{0, -500};  // the play button's centre
    Engine::Input::InjectPointerDown(1, at);
    rt.Step();
    // The release comes a frame after the press, so the input code sees them as two events. Two
    // more frames let the click and what it starts play out.
    Engine::Input::InjectPointerUp(1, at);
    rt.Step(2);
  }
  static std::string Translate(const char* key) { return App::Lingo()->Translate(key); }

  // The UI system is built on the raw display pointer. Members are destroyed in reverse order, so
  // the display, declared first, outlives it.
  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  TestSupport::TestRuntime rt;
  TestSupport::LogCapture logs;
  Engine::NodePtr uiRoot;
  Engine::NodePtr appNode;
  std::shared_ptr<PackageRequests> requests = std::make_shared<PackageRequests>();

 private:
  // Builds a canvas drawn through its own camera, with a raycaster so that injected pointers can
  // hit buttons. Only the root is kept in a member; the handles to the camera and canvas nodes end
  // with this method.
  void BuildUiRoot() {
    uiRoot = Engine::Node::Create("UIRoot");
    Engine::NodePtr cameraNode = Engine::Node::Create("UICamera", uiRoot.get());
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    Engine::NodePtr canvasNode = Engine::Node::Create("Root", uiRoot.get());
    auto* canvas = canvasNode->AddComponent<Engine::Canvas>();
    canvas->SetWorldCamera(camera);
    canvasNode->AddComponent<Engine::CanvasScaler>();
    canvasNode->AddComponent<Engine::GraphicRaycaster>();
  }
};

std::string ScreenshotPath(const std::string& name) {
  auto dir = TestSupport::BuildDir() / "screenshots";
  // Does nothing when the folder is already there, so tests can share it in any order.
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST_F(MainViewTest, ShowsThePlayersLevelCoinsAndHintsAndPlayStartsTheLevel) {
  // The player data is set before the procedure change, so the home view finds these values when
  // it opens.
  Player().SetCurrMainlineLevel(3);
  Player().SetCoin(275);
  Player().SetUnclaimedHintsNumber(0);
  Player().SetHintCurLevel(2);
  Player().SetHintCurMaxLevel(4);
  App::ChangeProcedure<ProcedureMainPlay>();
  rt.Step(3);
  ASSERT_NE(Home(), nullptr);
  EXPECT_EQ(TextAt("obj_btn_group/btn_play/txt_play"), Translate("level") + " 3");
  EXPECT_EQ(TextAt("obj_right_btns/item_coin/txt_coin"), "275");
  EXPECT_EQ(TextAt("obj_right_btns/btn_hints/img_btn/txt_hints"), "2/4");
  EXPECT_FALSE(Home()->FindChild(std::string(MainView::PlayPage) + "obj_right_btns/btn_hints/btn_red")->ActiveSelf())
      << "no red badge while no hints wait to be claimed";
  auto* fill = Home()->FindChildComponent<Engine::Image>(std::string(MainView::PlayPage) +
                                                         "obj_right_btns/btn_hints/img_filled");
  ASSERT_NE(fill, nullptr);
  // Two hints of four fill 2 / 4 = 0.5 of the ring, in step with the "2/4" text.
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
  EXPECT_TRUE(Home()->FindChild(std::string(MainView::PlayPage) + "obj_right_btns/btn_hints/img_btn")->ActiveSelf());
  EXPECT_FALSE(Home()->FindChild(std::string(MainView::PlayPage) + "obj_right_btns/btn_hints/img_claim")->ActiveSelf());

  // No UpdateView and no frame comes between the setter and the check: the open view must follow a
  // coin change by itself, at once.
  Player().SetCoin(300);
  EXPECT_EQ(TextAt("obj_right_btns/item_coin/txt_coin"), "300");
  rt.Step();
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("home-screen.png")));

  Tap(Home()->FindChild(std::string(MainView::PlayPage) + "obj_btn_group/btn_play"));
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  // Comparing the whole list checks two things: the name is built from row l3 of the catalogue,
  // and one tap makes one request, not several.
  EXPECT_EQ(requests->requested, std::vector<std::string>{"ArtPackage_l3"});
  EXPECT_EQ(Home(), nullptr);
}

TEST_F(MainViewTest, AtTheEndOfASegmentShowsZeroOfTheSegmentAndUnclaimedHintsShowTheClaimLook) {
  // The stored hint progress is full, 4 of 4, which the view must show as the start of the next
  // segment and not as "4/4". Level 5 is also past the four catalogue rows, and the hint text must
  // still be right.
  Player().SetCurrMainlineLevel(5);
  Player().SetHintCurLevel(4);
  Player().SetHintCurMaxLevel(4);
  App::ChangeProcedure<ProcedureMainPlay>();
  rt.Step(3);
  ASSERT_NE(Home(), nullptr);
  EXPECT_EQ(TextAt("obj_right_btns/btn_hints/img_btn/txt_hints"), "0/6");  // level 5 opens the 6-level segment

  // Written straight to storage, past the player data's setter, so the test asks the view to
  // redraw its hints. The key has to match the one the player data reads, letter for letter.
  App::LocalStorage()->SetData("UncliamHintsNum", 2);
  Home()->UpdateHintStateView();
  EXPECT_EQ(TextAt("obj_right_btns/btn_hints/img_claim/txt_claim"), Translate("claim"));
  EXPECT_TRUE(Home()->FindChild(std::string(MainView::PlayPage) + "obj_right_btns/btn_hints/img_claim")->ActiveSelf());
  EXPECT_TRUE(Home()->FindChild(std::string(MainView::PlayPage) + "obj_right_btns/btn_hints/btn_red")->ActiveSelf());
}

TEST_F(MainViewTest, AHardLevelShowsTheHardBadgesAndAnEasyOneHidesThem) {
  auto badge = [this] {
    return Home()->FindChild(std::string(MainView::PlayPage) + "obj_btn_group/btn_play/img_hard_long")->ActiveSelf();
  };
  Player().SetCurrMainlineLevel(4);
  App::ChangeProcedure<ProcedureMainPlay>();
  rt.Step(3);
  ASSERT_NE(Home(), nullptr);
  EXPECT_TRUE(badge());
  Player().SetCurrMainlineLevel(2);
  // The level is changed under an open view, and this call makes it read the level again. Level 2
  // has an empty last column where level 4 has "hard".
  Home()->UpdateView();
  EXPECT_FALSE(badge());
}

// Level 9 has no row among the four, so the button carries the coming-soon text. The tap is still
// sent, to prove that it neither leaves the home procedure nor asks for a package.
TEST_F(MainViewTest, ALevelBeyondTheCatalogueIsComingSoonAndPlayStaysHome) {
  Player().SetCurrMainlineLevel(9);
  App::ChangeProcedure<ProcedureMainPlay>();
  rt.Step(3);
  ASSERT_NE(Home(), nullptr);
  EXPECT_EQ(TextAt("obj_btn_group/btn_play/txt_play"), Translate("coming_soon"));
  Tap(Home()->FindChild(std::string(MainView::PlayPage) + "obj_btn_group/btn_play"));
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
  EXPECT_TRUE(requests->requested.empty());
}

TEST_F(MainViewTest, LoadingViewShowsDotsThenTheReportedProgressAfterTwoSeconds) {
  // Comes before the view is opened, so that the template's spinner can get its component; the
  // check on the spinner below depends on it.
  Marigold::RotatingRing::RegisterComponentType();  // as the game's root does
  Marigold::GameScreens screens;
  screens.OpenLoadingView();
  auto* view = App::UI()->GetUI<LoadingView>();
  ASSERT_NE(view, nullptr);
  // Reported at once, yet the next checks still expect dots: in the first two seconds the view
  // holds the number back.
  screens.SetLoadingProgress(0.125f);
  rt.Step(1);
  auto* text = view->FindChildComponent<Engine::Text>("root/txt_loading");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), Translate("loading_no_dot") + ".");
  rt.Step(40);  // about 0.68 s
  EXPECT_EQ(text->GetText(), Translate("loading_no_dot") + "..");
  // The spinner turns clockwise at 320 degrees a second.
  Engine::Node* spinner = view->FindChild("root/obj_effect");
  ASSERT_NE(spinner->GetComponent<Marigold::RotatingRing>(), nullptr);
  // Half a second at 320 degrees a second is 160 degrees, negative because the turn is clockwise.
  // The tolerance of 6 leaves room for one frame, about 320 / 60 = 5.3 degrees.
  const float before = spinner->Rect().LocalEulerAngles().z;
  rt.StepSeconds(0.5);
  EXPECT_NEAR(spinner->Rect().LocalEulerAngles().z - before, -160.0f, 6.0f);
  rt.Step(90);  // past 2 s
  // 0.125 becomes "12.50 %", with two decimals. The search accepts other words around the number.
  EXPECT_NE(text->GetText().find("12.50 %"), std::string::npos) << text->GetText();
  EXPECT_EQ(LoadingView::FormatPercent(1.0f), "100.00 %");
  screens.CloseLoadingView();
  // The view is given a second's worth of frames to go away before it is looked for.
  rt.Step(60);
  EXPECT_EQ(App::UI()->GetUI<LoadingView>(), nullptr);
}

}  // namespace
