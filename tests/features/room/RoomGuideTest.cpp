// The room tutorial's overlay and the room popups on the game's own templates, offscreen on the
// virtual clock: each step kind shown over a real open view and driven by injected taps, the
// room-unlocked popup's two buttons, and the room reward popup's plain and doubled claims through
// the rewarded-ad stand-in.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "features/room/RoomConfigData.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomRewardsPopup.h"
#include "features/room/RoomTutorialMgr.h"
#include "features/room/RoomUnlockPopupView.h"
#include "features/room/TutorialTopView.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/home/RoomHandler.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "tests/features/room/RoomFixture.h"
#include "tests/game/home/PopupFixture.h"
#include "tests/support/Kill.h"

namespace {

using Loom::App;
using namespace RevadadIvi::Room;
namespace C = Define::Constant;
namespace Sdk = Engine::Sdk;

// Builds one scripted step; the delay, the dialog offset and cleanBefore keep the config's
// defaults until a test sets them. The meaning of the strings depends on the type: targeted steps
// read them as node paths inside `view`, a dialog step reads the first one as its text. The result
// is shared, so a config changed later through handler->script is what the tutorial gets at its
// next ask.
RoomTutorialConfigPtr Step(int step, const char* type, std::string view = {}, std::string path = {},
                           std::string path2 = {}) {
  auto config = std::make_shared<RoomTutorialConfig>();
  config->step = step;
  config->type = type;
  config->viewType = std::move(view);
  config->paramString[0] = std::move(path);
  config->paramString[1] = std::move(path2);
  return config;
}

// Puts RoomMgr on a scripted handler, so that a test writes its steps into handler->script and
// starts the tutorial by itself. The overlay and the popups are then looked up as open views and
// tapped by screen position or by node. The managers are singletons, so TearDown has to leave them
// as empty as SetUp expects them.
class RoomGuideTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // MakeHandler is virtual and runs here rather than in a constructor, so a derived fixture's
    // override takes effect. It runs before the derived SetUp has done its own part, so an
    // override must not rely on fields filled there.
    RoomMgr::Instance().InitializeWithHandler(MakeHandler());
  }
  // The host the room feature asks: a scripted one, unless a fixture wants the game's.
  virtual std::shared_ptr<IRoomHandler> MakeHandler() { return handler; }
  void TearDown() override {
    // The tutorial goes first, while the handler it asks for steps is still in place. The managers
    // are reset only after a running catalogue load has ended, since its completion would
    // otherwise reach managers already cleared.
    RoomTutorialMgr::Instance().Dispose();
    rt.StepUntil([] { return !RoomConfigMgr::Instance().IsConfigLoading(); });
    RoomMgr::Instance().ResetForTests();
    RoomConfigMgr::Instance().ResetForTests();
    PopupFixture::TearDown();
  }

  static RoomTutorialMgr& Tutorial() { return RoomTutorialMgr::Instance(); }
  // Looks the overlay up afresh on each call and gives null once it is closed, which is how the
  // tests tell that a tutorial has left the screen.
  TutorialTopView* Overlay() { return View<TutorialTopView>(); }
  // The unlock popup as the target view of the steps, its entry animation done.
  RoomUnlockPopupView* OpenTargetView() {
    App::UI()->OpenSync<RoomUnlockPopupView>();
    rt.StepSeconds(0.3);
    return View<RoomUnlockPopupView>();
  }
  // Sends the press and the release in separate frames, so that the input system sees a pointer go
  // down and then up. It aims at a position, not at a node, so whatever lies on top there takes
  // the tap; the blocking and pass-through tests depend on that.
  void TapAt(Engine::Vec2 screen) {
    Engine::Input::InjectPointerDown(1, screen);
    rt.Step();
    Engine::Input::InjectPointerUp(1, screen);
    rt.Step();
  }
  // Screen pixel (y up) of a node's centre.
  Engine::Vec2 ScreenOf(Engine::Node* node) {
    // Corners 0 and 2 are diagonal, so their mean is the centre whatever the pivot is. It is then
    // taken into canvas space, whose origin is the middle of a 1080 by 1920 screen: a centre at
    // local (0, 740) becomes (540, 1700).
    Engine::Vec3 c[4];
    node->Rect().GetWorldCorners(c);
    Engine::Vec3 local = canvasNode->Rect().InverseTransformPoint((c[0] + c[2]) * 0.5f);
    return {540 + local.x, 960 + local.y};
  }
  // Compares in world space because a copy and its original have different parents, so their local
  // positions would differ even when they cover each other. Two opposite corners fix an unrotated
  // rectangle, its size included.
  static void ExpectSameScreenRect(Engine::Node* a, Engine::Node* b) {
    Engine::Vec3 ca[4], cb[4];
    a->Rect().GetWorldCorners(ca);
    b->Rect().GetWorldCorners(cb);
    for (int i : {0, 2}) {
      EXPECT_NEAR(ca[i].x, cb[i].x, 1e-3f);
      EXPECT_NEAR(ca[i].y, cb[i].y, 1e-3f);
    }
  }
  // A node without a CanvasGroup counts as fully visible, and so does a null node. Groups on
  // parents are not multiplied in, so this tells what was done to the node itself.
  static float GroupAlpha(Engine::Node* node) {
    auto* group = node ? node->GetComponent<Engine::CanvasGroup>() : nullptr;
    return group ? group->GetAlpha() : 1.0f;
  }
  // Finds the overlay's copy by exclusion: the first child that is neither the finger nor already
  // destroyed. Destroyed children are skipped because they can still be listed for a while. Null
  // means that no copy has been made yet.
  static Engine::Node* OnlyCopy(Engine::Node* layer, const std::string& finger) {
    for (const auto& child : layer->Children())
      if (child->Name() != finger && !child->IsDestroyed()) return child.get();
    return nullptr;
  }

  // Made with the fixture object, so it is there before SetUp hands it to RoomMgr. Tests may fill
  // its script afterwards, because steps are asked for one at a time while the tutorial runs.
  std::shared_ptr<RoomTests::FakeRoomHandler> handler = std::make_shared<RoomTests::FakeRoomHandler>();
};

// Follows one click step from its copy to the real button. The dialog of step 1 moves on without a
// tap, so step 2 is current after two frames. Taps beside the copy must do nothing; one tap on it
// must press the real button once and move to step 3.
TEST_F(RoomGuideTest, AClickStepPressesTheRealButtonOnlyThroughItsCopy) {
  RoomUnlockPopupView* target = OpenTargetView();
  ASSERT_NE(target, nullptr);
  Engine::Node* skip = target->FindChild("root/btn_skip");
  int presses = 0;
  // Listens on the real button, so a press counted here proves that a tap on the copy was passed
  // on to its original.
  Loom::Utility::UIButton::AddButtonListener(skip, [&] { ++presses; });
  handler->script = {Step(1, C::TutorialDialog), Step(2, C::TutorialClickBtn, "RoomUnlockPopupView", "root/btn_skip"),
                     Step(3, C::TutorialClickDialog)};
  // Keeps the dialog of step 1 on screen under the button step, which is checked below; with
  // cleanBefore set, the step would clear it first.
  handler->script[1]->cleanBefore = false;
  handler->script[2]->cleanBefore = false;  // keeps the used copy on screen
  Tutorial().StartTutorial();
  rt.Step(2);
  TutorialTopView* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(Tutorial().CurrentStep(), 2);

  Engine::Node* layer = overlay->FindChild("root/obj_click_btn");
  ASSERT_TRUE(layer->ActiveInHierarchy());
  EXPECT_TRUE(overlay->FindChild("root/obj_dialog")->ActiveInHierarchy()) << "the dialog stays under the button step";
  Engine::Node* copy = OnlyCopy(layer, "obj_click_finger");
  ASSERT_NE(copy, nullptr);
  ExpectSameScreenRect(copy, skip);
  // The original is hidden through its group's alpha while the copy takes its place, so the player
  // sees one button and not two on top of each other.
  EXPECT_FLOAT_EQ(GroupAlpha(skip), TutorialTopView::HiddenAlpha);
  EXPECT_FLOAT_EQ(GroupAlpha(copy), 1.0f);
  Engine::Node* finger = overlay->FindChild("root/obj_click_btn/obj_click_finger");
  // The copy is added to the same layer as the finger, so the finger has to be moved behind it in
  // the child order, or the copy would cover it.
  EXPECT_EQ(finger->SiblingIndex(), static_cast<int>(layer->ChildCount()) - 1);
  // The finger sits 70 left of and 50 below the copy's position: a copy at (200, -300) puts it at
  // (130, -350). Both are children of the layer, so local positions can be compared directly.
  EXPECT_NEAR(finger->Rect().LocalPosition().x, copy->Rect().LocalPosition().x - 70, 1e-3f);
  EXPECT_NEAR(finger->Rect().LocalPosition().y, copy->Rect().LocalPosition().y - 50, 1e-3f);

  TapAt({540, 1700});  // on the tap catcher, beside the copy
  // The popup's other button lies under the overlay as well. A tap there must neither reach the
  // popup nor count as the click the step waits for.
  TapAt(ScreenOf(target->FindChild("root/btn_continue")));
  EXPECT_EQ(Tutorial().CurrentStep(), 2) << "a click step waits for its copy";
  EXPECT_EQ(presses, 0);

  // One tap does three things: it presses the original once, ends the step, and swaps the alphas
  // back. The copy still exists at this point, as step 3 does not clean up, so its hidden state
  // can be read.
  TapAt(ScreenOf(copy));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(Tutorial().CurrentStep(), 3);
  EXPECT_FLOAT_EQ(GroupAlpha(skip), 1.0f) << "the real button is shown again";
  EXPECT_FLOAT_EQ(GroupAlpha(copy), TutorialTopView::HiddenAlpha);
}

// Two outcomes of a missing target: a view that opens late gets its copy, and one that stays
// closed ends the tutorial once TargetWaitSeconds have passed.
TEST_F(RoomGuideTest, AClickStepWaitsForItsViewToOpenAndGivesUpOnOneThatNeverDoes) {
  handler->script = {Step(1, C::TutorialClickBtn, "RoomUnlockPopupView", "root/btn_skip"),
                     Step(2, C::TutorialClickDialog)};
  Tutorial().StartTutorial();
  rt.StepSeconds(0.5);
  ASSERT_NE(Overlay(), nullptr);
  Engine::Node* layer = Overlay()->FindChild("root/obj_click_btn");
  EXPECT_EQ(OnlyCopy(layer, "obj_click_finger"), nullptr);
  RoomUnlockPopupView* target = OpenTargetView();  // the step's view opens late
  // The overlay has to keep looking for its target while it waits, since nothing tells it here
  // that the popup has opened.
  rt.StepSeconds(0.2);
  Engine::Node* copy = OnlyCopy(layer, "obj_click_finger");
  ASSERT_NE(copy, nullptr);
  ExpectSameScreenRect(copy, target->FindChild("root/btn_skip"));

  // A view that never opens: the tutorial ends instead of holding the player under the overlay,
  // and counts as done, so that the unlock popup does not come back after every won level.
  Tutorial().Dispose();
  rt.Step(2);
  // Reads the stored flag with 0 as the default, so a flag that was not written counts as not
  // done.
  auto guideDone = [] {
    return Loom::App::LocalStorage()->GetData(Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 0);
  };
  EXPECT_EQ(guideDone(), 0) << "a tutorial ended by Dispose is not done";
  // Changes the config object that the script already holds, so the restarted tutorial gets the
  // unknown view at step 1.
  handler->script[0]->viewType = "NoSuchView";
  Tutorial().StartTutorial();
  // Brackets the limit from both sides: half a second before it the tutorial still runs, and a
  // second later, half a second past it, it has ended. The further half second below gives the
  // overlay time to close.
  rt.StepSeconds(TutorialTopView::TargetWaitSeconds - 0.5);
  EXPECT_TRUE(Tutorial().IsTutorialing());
  rt.StepSeconds(1.0);
  EXPECT_FALSE(Tutorial().IsTutorialing());
  rt.StepSeconds(0.5);
  EXPECT_EQ(Overlay(), nullptr);
  // The warning names the view and the node path, and it must come once, not on each frame or
  // retry of the search.
  EXPECT_EQ(logs.Count('W', "[room] 引导目标不存在: NoSuchView root/btn_skip"), 1);
  EXPECT_EQ(guideDone(), 1);
}

// Puts each step type on the overlay in turn and taps the catcher. Dialog and drag steps advance;
// click, highlight, wait and click-dialog steps do not, and neither does an unknown type.
TEST_F(RoomGuideTest, TheTapCatcherAdvancesOnlyDialogAndDragSteps) {
  ASSERT_NE(OpenTargetView(), nullptr);
  // Filler, so that an advance has a next step to go to and the tutorial does not end halfway
  // through the cases. The filler type itself does not react to the catcher, so it adds no steps
  // of its own.
  for (int n = 1; n <= 20; ++n) handler->script.push_back(Step(n, C::TutorialClickDialog));
  Tutorial().StartTutorial();
  rt.Step();
  TutorialTopView* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  struct Case {
    const char* type;
    bool advances;
  };
  for (const Case& c : {Case{C::TutorialDialog, true}, Case{C::TutorialDragTo, true}, Case{C::TutorialClickBtn, false},
                        Case{C::TutorialHighLight, false}, Case{C::TutorialWait, false},
                        Case{C::TutorialClickDialog, false}, Case{"mystery", false}}) {
    SCOPED_TRACE(c.type);
    // Goes straight to the overlay, past the manager, so the manager's step number does not change
    // by it. That is why `before` is read anew for each case: two of the seven cases advance, and
    // the later ones start from a higher number.
    overlay->SetTutorialConfig(Step(0, c.type, "RoomUnlockPopupView", "root/btn_continue", "root/btn_skip"));
    rt.Step();
    const int before = Tutorial().CurrentStep();
    TapAt({540, 1800});
    EXPECT_EQ(Tutorial().CurrentStep(), before + (c.advances ? 1 : 0));
  }
}

TEST_F(RoomGuideTest, AWaitStepBlocksTapsUntilItsDelayEnds) {
  ASSERT_NE(OpenTargetView(), nullptr);
  handler->script = {Step(1, C::TutorialWait), Step(2, C::TutorialClickDialog)};
  // The delay is in milliseconds: 500 is over after the half second stepped at the end, but not
  // after the few frames the tap takes.
  handler->script[0]->paramInt = 500;
  Tutorial().StartTutorial();
  rt.Step();
  TutorialTopView* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->FindChild("root/obj_wait")->ActiveInHierarchy());
  // The wait step uses its own blocker and turns the tap catcher off, so a tap can neither advance
  // the tutorial nor reach the popup below.
  EXPECT_FALSE(overlay->FindChild("root/obj_event_listener")->ActiveInHierarchy());
  int skips = 0;
  Loom::Utility::UIButton::AddButtonListener(View<RoomUnlockPopupView>()->FindChild("root/btn_skip"), [&] { ++skips; });
  TapAt(ScreenOf(View<RoomUnlockPopupView>()->FindChild("root/btn_skip")));
  EXPECT_EQ(skips, 0) << "the blocker takes the tap";
  EXPECT_EQ(Tutorial().CurrentStep(), 1);
  rt.StepSeconds(0.5);
  EXPECT_EQ(Tutorial().CurrentStep(), 2);
}

// Runs a dialog, a highlight and a drag step on top of each other and checks where the copies lie,
// how the finger moves and where a tap on a copy ends up.
TEST_F(RoomGuideTest, HighlightAndDragCopiesLieOverTheirTargetsAndLetTapsThrough) {
  RoomUnlockPopupView* target = OpenTargetView();
  ASSERT_NE(target, nullptr);
  Engine::Node* icon = target->FindChild("root/img_icon");
  Engine::Node* go = target->FindChild("root/btn_continue");
  handler->script = {Step(1, C::TutorialDialog), Step(2, C::TutorialHighLight, "RoomUnlockPopupView", "root/img_icon"),
                     Step(3, C::TutorialDragTo, "RoomUnlockPopupView", "root/img_icon", "root/btn_continue"),
                     Step(4, C::TutorialClickDialog)};
  handler->script[0]->paramString[0] = "Drag it";
  // For a dialog step the float is the vertical position of the dialog body, read back below as
  // its anchored y.
  handler->script[0]->paramFloat = -500;
  // Neither step cleans up before itself, so the dialog and the highlight's copy stay. The layer
  // then holds one copy from the highlight and two from the drag, three in total.
  handler->script[1]->cleanBefore = handler->script[2]->cleanBefore = false;
  Tutorial().StartTutorial();
  rt.Step();
  TutorialTopView* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  // Dialog and highlight steps move on by themselves, so the drag step is current after a single
  // frame and without a tap.
  ASSERT_EQ(Tutorial().CurrentStep(), 3);
  EXPECT_EQ(overlay->FindChildComponent<Engine::Text>("root/obj_dialog/img_dialog_body/txt_dialog_content")->GetText(),
            "Drag it");
  EXPECT_FLOAT_EQ(overlay->FindChild("root/obj_dialog/img_dialog_body")->Rect().AnchoredPosition().y, -500);

  // The highlight's copy and the drag's two copies, none of them catching pointers.
  Engine::Node* layer = overlay->FindChild("root/obj_highlight");
  // Child order is the order in which the copies were made: the highlighted icon, then the dragged
  // piece, then its destination. The size is asserted before the indexes are used.
  std::vector<Engine::Node*> copies;
  for (const auto& child : layer->Children())
    if (child->Name() != "obj_drag_to_finger") copies.push_back(child.get());
  ASSERT_EQ(copies.size(), 3u);
  ExpectSameScreenRect(copies[0], icon);
  ExpectSameScreenRect(copies[1], icon);
  ExpectSameScreenRect(copies[2], go);
  for (Engine::Node* copy : copies)
    for (auto* graphic : copy->GetComponentsInChildren<Engine::Graphic>()) EXPECT_FALSE(graphic->RaycastTarget());

  // The finger runs from the piece to its place in 2 s, then starts over.
  Engine::Node* finger = overlay->FindChild("root/obj_highlight/obj_drag_to_finger");
  EXPECT_EQ(finger->SiblingIndex(), static_cast<int>(layer->ChildCount()) - 1);
  // The finger and the copies share a parent, so these local positions are the ends of its path.
  const Engine::Vec3 from = copies[1]->Rect().LocalPosition(), to = copies[2]->Rect().LocalPosition();
  rt.StepSeconds(1.0);
  // Half of the 2 s run puts the finger midway. The tolerance of 15 leaves room for frame steps
  // that do not land exactly on the second.
  EXPECT_NEAR(finger->Rect().LocalPosition().y, (from.y + to.y) / 2, 15.0f);
  rt.StepSeconds(1.1);
  // 2.1 s in total is 0.1 s into the second run, and 0.1 / 2 is 0.05 of the way. For a path from y
  // 0 to y -400 that is -20; a finger that stopped at its end would still be at -400.
  EXPECT_NEAR(finger->Rect().LocalPosition().y, from.y + (to.y - from.y) * 0.05f, 15.0f);

  Screenshot("room-guide-drag.png");

  // A tap through the copy reaches the tap catcher, which ends the drag step.
  TapAt(ScreenOf(copies[2]));
  EXPECT_EQ(Tutorial().CurrentStep(), 4);
  EXPECT_NE(View<RoomUnlockPopupView>(), nullptr) << "the real button under the copy was not pressed";
}

// Both buttons close the popup, but only continue starts the tutorial. The half second after each
// tap lets the closing animation end, so that the view is really gone when it is looked up.
TEST_F(RoomGuideTest, TheUnlockPopupStartsTheTutorialOrOnlyCloses) {
  handler->script = {Step(1, C::TutorialDialog), Step(2, C::TutorialClickDialog)};
  handler->script[0]->paramString[0] = "Welcome";
  // Skip: closed, no tutorial.
  RoomUnlockPopupView* popup = OpenTargetView();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->FindChildComponent<Engine::Text>("root/btn_continue/txt_go")->GetText(),
            Translate("room_unlock_go"));
  Tap(popup->FindChild("root/btn_skip"));
  rt.StepSeconds(0.5);
  EXPECT_EQ(View<RoomUnlockPopupView>(), nullptr);
  EXPECT_FALSE(Tutorial().IsTutorialing());
  EXPECT_EQ(Overlay(), nullptr);

  // Continue: closed, and the tutorial shows its first dialog.
  popup = OpenTargetView();
  ASSERT_NE(popup, nullptr);
  Tap(popup->FindChild("root/btn_continue"));
  rt.StepSeconds(0.5);
  EXPECT_EQ(View<RoomUnlockPopupView>(), nullptr);
  EXPECT_TRUE(Tutorial().IsTutorialing());
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(
      Overlay()->FindChildComponent<Engine::Text>("root/obj_dialog/img_dialog_body/txt_dialog_content")->GetText(),
      "Welcome");
  ScreenshotsInEnglishAndArabic("room-unlock-popup", [] { App::UI()->OpenSync<RoomUnlockPopupView>(); });
}

// The reward popup of a finished room of reward 2 for the game's room handler (hints), opened as
// the room list opens it, with the ad stand-ins started.
class RoomRewardTest : public RoomGuideTest {
 protected:
  // The base SetUp comes first, as it creates the managers' state that the player data and the
  // popup build on. With 3 hints to start and a reward of 2, a plain claim ends at 5 and a doubled
  // one at 7, so the two cannot be confused.
  void SetUp() override {
    RoomGuideTest::SetUp();
    room = std::make_shared<RoomConfigData>();
    room->assetId = "20001_parlour";
    room->reward1_num = 2;
    Player().SetHintsNumber(3);
    StartAds();
  }
  // The reward has to reach the real player data, so RoomMgr gets the game's handler here and the
  // scripted one stays unused.
  std::shared_ptr<IRoomHandler> MakeHandler() override { return std::make_shared<Marigold::RoomHandler>(); }
  static Marigold::PlayerDataManager& Player() { return Marigold::PlayerDataManager::Instance(); }
  RoomRewardsPopup* Open() {
    // The arguments go by position: the room, then the place it was opened from, which comes back
    // as the claim's source. The source is wrapped as a std::string because std::any gives a value
    // back only as the exact type it was stored with.
    App::UI()->OpenSync<RoomRewardsPopup>({std::any(room), std::any(std::string("room_list"))});
    rt.StepSeconds(0.3);
    return View<RoomRewardsPopup>();
  }
  // Turns a missing popup or label into a readable mismatch instead of a null dereference.
  std::string TextOf(RoomRewardsPopup* popup, const char* path) {
    auto* text = popup ? popup->FindChildComponent<Engine::Text>(path) : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // Reads the recorded channel from the start on each call, so the result covers the claims of the
  // whole test so far. Lines without an event field read as empty and are left out.
  std::vector<nlohmann::ordered_json> Claims() {
    std::vector<nlohmann::ordered_json> claims;
    for (const auto& line : Sdk::ReadChannel("pellard"))
      if (line.value("event", "") == "room_rewardclaim") claims.push_back(line);
    return claims;
  }
  RoomConfigPtr room;
};

// The hints are granted at the tap; the flight is only display. The player's number is 5 at once,
// while the popup's counter goes from 3 to 4 to 5 as the icons land and the reward text counts
// down from x2.
TEST_F(RoomRewardTest, APlainClaimFliesOneIconPerHintAndCountsDown) {
  RoomRewardsPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup, "root/img_reward/img_reward_bg/txt_reward"), "x2");
  EXPECT_EQ(TextOf(popup, "root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red"), "3");
  Tap(popup->FindChild("root/btn_claim"));
  EXPECT_EQ(Player().HintsNumber(), 5);
  // Both buttons go away with the first claim, so the second kind of claim cannot be made during
  // the flight.
  EXPECT_FALSE(popup->FindChild("root/btn_claim")->ActiveSelf());
  EXPECT_FALSE(popup->FindChild("root/btn_claim_multiple")->ActiveSelf());
  EXPECT_FALSE(RoomMgr::Instance().IsRewardAvailable(*room));

  // Times from the tap: 0.25 s is mid-flight, at 0.5 s one icon has landed, at 0.85 s both have,
  // and by 1.85 s the popup has closed itself.
  rt.StepSeconds(0.25);
  Screenshot("room-reward-flight.png");
  rt.StepSeconds(0.25);  // the first icon has landed
  EXPECT_EQ(TextOf(popup, "root/img_reward/img_reward_bg/txt_reward"), "x1");
  EXPECT_EQ(TextOf(popup, "root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red"), "4");
  rt.StepSeconds(0.35);
  EXPECT_EQ(TextOf(popup, "root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red"), "5");
  EXPECT_FALSE(popup->FindChild("root/img_reward/img_reward_bg")->ActiveSelf());
  rt.StepSeconds(1.0);
  EXPECT_EQ(View<RoomRewardsPopup>(), nullptr) << "closed 600 ms after the last flight";
  EXPECT_EQ(Player().HintsNumber(), 5);
  // Killed now, the claim is kept, and kept once.
  TestSupport::Kill();
  EXPECT_EQ(Player().HintsNumber(), 5);
  EXPECT_FALSE(RoomMgr::Instance().IsRewardAvailable(*room));
  auto claims = Claims();
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0]["params"]["claimoption"], "regular");
  EXPECT_EQ(claims[0]["params"]["source"], "room_list");
  EXPECT_EQ(claims[0]["params"]["claim_num"], 2);
}

// Tries the ad twice, closed too early and then watched, and afterwards claims again from a
// reopened popup. Starting at 3 hints, the only grant is 2 times 2, so the number stays at 7 from
// then on.
TEST_F(RoomRewardTest, TheDoubledClaimPaysTwiceTheRewardOnlyAfterTheAdAndNeverAgain) {
  RoomRewardsPopup* popup = Open();
  ASSERT_NE(popup, nullptr);

  // An ad closed before its reward pays nothing and leaves both buttons.
  Tap(popup->FindChild("root/btn_claim_multiple"));
  // Closing the ad after 0.2 s comes before its reward, while the 0.8 s used further down is long
  // enough to earn it.
  rt.StepSeconds(0.2);
  ASSERT_TRUE(Sdk::Orrin::IsShowing());
  Sdk::Orrin::CloseAd();
  rt.StepSeconds(2);
  EXPECT_EQ(Player().HintsNumber(), 3);
  // The very same popup must still be open, with its claim unused, so that the player can try
  // again.
  ASSERT_EQ(View<RoomRewardsPopup>(), popup);
  EXPECT_TRUE(popup->FindChild("root/btn_claim_multiple")->ActiveSelf());
  EXPECT_TRUE(RoomMgr::Instance().IsRewardAvailable(*room));

  // A watched ad pays twice the reward, once.
  rt.StepSeconds(2);  // the next rewarded ad loads
  Tap(popup->FindChild("root/btn_claim_multiple"));
  rt.StepSeconds(0.8);
  ASSERT_TRUE(Sdk::Orrin::IsShowing());
  Sdk::Orrin::CloseAd();
  rt.Step(2);
  EXPECT_EQ(Player().HintsNumber(), 7);
  EXPECT_EQ(TextOf(popup, "root/img_reward/img_reward_bg/txt_reward"), "x4");
  Tap(popup->FindChild("root/btn_claim"));  // hidden: nothing more
  EXPECT_EQ(Player().HintsNumber(), 7);
  auto claims = Claims();
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0]["params"]["claimoption"], "mutli");
  EXPECT_EQ(claims[0]["params"]["claim_num"], 4);
  rt.StepSeconds(3);
  EXPECT_EQ(View<RoomRewardsPopup>(), nullptr);

  // What a new process reads: the claim mark is on disk, so the popup grants nothing again.
  Engine::Prefs::Reload();
  // Reads the raw preference keys, which carry a leading underscore, instead of asking the
  // managers, whose values in memory could hide a missing save.
  EXPECT_EQ(Engine::Prefs::GetInt("_" + RoomMgr::RewardCollectedKey(room->assetId)), 1);
  EXPECT_EQ(Engine::Prefs::GetInt("_HintsNum"), 7);
  popup = Open();
  ASSERT_NE(popup, nullptr);
  // A claimed room's popup can still be opened, so the grant itself has to refuse: it returns
  // false, and neither the hints nor the recorded claims grow.
  EXPECT_FALSE(popup->EarnReward(true));
  EXPECT_EQ(Player().HintsNumber(), 7);
  EXPECT_EQ(Claims().size(), 1u);
}

// Digits are kept wherever they stand and joined, so "a1b2c3" gives "123", and a sign is dropped
// with the rest. The multiplication sign and the Arabic-Indic three are multi-byte characters
// outside 0 to 9, so they leave nothing behind. Without digits the result is empty, which a caller
// has to handle before turning it into a number.
TEST(RoomRewardsPopupText, ExtractNumbersKeepsOnlyDecimalDigits) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"x12", "12"}, Case{"×3", "3"}, Case{"a1b2c3", "123"}, Case{"none", ""}, Case{"", ""},
                        Case{"-4", "4"}, Case{"٣", ""}})
    EXPECT_EQ(RoomRewardsPopup::ExtractNumbers(c.in), c.out) << c.in;
}

}  // namespace
