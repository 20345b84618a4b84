// The home screen in each remote layout, its tab bar, the level grid over a long catalogue and the
// settings panel, opened offscreen through the home procedure on the game's templates.
#include <algorithm>
#include <cstdlib>

#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/ui/LoopGridView.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/home/MainBView.h"
#include "game/home/MainBottom.h"
#include "game/home/MainView.h"
#include "game/home/SettingView.h"
#include "game/home/ThumItemNew.h"
#include "game/play/GameGuideManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "tests/game/home/HomeFixture.h"
#include "tests/support/ScreenBox.h"

namespace HomeTest {
namespace {

using Loom::App;
using Marigold::MainBottom;
using Marigold::MainView;
using Marigold::PlayerDataManager;
using Marigold::SettingView;

class HomeScreenTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    // The selected tab is a static that outlives the view, so a test that left another tab
    // selected would change the next one. Index 1 is the play tab.
    MainBottom::selectBtnIndex = 1;
  }
  void OpenHome(Loom::ObjectArray args = {}) {
    // Goes through the procedure, as the game does, instead of opening the view directly.
    App::ChangeProcedure<Marigold::ProcedureMainPlay>(std::move(args));
    rt.Step(3);
    ASSERT_NE(Home(), nullptr);
  }
  MainView* Home() const { return App::UI()->GetUI<MainView>(); }
  static constexpr const char* HintRewardGuide = "root/obj_play_page/obj_TutorialHintsRewardPopup";
  // The normal page with a hint reward waiting: the guide shows on it.
  void OpenHomeWithUnclaimedHints() {
    Player().SetCurrMainlineLevel(4);
    Player().SetUnclaimedHintsNumber(1);
    // The layout and the player's numbers are in place before the view opens and chooses its page.
    ServeLayout(1);
    OpenHome();
  }
  Engine::Rect Box(const std::string& path) const {
    return TestSupport::ScreenBox(*Find(path), App::UI()->GetUICamera());
  }
  static PlayerDataManager& Player() { return PlayerDataManager::Instance(); }
};

// One remote type, the single page that must show for it, whether the tab bar shows and the
// picture to save.
struct LayoutCase {
  int type;
  const char* page;
  bool tabBar;
  const char* screenshot;
};

// HomeScreenTest is already a gtest Test, so only the parameter interface is added, not
// TestWithParam, which would bring in a second Test base.
class HomeLayoutTest : public HomeScreenTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HomeLayoutTest, TheRemoteRecordPicksThePageAndWhetherTheTabBarShows) {
  const LayoutCase& c = GetParam();
  Player().SetCurrMainlineLevel(3);
  Player().SetCoin(120);
  ServeLayout(c.type);
  OpenHome();
  // Checks all three pages, so a second page showing beside the right one fails too.
  for (const char* page : {"root/obj_play_page", "root/obj_simple_A_play_page", "root/obj_simple_B_play_page"})
    EXPECT_EQ(Shown(page), std::string(page) == c.page) << page;
  EXPECT_EQ(Shown(MainView::BottomMenu), c.tabBar);
  // The room list belongs to the other tab, and SetUp selected the play tab.
  EXPECT_FALSE(Shown(MainView::HomePage));
  // The room manager has not started: no room button, the long play button.
  EXPECT_FALSE(Shown("root/obj_play_page/obj_btn_group/btn_room"));
  EXPECT_FLOAT_EQ(Find("root/obj_play_page/obj_btn_group/btn_play")->Rect().SizeDelta().x, MainView::PlayWidthLong);
  // Find also reaches inactive nodes, so these texts are checked on their pages in every layout,
  // even where the page is hidden.
  EXPECT_EQ(TextAt("root/obj_simple_A_play_page/obj_btn_group_a/btn_play_a/txt_play_a"), Translate("level") + " 3");
  EXPECT_EQ(TextAt("root/obj_simple_B_play_page/top/item_coin_B/txt_coin_B"), "120");
  rt.Step(30);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath(c.screenshot)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, HomeLayoutTest,
                         ::testing::Values(LayoutCase{0, "root/obj_simple_A_play_page", false, "home-layout-a.png"},
                                           LayoutCase{1, "root/obj_play_page", true, "home-layout-normal.png"},
                                           LayoutCase{2, "root/obj_simple_B_play_page", true, "home-layout-b.png"},
                                           // A type that names no page is the normal page.
                                           LayoutCase{3, "root/obj_play_page", true, "home-layout-type-3.png"},
                                           LayoutCase{-1, "root/obj_play_page", true, "home-layout-type-minus-1.png"}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the sign
                           // is spelled out: -1 gives "TypeMinus1" and 3 gives "Type3".
                           return "Type" + std::string(info.param.type < 0 ? "Minus" : "") +
                                  std::to_string(std::abs(info.param.type));
                         });

TEST_F(HomeScreenTest, AStoredLayoutTypeThatNamesNoPageIsLoggedAndTheNextStartShowsTheNormalPage) {
  // The fetch itself accepts the number unchanged; it is the home screen that has to cope with it.
  ServeLayout(7);
  Restart();  // the record comes from the stored copy of the last fetch
  // Cleared after the restart, so the warning counted below comes from opening the home screen.
  logs.Clear();
  OpenHome();
  EXPECT_TRUE(Shown("root/obj_play_page"));
  EXPECT_TRUE(Shown(MainView::BottomMenu));
  EXPECT_TRUE(Shown("root/obj_play_page/obj_btn_group/btn_play"));
  // At least one, since the record may be read more than once while the view opens.
  EXPECT_GE(logs.Count('W', "mian_view_config type 7"), 1);
}

TEST_F(HomeScreenTest, RoomBarsAreRaisedToTheirLeastWidthAndAnEmptyOneHasNone) {
  // One room item of 20 would fill 15.7 units, too short to draw, so the bar gets the least width
  // of 70.
  EXPECT_FLOAT_EQ(MainView::RoomBarWidth(1, 20, MainView::BarWidth), 70);   // 15.7
  EXPECT_FLOAT_EQ(MainView::RoomBarWidth(1, 20, MainView::BarWidthB), 70);  // 21.2
  // Above the least width the bar is in proportion: 10 of 20 is half of the full 314.
  EXPECT_FLOAT_EQ(MainView::RoomBarWidth(10, 20, MainView::BarWidth), 157);
  // Nothing done stays at zero and is not raised to 70.
  EXPECT_FLOAT_EQ(MainView::RoomBarWidth(0, 20, MainView::BarWidth), 0);
  // A room with no items must give zero as well, not the result of dividing by zero.
  EXPECT_FLOAT_EQ(MainView::RoomBarWidth(0, 0, MainView::BarWidth), 0);
}

TEST_F(HomeScreenTest, TheTabBarSwitchesPagesOnlyFromTheRoomOpenLevelAndKeepsItsTab) {
  Player().SetCurrMainlineLevel(2);  // the room opens at level 5
  ServeLayout(1);
  OpenHome();
  // Level 2 is below 5, so the tap gives only the toast: the lock stays and the page does not
  // change.
  TapNode("root/m_item_bottom/btn_home");
  EXPECT_TRUE(Shown("root/m_item_bottom/btn_home/img_home_lock"));
  EXPECT_TRUE(Shown("root/obj_play_page"));
  ASSERT_FALSE(screens.calls.empty());
  EXPECT_EQ(screens.calls.back(), "toast:" + Marigold::RoomOpenText());

  // This tab has no page yet, so it answers with a toast and must leave the selected index alone.
  TapNode("root/m_item_bottom/btn_daily");
  EXPECT_EQ(screens.calls.back(), "toast:" + Translate("coming_soon"));
  EXPECT_EQ(MainBottom::selectBtnIndex, 1);

  Player().SetCurrMainlineLevel(6);
  // The level changed under an open view, so the bar is refreshed by hand before its lock is
  // tested.
  Home()->Bottom()->UpdateView();
  TapNode("root/m_item_bottom/btn_home");
  EXPECT_FALSE(Shown("root/m_item_bottom/btn_home/img_home_lock"));
  EXPECT_TRUE(Shown(MainView::HomePage));
  EXPECT_FALSE(Shown("root/obj_play_page"));
  // Only the selected tab carries its label, and the marker stands at that tab's x.
  EXPECT_TRUE(Shown("root/m_item_bottom/btn_home/txt_home"));
  EXPECT_FALSE(Shown("root/m_item_bottom/btn_play/txt_play"));
  EXPECT_FLOAT_EQ(Find("root/m_item_bottom/obj_selected")->Rect().AnchoredPosition().x,
                  Find("root/m_item_bottom/btn_home")->Rect().AnchoredPosition().x);
  rt.Step(10);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("home-room-list-tab.png")));

  // The next visit home reopens the room list.
  App::UI()->Close<MainView>();
  // Gives the closing view time to go, so that OpenHome finds a new one and not the old one.
  rt.Step(30);
  OpenHome();
  EXPECT_TRUE(Shown(MainView::HomePage));
  TapNode("root/m_item_bottom/btn_play");
  EXPECT_FALSE(Shown(MainView::HomePage));
  EXPECT_TRUE(Shown("root/obj_play_page"));
  EXPECT_EQ(MainBottom::selectBtnIndex, 1);
}

TEST_F(HomeScreenTest, EveryHomeControlReachesItsTarget) {
  Player().SetCurrMainlineLevel(3);
  // With nothing to claim, the hint guide does not come up and cover the buttons tapped below.
  Player().SetUnclaimedHintsNumber(0);
  ServeLayout(1);
  OpenHome();
  TapNode("root/obj_play_page/obj_right_btns/btn_hints");
  EXPECT_EQ(screens.calls.back(), "hints_progress");
  // Set while the view is open: the same button must choose its popup by the number at the time of
  // the tap, progress for 0 and collecting for 2.
  Player().SetUnclaimedHintsNumber(2);
  TapNode("root/obj_play_page/obj_right_btns/btn_hints");
  EXPECT_EQ(screens.calls.back(), "collect_hints");
  TapNode("root/obj_play_page/obj_right_btns/btn_setting");
  ASSERT_NE(App::UI()->GetUI<SettingView>(), nullptr);
  // Opened from the home screen, the panel must not take itself to be in a level.
  EXPECT_FALSE(App::UI()->GetUI<SettingView>()->IsLevel());
}

TEST_F(HomeScreenTest, UnclaimedHintsShowTheHintRewardGuideOnceAndItsMaskFadesAway) {
  OpenHomeWithUnclaimedHints();
  const std::string guide = HintRewardGuide;
  ASSERT_TRUE(Shown(guide));
  // Already complete while the guide is still up, so showing it is what counts, not closing it.
  EXPECT_TRUE(Marigold::GameGuideManager::GetOrSetHintsRewardGuideComplete());
  // The hint button is lifted above the mask and the play effect hides meanwhile.
  EXPECT_NE(Find("root/obj_play_page/obj_right_btns/btn_hints")->GetComponent<Engine::Canvas>(), nullptr);
  EXPECT_FALSE(Shown("root/obj_play_page/obj_btn_group/btn_play/obj_effect"));
  rt.Step(5);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("home-hint-reward-guide.png")));
  // The bubble is read whole and its arrow, between it and the lifted button, points up at the
  // button without hiding under the button's claim pill.
  const Engine::Rect bubble = Box(guide + "/img_hints_bg"), arrow = Box(guide + "/img_arrow");
  const Engine::Rect button = Box("root/obj_play_page/obj_right_btns/btn_hints");
  const Engine::Rect pill = Box("root/obj_play_page/obj_right_btns/btn_hints/img_claim");
  // The whole bubble has to lie inside the 1080 by 1920 screen.
  EXPECT_TRUE(bubble.x >= 0 && bubble.y >= 0 && bubble.XMax() <= 1080 && bubble.YMax() <= 1920);
  // The arrow's middle must fall within the button's width, or it would point past it.
  EXPECT_GE(arrow.Center().x, button.x);
  EXPECT_LE(arrow.Center().x, button.XMax());
  // Screen y grows upwards, so the arrow's top has to stay under the lower edge of both button and
  // pill, whichever hangs lower.
  EXPECT_LE(arrow.YMax(), std::min(button.y, pill.y));
  EXPECT_GE(arrow.y, bubble.YMax());

  Tap({150, 1700});  // the mask, away from the lifted button
  // Two looks at the fade: the mask is still there after 0.3 s and gone 0.4 s later, so it neither
  // vanishes at once nor lingers.
  rt.StepSeconds(0.3);
  EXPECT_TRUE(Shown(guide));
  rt.StepSeconds(0.4);
  EXPECT_FALSE(Shown(guide));
  // The extra canvas is what lifted the button, so it has to go with the mask.
  EXPECT_EQ(Find("root/obj_play_page/obj_right_btns/btn_hints")->GetComponent<Engine::Canvas>(), nullptr);
  EXPECT_TRUE(Shown("root/obj_play_page/obj_btn_group/btn_play/obj_effect"));

  App::UI()->Close<MainView>();
  rt.Step(30);
  OpenHome();
  // The hints are still unclaimed, so it is the completion mark alone that keeps the guide away.
  EXPECT_FALSE(Shown(guide));
}

TEST_F(HomeScreenTest, ATapOnTheLiftedHintButtonClosesTheGuideAtOnceAndOpensTheHintPopup) {
  OpenHomeWithUnclaimedHints();
  const std::string guide = HintRewardGuide;
  ASSERT_TRUE(Shown(guide));
  // Where the player sees the button: its middle, and its claim pill.
  for (const char* part : {"", "/img_claim"}) {
    const std::string button = std::string("root/obj_play_page/obj_right_btns/btn_hints") + part;
    SCOPED_TRACE(button);
    // Emptied so that the last call read below can only come from this pass's tap.
    screens.calls.clear();
    // The first pass closes the guide, and it is offered only once, so the second pass turns it on
    // by hand.
    Find(guide)->SetActive(true);
    rt.Step();
    TapNode(button);
    // Only the few frames of the tap have passed, less than the fade takes, so the guide was
    // closed outright.
    EXPECT_FALSE(Shown(guide));
    ASSERT_FALSE(screens.calls.empty());
    EXPECT_EQ(screens.calls.back(), "collect_hints");
    EXPECT_EQ(Find("root/obj_play_page/obj_right_btns/btn_hints")->GetComponent<Engine::Canvas>(), nullptr);
  }
}

TEST_F(HomeScreenTest, TheLevelGridOverAThousandLevelsKeepsItsCardsBoundedAndMarksEachLevel) {
  // Replaces the 12 rows from Boot, and has to come before the view builds its grid.
  ASSERT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(Catalogue(1000)));
  Player().SetCurrMainlineLevel(7);
  ServeLayout(2);
  OpenHome();
  auto* gridNode = Find("root/obj_simple_B_play_page/GridView");
  ASSERT_NE(gridNode, nullptr);
  auto* grid = gridNode->GetComponent<Loom::LoopGridView>();
  auto* scroll = gridNode->GetComponent<Engine::ScrollRect>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->ItemTotalCount(), 1000);
  // Scrolling may add at most two rows of cards to those made at opening; beyond that, cards are
  // not being reused.
  const int bound = grid->CreatedItemCount() + 2 * grid->FixedColumnCount;
  EXPECT_GT(grid->ShownItemCount(), 0);
  EXPECT_LT(grid->CreatedItemCount(), 40);

  // Levels count from 1 and grid items from 0, so level 7 is item 6. Null means the level has no
  // card at the moment. Cards are reused while scrolling, so they are looked up afresh instead of
  // being kept.
  auto card = [&](int level) -> Marigold::ThumItemNew* {
    auto* item = grid->GetShownItemByItemIndex(level - 1);
    return item ? item->Owner().GetComponent<Marigold::ThumItemNew>() : nullptr;
  };
  // Scrolled so that the current level's row is in view.
  ASSERT_NE(card(7), nullptr);
  auto shown = [](Marigold::ThumItemNew* c, const char* path) {
    // Reads the mask's own switch, whatever the state of its parents. The path must exist, as the
    // result is used unchecked.
    return Loom::UIBase::FindChild(&c->Owner(), path)->ActiveSelf();
  };
  // Three states around level 7: the current level has only the progress mask, a later one the
  // lock, an earlier one neither.
  EXPECT_TRUE(shown(card(7), "root/ingMask"));
  EXPECT_FALSE(shown(card(7), "root/lockMask"));
  ASSERT_NE(card(9), nullptr);
  EXPECT_TRUE(shown(card(9), "root/lockMask"));
  ASSERT_NE(card(5), nullptr);
  EXPECT_FALSE(shown(card(5), "root/lockMask"));
  EXPECT_FALSE(shown(card(5), "root/ingMask"));
  EXPECT_EQ(card(9)->Data()->assetId, "10009_level");
  // No thumbnail has come: the card shows its placeholder picture on its cream inside.
  for (const char* path : {"root/img_back", "root/img_placeholder"}) {
    auto* image = Loom::UIBase::FindChildComponent<Engine::Image>(&card(9)->Owner(), path);
    ASSERT_NE(image, nullptr) << path;
    EXPECT_TRUE(image->Owner().ActiveInHierarchy()) << path;
    EXPECT_NE(image->GetSprite(), nullptr) << path;
  }
  rt.Step(10);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("home-level-grid.png")));

  // Calls the card's handler directly, so the check does not depend on where the card lies on
  // screen.
  card(9)->OnTap();
  EXPECT_EQ(screens.calls.back(), "toast:" + Translate("unlock ahead level"));

  for (int frame = 0; frame <= 120; ++frame) {
    // Runs from 1, the top, to 0, the bottom: frame 60 is at 0.5.
    scroll->SetVerticalNormalizedPosition(1 - frame / 120.0f);
    rt.Step();
    // Checked in every frame, since a surplus in the middle of the scroll could be gone by the
    // end.
    ASSERT_LE(grid->CreatedItemCount(), bound) << "frame " << frame;
  }
  // Item 999 is level 1000, so the scroll did reach the last row.
  ASSERT_NE(grid->GetShownItemByItemIndex(999), nullptr);
}

TEST_F(HomeScreenTest, ProgressAndRoomReviewRulesOfTheLevelCard) {
  // Takes a fraction from 0 to 1 and keeps two decimals even when they are zero.
  EXPECT_EQ(Marigold::ThumItemNew::ProgressText(0.5f), "50.00%");
  EXPECT_EQ(Marigold::ThumItemNew::ProgressText(0.0f), "0.00%");
  EXPECT_EQ(Marigold::ThumItemNew::ThumbnailPath("10003_lake"),
            "Assets/Marigold/Bundles/Art/Textures/10003_lake/thum_480x480.png");
  // A grey copy keeps alpha and weighs the channels.
  Engine::PixelBuffer pixels(2, 1);
  // One red pixel with partial alpha and one blue pixel, so that a plain average, 85 for both,
  // would be told apart from weighted channels.
  pixels.Set(0, 0, {255, 0, 0, 200});
  pixels.Set(1, 0, {0, 0, 255, 255});
  auto grey =
      Marigold::ThumItemNew::ConvertSpriteToGrayscale(Engine::Sprite::Create(Engine::Texture::FromPixels(pixels)));
  ASSERT_NE(grey, nullptr);
  auto out = grey->GetTexture()->Pixels();
  // Red weighs 0.299, and 255 times that is 76. Blue weighs 0.114, which gives 29.
  EXPECT_EQ(out.At(0, 0).r, 76);
  EXPECT_EQ(out.At(0, 0).a, 200);
  EXPECT_EQ(out.At(1, 0).g, 29);
}

TEST_F(HomeScreenTest, SettingsSwitchesPersistAcrossARestart) {
  Player().SetCurrMainlineLevel(3);
  // Boot does not start the vibration manager, so the test does so here and again after the
  // restart.
  Loom::BuzzVibrationMgr::Instance().Initialize();
  App::UI()->OpenSync<SettingView>();
  rt.Step(3);
  const std::string row = "root/img_bg/obj_content_";
  for (const char* name : {"sound", "music", "shock"}) {
    EXPECT_TRUE(Shown(row + name + "/content_btn/btn_" + name + "_on")) << name;
    // On and off are two separate buttons of which one shows at a time, so a tap on one must swap
    // them.
    TapNode(row + name + "/content_btn/btn_" + name + "_on");
    EXPECT_TRUE(Shown(row + name + "/content_btn/btn_" + name + "_off")) << name;
    EXPECT_FALSE(Shown(row + name + "/content_btn/btn_" + name + "_on")) << name;
  }
  // Three switches answer for four states: interface sounds, voices, music and vibration.
  EXPECT_TRUE(App::Audio()->UIMute());
  EXPECT_TRUE(App::Audio()->VoiceMute());
  EXPECT_TRUE(App::Audio()->BGMMute());
  EXPECT_FALSE(Loom::BuzzVibrationMgr::Instance().GetEnable());
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("settings-home.png")));

  Restart();
  Loom::BuzzVibrationMgr::Instance().Initialize();
  // Read before the panel is opened again, so the values come from what was stored and not from
  // the panel's buttons.
  EXPECT_TRUE(App::Audio()->UIMute());
  EXPECT_TRUE(App::Audio()->BGMMute());
  EXPECT_FALSE(Loom::BuzzVibrationMgr::Instance().GetEnable());
  App::UI()->OpenSync<SettingView>();
  rt.Step(3);
  for (const char* name : {"sound", "music", "shock"})
    EXPECT_TRUE(Shown(row + name + "/content_btn/btn_" + name + "_off")) << name;
  TapNode(row + "shock/content_btn/btn_shock_off");
  EXPECT_TRUE(Loom::BuzzVibrationMgr::Instance().GetEnable());
  // Turning sound back on has to leave the music muted.
  TapNode(row + "sound/content_btn/btn_sound_off");
  EXPECT_FALSE(App::Audio()->UIMute());
  EXPECT_TRUE(App::Audio()->BGMMute());  // music keeps its own switch
}

TEST_F(HomeScreenTest, TheTenthTapOnTheVersionLineWithinOneOpeningOpensTheDebugMenu) {
  const std::string version = "root/img_bg/obj_content_txt/txt_version";
  App::UI()->OpenSync<SettingView>();
  rt.Step(3);
  // The home row belongs to the panel opened from a level, and no argument was passed here.
  EXPECT_FALSE(Shown("root/img_bg/obj_content_home"));
  EXPECT_NE(TextAt(version).find(Translate("version") + " "), std::string::npos);
  // Nine taps are one short, and closing the panel must forget them.
  for (int i = 0; i < 9; ++i) TapNode(version);
  App::UI()->Close<SettingView>();
  rt.Step(30);
  App::UI()->OpenSync<SettingView>();
  rt.Step(3);
  // The tenth tap in all but the first of this opening, so the menu must stay closed.
  TapNode(version);
  EXPECT_TRUE(std::find(screens.calls.begin(), screens.calls.end(), "cheat") == screens.calls.end());
  // Nine more make ten within one opening.
  for (int i = 0; i < 9; ++i) TapNode(version);
  EXPECT_EQ(screens.calls.back(), "cheat");
  rt.Step(30);
  // Opening the debug menu also closes the panel, which is why it is opened again below.
  EXPECT_EQ(App::UI()->GetUI<SettingView>(), nullptr);

  App::UI()->OpenSync<SettingView>();
  rt.Step(3);
  // Emptied so that the indexes below count from the first link tapped here.
  Engine::Device::ClearOpenedUrls();
  TapNode("root/img_bg/obj_content_txt/txt_policy");
  TapNode("root/img_bg/obj_content_txt/txt_seruice");
  ASSERT_EQ(Engine::Device::OpenedUrls().size(), 2u);
  EXPECT_EQ(Engine::Device::OpenedUrls()[0],
            Engine::Settings::GetString(SettingView::WebHostKey) + "/privacy_policy.html");
  EXPECT_EQ(Engine::Device::OpenedUrls()[1],
            Engine::Settings::GetString(SettingView::WebHostKey) + "/terms_of_services.html");
  TapNode("root/img_bg/obj_content_help/btn_help");
  ASSERT_EQ(Engine::Device::OpenedUrls().size(), 3u);
  // Searching backwards from position 0 is a test for a prefix: the address must match, while
  // whatever follows it in the mail link is left open.
  EXPECT_EQ(
      Engine::Device::OpenedUrls()[2].rfind("mailto:" + Engine::Settings::GetString(SettingView::SupportMailKey), 0),
      0u);
}

TEST_F(HomeScreenTest, FromALevelThePanelShowsHomeAndContinueAndHomeLeavesTheLevel) {
  // The single true argument tells the panel that it was opened from a level.
  App::UI()->OpenSync<SettingView>({std::any(true)});
  rt.Step(3);
  EXPECT_TRUE(Shown("root/img_bg/obj_content_home"));
  EXPECT_TRUE(Shown("root/img_bg/obj_content_btn_continue"));
  // The version line and the links give way to the two level buttons.
  EXPECT_FALSE(Shown("root/img_bg/obj_content_txt"));
  rt.Step(10);
  EXPECT_TRUE(display->SaveScreenshot(ScreenshotPath("settings-level.png")));
  TapNode("root/img_bg/obj_content_home/btn_home");
  rt.Step(30);
  EXPECT_EQ(App::UI()->GetUI<SettingView>(), nullptr);
  // No procedure was started in this test, so only the home button can have led here. Having no
  // current state compares as void and fails the check.
  EXPECT_EQ(App::Procedure()->GetCurrStateType().value_or(typeid(void)),
            std::type_index(typeid(Marigold::ProcedureMainPlay)));
}

}  // namespace
}  // namespace HomeTest
