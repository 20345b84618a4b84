// The first-level guide driven through its six steps on a play screen that records what the
// guide asks of it; the player's finds, drags and zooms are the screen's one-shot signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/App.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIComponents.h"
#include "game/play/GameGuideManager.h"
#include "game/play/TutorialPopups.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/game/data/GameFixture.h"
#include "tests/game/play/RecordingGuideScreen.h"

namespace {

using Marigold::GameGuideManager;

using TestSupport::RecordingGuideScreen;

// Drives the guide from outside: a test raises one of the screen's signals, steps the runtime and
// reads back the guide's step and the calls and locks the screen recorded. The guide is a
// singleton and outlives a test, so the fixture clears it on both sides of a test and starts from
// the tutorial level. The overlay tests reuse that screen with nodes from the play template, and
// count what showing, feeding and hiding an overlay asks of it. Many waits sit just past the delay
// under test, so a changed delay needs a changed wait.
class GameGuideTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    TestSupport::GameFixture::SetUp();
    Player().Initialize();
    Player().SetCurrMainlineLevel(1);
    Guide().Dispose();
  }
  void TearDown() override {
    // The guide was given a reference to screen, a member of this fixture, so it must let go
    // before the fixture is destroyed.
    Guide().Dispose();
    TestSupport::GameFixture::TearDown();
  }
  static GameGuideManager& Guide() { return GameGuideManager::Instance(); }
  static Marigold::PlayerDataManager& Player() { return Marigold::PlayerDataManager::Instance(); }
  // The player acts; the guide reacts within a frame.
  void Find() { ++screen.removed, runtime.Step(2); }
  void Wait(double seconds) { runtime.StepSeconds(seconds); }

  RecordingGuideScreen screen;
};

TEST_F(GameGuideTest, TheSixStepsRunInOrderOnThePlayersFindsDragAndZoom) {
  Guide().TryTriggerTutorial(screen);
  EXPECT_FALSE(Guide().IsGuideComplete());
  EXPECT_EQ(Guide().CurrentGuideStep(), 1);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"reset_hints_layer", "hints_hide"}));
  // Patch selection stays closed through steps 1 and 2 and opens with step 3.
  EXPECT_FALSE(Guide().IsCanSelectPatchItemCell());
  // The step starts acting after a short delay: the hint is not among the calls above and must be
  // there within 0.6 s.
  Wait(0.6);
  EXPECT_EQ(screen.Count("hint"), 1);  // the free hint
  EXPECT_TRUE(screen.clickLocked);

  Find();
  EXPECT_EQ(Guide().CurrentGuideStep(), 2);
  Wait(0.6);
  EXPECT_EQ(screen.Count("drag_demo"), 1);
  EXPECT_FALSE(screen.zoomLocked);
  // Step 2 sets zoomOnlyLocked and the second part of dragLock; step 3 clears both again.
  EXPECT_TRUE(screen.zoomOnlyLocked);
  EXPECT_EQ(screen.dragLock, std::make_pair(false, true));
  EXPECT_FALSE(Guide().IsCanSelectPatchItemCell());
  ++screen.dragged;
  Wait(0.5);
  EXPECT_EQ(Guide().CurrentGuideStep(), 2);  // a second passes after the drag
  Wait(0.6);
  EXPECT_EQ(screen.Count("drag_demo_end"), 1);
  EXPECT_EQ(Guide().CurrentGuideStep(), 3);
  EXPECT_TRUE(Guide().IsCanSelectPatchItemCell());
  Wait(0.6);
  EXPECT_EQ(screen.Count("hint"), 2);
  EXPECT_FALSE(screen.zoomOnlyLocked);
  EXPECT_EQ(screen.dragLock, std::make_pair(false, false));

  Find();
  EXPECT_EQ(Guide().CurrentGuideStep(), 4);
  Wait(0.6);
  EXPECT_EQ(screen.Count("zoom_lesson"), 1);
  // The zoom moves the lesson on within step 4; the step itself ends with the find after it.
  ++screen.zoomed;
  runtime.Step(2);
  EXPECT_EQ(screen.Count("zoom_next"), 1);
  Find();  // both branches of step 4 see this find; step 5 starts once
  EXPECT_EQ(Guide().CurrentGuideStep(), 5);
  EXPECT_EQ(screen.Count("hints_show"), 1);
  EXPECT_EQ(screen.Count("hints_enter"), 1);
  EXPECT_EQ(screen.Count("hints_layer"), 1);
  EXPECT_FALSE(Guide().IsGuideComplete());

  Find();
  // Reaching the last step is enough to complete the guide; no further find is needed.
  EXPECT_EQ(Guide().CurrentGuideStep(), GameGuideManager::LastStep);
  EXPECT_EQ(screen.Count("scroll_layer"), 1);
  EXPECT_TRUE(Guide().IsGuideComplete());
}

TEST_F(GameGuideTest, StepFourMovesOnByATapWithoutAZoom) {
  Guide().TryTriggerTutorial(screen);
  Wait(0.6);
  Find();
  Wait(0.6);
  ++screen.dragged;
  // 1.1 s passes the second that follows a drag, and the next 0.6 s passes step 3's opening delay.
  Wait(1.1);
  Wait(0.6);
  Find();
  ASSERT_EQ(Guide().CurrentGuideStep(), 4);
  Wait(0.6);
  Find();
  EXPECT_EQ(Guide().CurrentGuideStep(), 5);
  EXPECT_EQ(screen.Count("zoom_next"), 0);
  ++screen.zoomed;  // the zoom branch was cancelled
  runtime.Step(2);
  EXPECT_EQ(screen.Count("zoom_next"), 0);
}

TEST_F(GameGuideTest, OutsideTheTutorialLevelOrInCheckModeTheGuideIsComplete) {
  Player().SetCurrMainlineLevel(2);
  Guide().TryTriggerTutorial(screen);
  EXPECT_TRUE(Guide().IsGuideComplete());
  EXPECT_TRUE(Guide().IsCanSelectPatchItemCell());
  EXPECT_TRUE(screen.calls.empty());

  // Back at the tutorial level, so check mode alone is the reason for a complete guide.
  Player().SetCurrMainlineLevel(1);
  Loom::App::SetData(Marigold::Define::Const::ISCHECKMODE, true);
  Guide().TryTriggerTutorial(screen);
  EXPECT_TRUE(Guide().IsGuideComplete());
  // Put back so that the flag does not outlive this test's own check.
  Loom::App::SetData(Marigold::Define::Const::ISCHECKMODE, false);
}

TEST_F(GameGuideTest, AScreenClosedMidStepEndsItQuietlyAndTheNextStartBeginsAtStepOne) {
  Guide().TryTriggerTutorial(screen);
  Wait(0.6);
  Find();
  ASSERT_EQ(Guide().CurrentGuideStep(), 2);
  Guide().ScreenClosed(screen);  // during step 2's first delay
  // Counted after the close, so calls made by closing itself do not matter; what follows must add
  // none.
  const auto before = screen.calls.size();
  Wait(2);
  ++screen.dragged;
  Wait(2);
  EXPECT_EQ(screen.calls.size(), before);  // nothing more reaches the closed screen
  EXPECT_FALSE(Guide().IsGuideComplete());

  RecordingGuideScreen again;
  Guide().TryTriggerTutorial(again);
  EXPECT_EQ(Guide().CurrentGuideStep(), 1);
  Wait(0.6);
  EXPECT_EQ(again.Count("hint"), 1);
  EXPECT_EQ(screen.calls.size(), before);
  // again is a local and is destroyed before TearDown runs, so the guide must be told here.
  Guide().ScreenClosed(again);
}

TEST_F(GameGuideTest, TheHintRewardGuideFlagIsStoredAsOneOrZero) {
  EXPECT_FALSE(GameGuideManager::GetOrSetHintsRewardGuideComplete());
  GameGuideManager::GetOrSetHintsRewardGuideComplete(true);
  EXPECT_EQ(Loom::App::LocalStorage()->GetData(GameGuideManager::HINTS_REWARD_GUIDE, 0), 1);
  // Reading after the restart shows that the flag was kept in storage and not just in memory.
  Restart();
  EXPECT_TRUE(GameGuideManager::GetOrSetHintsRewardGuideComplete());
  GameGuideManager::GetOrSetHintsRewardGuideComplete(false);
  EXPECT_FALSE(GameGuideManager::GetOrSetHintsRewardGuideComplete());
}

// The level guide overlays from the play screen's template, fed as the play screen feeds them.
class GuideOverlayTest : public GameGuideTest {
 protected:
  void SetUp() override {
    GameGuideTest::SetUp();
    // Component types are registered before the template is read, since the tests look up the
    // overlays' components on the nodes made from it.
    Loom::RegisterUiComponents();
    Marigold::RegisterGuideOverlays();
    std::ifstream in(std::filesystem::path(MARIGOLD_GAME_TEST_DATA) /
                     "../../../assets/Marigold/Bundles/Prefab/UI/Game/GameView.prefab");
    std::stringstream text;
    text << in.rdbuf();
    auto prefab = Engine::TemplateLoader::LoadText(text.str(), "GameView.prefab");
    ASSERT_NE(prefab, nullptr);
    overlays = Engine::Instantiate(*prefab);
    // At level 2 the guide is complete at once and asks nothing of the screen, so the calls
    // counted by the overlay tests come from the overlays.
    Player().SetCurrMainlineLevel(2);
    Guide().TryTriggerTutorial(screen);  // the play screen of the level
  }
  Engine::Node* Overlay(const char* name) const {
    return Loom::UIBase::FindChild(overlays.get(), std::string("root/") + name);
  }
  Engine::NodePtr overlays;
};

TEST_F(GuideOverlayTest, TheTrayVariantClosesByItselfAfterFiveSecondsAndItsFadeAndUnlocksTheBoard) {
  Engine::Node* node = Overlay("obj_TutorialHintsPatchPopup");
  ASSERT_NE(node, nullptr);
  auto* popup = node->GetComponent<Marigold::TutorialHintsPatchPopup>();
  node->SetActive(true);
  EXPECT_EQ(screen.Count("cancel_drag"), 1);
  popup->FeedData({std::any(true)});
  EXPECT_TRUE(popup->IsScrollTutorial());
  auto* text = Loom::UIBase::FindChildComponent<Engine::Text>(node, "img_hints_bg/txt_parent/txt_hints");
  EXPECT_EQ(text->GetText(), "tutorial_scroll_desc");  // no language table here: the term itself
  // Set by hand so that closing the popup has a lock to release.
  screen.clickLocked = true;
  // 4.9 s is just short of the five; with 0.7 s more, 5.6 s covers the close and the fade.
  Wait(4.9);
  EXPECT_TRUE(node->ActiveSelf());
  Wait(0.7);
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_FALSE(screen.clickLocked);
  EXPECT_EQ(screen.Count("reset_hints_layer"), 1);

  node->SetActive(true);  // fed again without an argument it stays the tray variant
  popup->FeedData({});
  EXPECT_TRUE(popup->IsScrollTutorial());
}

TEST_F(GuideOverlayTest, TheHighlightLocksZoomWhileShownAndItsHolesCloseInToTheirSizes) {
  EXPECT_FLOAT_EQ(Marigold::TutorialClickPatchPopup::UpperRadius(1.6f), 1.0f);
  Engine::Node* node = Overlay("obj_TutorialClickPatchPopup");
  ASSERT_NE(node, nullptr);
  node->SetActive(true);
  EXPECT_TRUE(screen.zoomLocked);
  EXPECT_EQ(screen.Count("hints_exit"), 1);
  node->GetComponent<Marigold::TutorialClickPatchPopup>()->FeedData({});  // nothing to point at yet
  // Hiding undoes both effects of showing: the zoom lock is released and the hints come back in.
  node->SetActive(false);
  EXPECT_FALSE(screen.zoomLocked);
  EXPECT_EQ(screen.Count("hints_enter"), 1);
}

}  // namespace
