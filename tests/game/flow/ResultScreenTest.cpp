// The result screen after a level won on the build's own packages, offscreen on the virtual clock:
// the real resource kit over the built-in folder and a content host on 127.0.0.1 serving the
// build's content-host folder, the game's own screens (play screen, result screen, slider) and
// templates, taps injected as pointers.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/slidergame/SliderGameItem.h"
#include "features/slidergame/SliderGameMgr.h"
#include "features/slidergame/SliderGameView.h"
#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/data/OffsetAnimationComp.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/GameScreens.h"
#include "game/home/RateModel.h"
#include "game/home/RatingPopups.h"
#include "game/home/SettingView.h"
#include "game/home/HomeComponents.h"
#include "game/home/MainView.h"
#include "game/home/SmallPopups.h"
#include "game/play/GameCollectHintsPopup.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameSuccessView.h"
#include "game/play/GameView.h"
#include "game/play/PlayServices.h"
#include "game/tools/GameCheckModel.h"
#include "platform/core/Device.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/PackedContentTest.h"
#include "tests/support/UiRoot.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/remote/RemoteConfigModel.h"

namespace {

namespace fs = std::filesystem;
using Loom::App;
using Marigold::GamePlayManager;
using Marigold::GameSuccessView;
using Marigold::PlayerDataManager;

class ResultScreenTest : public TestSupport::PackedContentTest {
 protected:
  void SetUp() override {
    PackedContentTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const Screen screen = ScreenSize();
    Engine::Device::SetScreenSize(screen.width, screen.height);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    Engine::RegisterRenderDecoders();
    Marigold::OffsetAnimationComp::RegisterComponentType();
    RevadadIvi::SliderGame::SliderGameItem::RegisterComponentType();
    display = Engine::Display::Open({.offscreen = true, .width = screen.width, .height = screen.height});
    ASSERT_NE(display, nullptr);
    ui = std::make_unique<Engine::UiSystem>(display.get());
    canvasNode = TestSupport::MakeUiRoot().canvas;
    appNode = StartApp({.res = &Loom::ResKit::Maker(), .ui = &Loom::UIKit::Maker(), .lingo = &Loom::LingoKit::Maker()});
    runtime.Step();
    InitDefaultPackage();

    Player().Initialize();
    ASSERT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(
        Engine::Files::ReadAll(Generated() / "Configs/Mainline.json").value_or("")));
    Marigold::RateModel::Instance().Initialize();
    Marigold::InstallGameScreens();
    Marigold::IGameFlow::Install(&flow);
    Manager().SetServices(services);
    Manager().Initialize();
  }
  void TearDown() override {
    if (IsSkipped()) return;
    if (App::UI()) App::UI()->CloseAll();
    runtime.Step();
    Manager().Dispose({});
    Manager().SetScreens(nullptr);
    Manager().SetServices(nullptr);
    Marigold::IGameFlow::Install(nullptr);
    GameSuccessView::SetScreens(nullptr);
    Marigold::RateModel::SetRatingPopups(nullptr);
    Engine::RenderAssets::SetSpriteLoader(nullptr);
    RevadadIvi::SliderGame::SliderGameMgr::Instance().SetHandler(nullptr);
    Marigold::HistoryManager::SetMaxHpProvider(nullptr);
    Third::RemoteConfigManager::ResetForTests();
    if (appNode) Engine::Destroy(appNode.get());
    runtime.Step();
    ui.reset();
    Engine::Input::Reset();
    PackedContentTest::TearDown();
  }

  struct Screen {
    int width, height;
  };
  virtual Screen ScreenSize() const { return {1080, 1920}; }

  static GamePlayManager& Manager() { return GamePlayManager::Instance(); }
  static PlayerDataManager& Player() { return PlayerDataManager::Instance(); }
  static GameSuccessView* Result() { return App::UI()->GetUI<GameSuccessView>(); }
  static std::string Translate(const char* key) { return App::Lingo()->Translate(key); }

  // The level of that number on its board, every patch found, and the result screen's buttons in.
  void WinLevel(int levelIdx) {
    Player().SetCurrMainlineLevel(levelIdx);
    Manager().StartGame(levelIdx);
    FindEveryPatch();
  }
  void FindEveryPatch() {
    ASSERT_TRUE(
        runtime.StepUntil([&] { return Manager().GetGamePlayModel() && App::UI()->GetUI<Marigold::GameView>(); }, 6000))
        << DumpLogs();
    runtime.Step(2);
    const Marigold::PatchList remaining = Manager().GetGamePlayModel()->GetRemainPatchList();
    for (const auto& patch : remaining) Manager().OnPatchRemoved(patch);
    // The play screen's success sequence ends by opening the result screen.
    ASSERT_TRUE(runtime.StepUntil([&] { return Result() != nullptr; }, 1200)) << DumpLogs();
  }
  bool ButtonsIn() {
    return runtime.StepUntil(
        [&] {
          auto* bottom = Result() ? Result()->FindChild("obj_bottom") : nullptr;
          return bottom && bottom->ActiveSelf();
        },
        600);
  }
  bool Shown(const char* path) {
    auto* node = Result() ? Result()->FindChild(path) : nullptr;
    return node && node->ActiveInHierarchy();
  }
  std::string Text(const char* path) {
    auto* text = Result() ? Result()->FindChildComponent<Engine::Text>(path) : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // A tap on the centre of a node, as the player's finger.
  void Tap(Engine::Node* node) {
    ASSERT_NE(node, nullptr);
    Engine::Vec3 c[4];
    node->Rect().GetWorldCorners(c);
    Engine::Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
    Engine::Vec3 local = canvasNode->Rect().InverseTransformPoint(mid);
    Engine::Vec2 at{540 + local.x, 960 + local.y};
    Engine::Input::InjectPointerDown(0, at);
    runtime.Step();
    Engine::Input::InjectPointerUp(0, at);
    runtime.Step(2);
  }
  std::string DumpLogs() const {
    std::string text;
    for (const auto& line : logs.Lines())
      if (line.level != 'I') text += std::string(1, line.level) + " " + line.text + "\n";
    return text;
  }
  // Four levels won since the seed record: the policy opens the game's own prompt, over the
  // result screen; its close records one star.
  void CloseRatingPrompt() {
    runtime.Step(2);
    auto* prompt = App::UI()->GetUI<Marigold::RatingUsPopup>();
    ASSERT_NE(prompt, nullptr);
    runtime.Step();
    Tap(prompt->FindChild("root/btn_close"));
    runtime.StepSeconds(0.5);
    EXPECT_EQ(App::UI()->GetUI<Marigold::RatingUsPopup>(), nullptr);
    ASSERT_EQ(Marigold::RateModel::Instance().rateLocalDatas.size(), 2u);
    EXPECT_EQ(Marigold::RateModel::Instance().rateLocalDatas.back().starCount, 1);
  }
  static std::string ScreenshotPath(const std::string& name) {
    auto dir = TestSupport::BuildDir() / "screenshots";
    fs::create_directories(dir);
    return (dir / name).string();
  }

  struct Flow : Marigold::IGameFlow {
    void EnterHome(const Loom::ObjectArray&) override { ++homes; }
    void EnterLevel(const Marigold::GameplayParam&) override {}
    int homes = 0;
  } flow;
  struct Services : Marigold::PlayServices {
    int MaxHp() override { return 5; }
    int MainViewType() override { return 1; }
  };
  std::shared_ptr<Services> services = std::make_shared<Services>();
  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  Engine::NodePtr appNode;
  Engine::Node* canvasNode = nullptr;
};

TEST_F(ResultScreenTest, WinningTheFirstLevelShowsItsRewardsAndTheNextLevelButtonOpensTheSecondBoard) {
  WinLevel(1);
  EXPECT_EQ(Player().CurrMainlineLevel(), 2);
  ASSERT_TRUE(ButtonsIn());
  EXPECT_TRUE(Result()->IsFirstClear());
  EXPECT_EQ(Player().HintsNumber(), 2);  // the first level's reward: exactly 2 hints
  EXPECT_TRUE(Shown("sld_progress"));
  EXPECT_EQ(Text("sld_progress/txt_progress"), "1/4");
  EXPECT_TRUE(Shown("cg_next_level_parent/btn_next_level"));
  EXPECT_FALSE(Shown("cg_next_level_parent/btn_go_home"));
  EXPECT_EQ(Text("cg_next_level_parent/btn_next_level/txt_next_level"), Translate("level") + " 2");
  EXPECT_EQ(logs.Count('I', "[Rating] ShowRate type: None"), 1);
  runtime.StepSeconds(1.6);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("result-screen.png")));
  // The play screen stays open underneath, its board still panning: the result screen's backdrop
  // hides it whole, an opaque picture over the entire canvas.
  auto* backdrop = Result()->FindChildComponent<Engine::Image>("img_bg");
  ASSERT_TRUE(backdrop && backdrop->GetSprite());
  const Engine::PixelBuffer pixels = backdrop->GetSprite()->GetTexture()->Pixels();
  for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) ASSERT_EQ(pixels.rgba[i], 255) << "pixel " << i / 4;
  EXPECT_FLOAT_EQ(backdrop->GetColor().a, 1.0f);
  Engine::Vec3 screen[4], cover[4];
  canvasNode->Rect().GetWorldCorners(screen);
  backdrop->Owner().Rect().GetWorldCorners(cover);
  EXPECT_LE(cover[0].x, screen[0].x + 0.01f);
  EXPECT_LE(cover[0].y, screen[0].y + 0.01f);
  EXPECT_GE(cover[2].x, screen[2].x - 0.01f);
  EXPECT_GE(cover[2].y, screen[2].y - 0.01f);

  // Saved as soon as the screen starts: a restart now keeps the mark and the hints.
  Engine::Prefs::Reload();
  EXPECT_EQ(GameSuccessView::PlayedMark("10001_garden"), 1);
  EXPECT_EQ(Engine::Prefs::GetInt("_HintsNum", -1), 2);

  Tap(Result()->FindChild("cg_next_level_parent/btn_next_level"));
  Tap(Result() ? Result()->FindChild("cg_next_level_parent/btn_next_level") : nullptr);  // a second tap changes nothing
  ASSERT_TRUE(runtime.StepUntil(
      [&] {
        auto* model = Manager().GetGamePlayModel();
        return model && model->GetLevelData()->levelIdx == 2 && App::UI()->GetUI<Marigold::GameView>();
      },
      6000));
  EXPECT_EQ(Result(), nullptr);
  EXPECT_EQ(flow.homes, 0);
}

// The next level from the result screen: the won level's package and its pictures go once the
// board and the result screen are gone, so one process plays level after level in the same memory.
TEST_F(ResultScreenTest, TheNextLevelReleasesTheWonLevelsPictures) {
  WinLevel(1);
  ASSERT_TRUE(ButtonsIn());
  const std::string package = Manager().GetGamePlayModel()->GetLevelData()->GetLevelPackage();
  auto* picture = Result()->FindChildComponent<Engine::Image>(
      "obj_root/cg_base_frame_parent_parent/obj_base_frame_parent/pnl_difference/img_base");
  ASSERT_TRUE(picture && picture->GetSprite());
  std::weak_ptr<Engine::Texture> levelPicture = picture->GetSprite()->GetTexture();
  EXPECT_NE(App::Res()->TryGetPackage(package), nullptr);

  Tap(Result()->FindChild("cg_next_level_parent/btn_next_level"));
  ASSERT_TRUE(runtime.StepUntil(
      [&] {
        auto* model = Manager().GetGamePlayModel();
        return model && model->GetLevelData()->levelIdx == 2 && App::UI()->GetUI<Marigold::GameView>() && !Result();
      },
      6000));
  runtime.Step(2);
  EXPECT_EQ(App::Res()->TryGetPackage(package), nullptr);
  EXPECT_TRUE(levelPicture.expired()) << "something still holds the won level's picture";
}

TEST_F(ResultScreenTest, TheSettingsOpenedFromALevelOfferHomeAndContinue) {
  WinLevel(1);
  ASSERT_TRUE(ButtonsIn());
  Tap(Result()->FindChild("obj_root/btn_setting"));
  auto* panel = App::UI()->GetUI<Marigold::SettingView>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->FindChild("root/img_bg/obj_content_home")->ActiveSelf());
  EXPECT_TRUE(panel->FindChild("root/img_bg/obj_content_btn_continue")->ActiveSelf());
  EXPECT_FALSE(panel->FindChild("root/img_bg/obj_content_txt")->ActiveSelf());
}

TEST_F(ResultScreenTest, TheNextLevelNotBuiltInComesFromTheContentHost) {
  WinLevel(4);
  CloseRatingPrompt();
  // The full bar's claim: its 2 hints, then the buttons come in.
  const int hints = Player().HintsNumber();
  ASSERT_TRUE(runtime.StepUntil([&] { return App::UI()->GetUI<Marigold::GameCollectHintsPopup>() != nullptr; }, 600));
  EXPECT_FALSE(Result()->FindChild("obj_bottom")->ActiveSelf());
  runtime.StepSeconds(1);
  auto* popup = App::UI()->GetUI<Marigold::GameCollectHintsPopup>();
  popup->FindChildComponent<Engine::Button>("root/btn_claim")->Press();
  EXPECT_EQ(Player().HintsNumber(), hints + 2);  // saved before the hints fly
  App::UI()->Close<Marigold::GameCollectHintsPopup>({}, true);
  ASSERT_TRUE(ButtonsIn());
  auto level5 = Marigold::ConfigManager::Instance().GetLevelConfigData(5, Marigold::LevelType::Mainline);
  ASSERT_NE(level5, nullptr);
  Tap(Result()->FindChild("cg_next_level_parent/btn_next_level"));
  ASSERT_TRUE(runtime.StepUntil(
      [&] {
        auto* model = Manager().GetGamePlayModel();
        return model && model->GetLevelData()->levelIdx == 5;
      },
      1500))
      << DumpLogs();
}

// The rating ask and the free hints after the second level come one after the other: the hints
// offer waits until the prompt is closed, and its claim flies both hints.
TEST_F(ResultScreenTest, TheFreeHintsAfterTheSecondLevelWaitForTheRatingPrompt) {
  Third::RemoteConfigManager::Instance().Model().SetConfigValue("rating_config", R"({"levelDurationList": [1]})");
  auto offer = [] { return App::UI()->GetUI<Marigold::HintsPopup>(); };
  WinLevel(2);
  runtime.Step(2);
  ASSERT_NE(App::UI()->GetUI<Marigold::RatingUsPopup>(), nullptr) << DumpLogs();
  runtime.StepSeconds(6);
  EXPECT_EQ(offer(), nullptr) << "no second popup over the rating prompt";
  CloseRatingPrompt();
  ASSERT_TRUE(runtime.StepUntil([&] { return offer() != nullptr; }, 600));
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 2);
  const int hints = Player().HintsNumber();
  runtime.StepSeconds(0.5);
  offer()->FindChildComponent<Engine::Button>("root/btn_confirm")->Press();
  runtime.Step();
  auto* claim = App::UI()->GetUI<Marigold::GameCollectHintsPopup>();
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(
      claim->FindChildComponent<Engine::Text>("root/img_reward_glow/img_reward/img_reward_bg/txt_reward")->GetText(),
      "x2");
  EXPECT_EQ(Player().HintsNumber(), hints + 2);
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 0);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("free-hints-claim.png")));
  ASSERT_TRUE(ButtonsIn());
}

// In check mode the review rows carry no level number: the next button names the next entry's
// place in the review list and plays it; after the list's last entry it leads home.
TEST_F(ResultScreenTest, InCheckModeTheNextButtonStepsThroughTheReviewListAndLeadsHomeAfterItsEnd) {
  std::vector<Marigold::LevelConfigPtr> list;
  for (int level : {1, 2}) {
    auto row = std::make_shared<Marigold::LevelConfigData>(
        *Marigold::ConfigManager::Instance().GetLevelConfigData(level, Marigold::LevelType::Mainline));
    row->levelIdx = 0;
    Engine::Prefs::SetInt(std::string(GameSuccessView::PlayedMarkPrefix) + row->assetId, 1);  // no claim popup
    list.push_back(row);
  }
  auto& review = Marigold::GameCheckModel::Instance();
  review.SetCurLevelCfgList(list);
  App::SetData(Marigold::Define::Const::ISCHECKMODE, true);
  const char* next = "obj_root/obj_checkmode/btn_next_level_1";

  auto win = [&](const Marigold::LevelConfigPtr& row) {
    Player().SetCurrMainlineLevel(5);
    Manager().StartGame(row);
    FindEveryPatch();
    // A rating ask comes first (after the first review win); the next button waits until it is answered.
    auto rating = [] { return App::UI()->GetUI<Marigold::RatingUsPopup>() != nullptr; };
    auto bottom = [&] {
      return Result() && Result()->FindChild("obj_bottom") && Result()->FindChild("obj_bottom")->ActiveSelf();
    };
    ASSERT_TRUE(runtime.StepUntil([&] { return rating() || bottom(); }, 600));
    if (rating()) CloseRatingPrompt();
    ASSERT_TRUE(ButtonsIn()) << DumpLogs();
    EXPECT_TRUE(Shown(next));
  };
  auto press = [&] {
    Result()->FindChildComponent<Engine::Button>(next)->Press();
    runtime.Step(5);
  };

  win(list[0]);
  EXPECT_EQ(Text("obj_root/obj_checkmode/btn_next_level_1/txt_next_level_1"), Translate("level") + " 2");
  press();
  EXPECT_EQ(Result(), nullptr) << "the next entry starts";
  EXPECT_EQ(flow.homes, 0);

  Manager().Dispose({});
  Manager().Initialize();
  win(list[1]);
  EXPECT_EQ(Text("obj_root/obj_checkmode/btn_next_level_1/txt_next_level_1"), Translate("coming_soon"));
  press();
  EXPECT_EQ(flow.homes, 1) << "the last entry leads home, not back into itself";
  review.SetCurLevelCfgList({});
  review.curIdx = 0;
}

// Winning the fourth level fills the bar: the claim opens once; the same level won again shows the
// home button, no bar and no claim, also when the first screen was left during its animation.
TEST_F(ResultScreenTest, AFirstClearIsRewardedOnceEvenWhenTheScreenIsLeftEarly) {
  auto claim = [] { return App::UI()->GetUI<Marigold::GameCollectHintsPopup>() != nullptr; };
  WinLevel(4);
  CloseRatingPrompt();
  runtime.StepSeconds(0.2);  // mid-animation
  EXPECT_FALSE(claim());
  App::UI()->CloseAll();
  runtime.Step();
  EXPECT_EQ(GameSuccessView::PlayedMark(Manager().GetGamePlayModel()->GetLevelData()->assetId), 4);

  Manager().Dispose({});
  Manager().Initialize();
  WinLevel(4);
  ASSERT_TRUE(ButtonsIn());
  EXPECT_FALSE(Result()->IsFirstClear());
  EXPECT_FALSE(Shown("sld_progress"));
  EXPECT_TRUE(Shown("cg_next_level_parent/btn_go_home"));
  EXPECT_FALSE(Shown("cg_next_level_parent/btn_next_level"));
  EXPECT_FALSE(claim());
  Tap(Result()->FindChild("cg_next_level_parent/btn_go_home"));
  EXPECT_EQ(flow.homes, 1) << DumpLogs();
}

}  // namespace

namespace {

// From level 23 on, the inline slider stands in for the picture; its continue pays the base
// reward into the coins and then leads on to the next level.
TEST_F(ResultScreenTest, TheSliderPaysItsRewardIntoTheCoinsAndLeadsOn) {
  Third::RemoteConfigManager::Instance().Model().SetConfigValue("rating_config", R"({"levelDurationList": [1000]})");
  Player().SetCoin(40);
  WinLevel(23);
  ASSERT_TRUE(ButtonsIn());
  auto* item = Result()->FindChild("obj_room_rewards/obj_SliderGameItem");
  ASSERT_TRUE(item && item->ActiveInHierarchy());
  EXPECT_FALSE(Result()->FindChild("obj_root")->ActiveSelf());
  auto* slider = item->GetComponent<RevadadIvi::SliderGame::SliderGameItem>();
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(slider->IsArrowRunning());
  EXPECT_EQ(RevadadIvi::SliderGame::SliderGameMgr::Instance().GetOpenSceneName(), "mainline_23");

  // The zones under the arrow, left to right: 2, 3, 5, 3, 2 times the base of 100.
  struct Case {
    float radians;
    int multiple;
  };
  for (const Case& c : std::vector<Case>{{0.85f, 2}, {0.35f, 3}, {0.0f, 5}, {-0.35f, 3}, {-0.85f, 2}}) {
    slider->PlaceArrow(c.radians);
    EXPECT_EQ(slider->GetClaimNum(), std::make_pair(100 * c.multiple, c.multiple)) << c.radians;
  }
  runtime.StepSeconds(0.5);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("result-screen-slider.png")));

  Tap(Result()->FindChild("obj_room_rewards/obj_SliderGameItem/m_item_body/btn_continue"));
  EXPECT_EQ(Player().Coin(), 140);  // granted at once, before the coins fly
  EXPECT_FALSE(slider->IsArrowRunning());
  ASSERT_TRUE(runtime.StepUntil(
      [&] {
        auto* model = Manager().GetGamePlayModel();
        return model && model->GetLevelData()->levelIdx == 24;
      },
      1500))
      << DumpLogs();
  Engine::Prefs::Reload();
  EXPECT_EQ(Engine::Prefs::GetInt("_CoinNum", -1), 140);
}

}  // namespace

namespace {

// The full-screen slider pays through the game's handler as the inline one does, and closes itself
// once its coins have landed.
TEST_F(ResultScreenTest, TheFullScreenSliderPaysItsBaseRewardAndClosesItself) {
  Third::RemoteConfigManager::Instance().Model().SetConfigValue("slider_game_config",
                                                                R"({"open_level": 1, "uitype": 1})");
  Player().SetCoin(0);
  WinLevel(1);
  ASSERT_TRUE(
      runtime.StepUntil([] { return App::UI()->GetUI<RevadadIvi::SliderGame::SliderGameView>() != nullptr; }, 600));
  EXPECT_TRUE(Result()->FindChild("obj_root")->ActiveSelf());  // the picture stays: no inline slider
  runtime.Step(2);
  auto* view = App::UI()->GetUI<RevadadIvi::SliderGame::SliderGameView>();
  view->FindChildComponent<Engine::Button>("root/btn_continue")->Press();
  EXPECT_EQ(Player().Coin(), 100);
  ASSERT_TRUE(
      runtime.StepUntil([] { return App::UI()->GetUI<RevadadIvi::SliderGame::SliderGameView>() == nullptr; }, 600));
  EXPECT_EQ(Player().Coin(), 100);
}

}  // namespace

namespace {

// The home screen, the settings panel and the result screen on the phone and tablet screens the
// game is laid out for, written to the build folder's screenshots: every control of theirs lies
// inside the screen.
class ScreenSizesTest : public ResultScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  Screen ScreenSize() const override { return {GetParam().first, GetParam().second}; }
  void SetUp() override {
    ResultScreenTest::SetUp();
    Marigold::RegisterHomeComponents();
  }

  std::string Name(const char* screen) const {
    return std::string(screen) + "-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second) +
           ".png";
  }
  // The node's rectangle in screen pixels lies on the screen.
  void ExpectOnScreen(Loom::UIView* view, const char* path) {
    Engine::Node* node = view ? view->FindChild(path) : nullptr;
    ASSERT_NE(node, nullptr) << path;
    Engine::Vec3 c[4];
    node->Rect().GetWorldCorners(c);
    auto* camera = App::UI()->GetUICamera();
    for (const Engine::Vec3& corner : {c[0], c[2]}) {
      Engine::Vec3 at = camera->WorldToScreenPoint(corner);
      EXPECT_GE(at.x, -0.5f) << path;
      EXPECT_GE(at.y, -0.5f) << path;
      EXPECT_LE(at.x, GetParam().first + 0.5f) << path;
      EXPECT_LE(at.y, GetParam().second + 0.5f) << path;
    }
  }
};

TEST_P(ScreenSizesTest, HomeSettingsAndResultScreensFitTheScreen) {
  WinLevel(1);
  ASSERT_TRUE(ButtonsIn());
  runtime.StepSeconds(1);
  for (const char* path : {"cg_next_level_parent/btn_next_level", "obj_root/btn_setting", "sld_progress"})
    ExpectOnScreen(Result(), path);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath(Name("result"))));

  App::UI()->OpenSync<Marigold::SettingView>({std::any(true)});
  runtime.StepSeconds(1);
  auto* settings = App::UI()->GetUI<Marigold::SettingView>();
  ASSERT_NE(settings, nullptr);
  for (const char* path : {"root/img_bg", "root/btn_close"}) ExpectOnScreen(settings, path);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath(Name("settings"))));
  App::UI()->CloseAll();
  runtime.Step(2);

  App::UI()->OpenSync<Marigold::MainView>();
  runtime.StepSeconds(1);
  auto* home = App::UI()->GetUI<Marigold::MainView>();
  ASSERT_NE(home, nullptr);
  for (const char* path : {"root/obj_play_page/obj_btn_group/btn_play", "root/obj_play_page/obj_right_btns/btn_hints",
                           "root/obj_play_page/obj_right_btns/btn_setting"})
    ExpectOnScreen(home, path);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath(Name("home"))));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizesTest,
                         ::testing::Values(std::pair{360, 640}, std::pair{1080, 1920}, std::pair{1080, 2400},
                                           std::pair{1536, 2048}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
