// The level popups on the game's own templates, over the real play screen of the first built-in
// level: the out-of-hearts popup with its revive by a rewarded ad, restart and leave; the replay
// and hard-level popups; the confirmation dialogs; the hint reward popups with and without the
// doubling ad. The ad stand-ins, the virtual clock and the offscreen renderer are real.
#include <any>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/EventKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/flow/ProcedureCheckMode.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/play/ConfirmPopup.h"
#include "game/play/GameCollectHintsPopup.h"
#include "game/play/GameFailedPopup.h"
#include "game/play/GameLvPlayedPopup.h"
#include "game/play/GameSuccessView.h"
#include "game/play/GameView.h"
#include "game/home/SettingView.h"
#include "game/home/SmallPopups.h"
#include "game/play/HistoryData.h"
#include "game/play/PlayServices.h"
#include "platform/sdk/Orrin.h"
#include "platform/sdk/StandIn.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/analytics/AnalyticsManager.h"
#include "tests/game/home/PopupFixture.h"

namespace {

using Loom::App;
using namespace Marigold;
namespace Sdk = Engine::Sdk;

// Row(1) resolves to the first entry, whose asset id the replay test checks. Its package name is
// the one SetUp initialises, so the two must change together.
constexpr const char* kCatalogue = R"([["10001_garden","1","1",""],["10002_livingroom","1","1","hard"]])";

// The real services, with every package already on the device.
class BuiltInServices : public PlayServices {
 public:
  // Answers inside the call itself: the success callback gets the same package name back before
  // StartDownload returns, and the failure and progress callbacks are left unnamed because no path
  // here uses them. A caller therefore must be ready for its callback to run before its next
  // statement.
  void StartDownload(const std::string& packageName, const std::string&, std::optional<std::string>,
                     Loom::EDownloadTaskPriority, Loom::PackageCallback onSuccess, Loom::PackageCallback,
                     Loom::PackageProgressCallback, bool) override {
    if (onSuccess) onSuccess(packageName);
  }
  // Does nothing, so leaving a level does not drop through this service the package that SetUp has
  // initialised.
  void UnloadPackage(const std::string&) override {}
  int MaxHp() override { return maxHp; }
  // A plain field so that a test can raise the maximum. It has to be set before the level starts,
  // as the seven-heart test does, because the hearts a level begins with depend on it.
  int maxHp = 5;
};

// Puts the game's singletons into a known state around each test and holds the steps the tests
// share: losing a level, watching an ad, reading texts, hearts and tracked events. The event owner
// and the services live in the fixture, so TearDown has to detach both from the singletons before
// the fixture object goes.
class LevelPopupsTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    auto init = App::Res()->InitSimulatePackage("ArtPackage_10001_garden");
    // The package initialises over several frames, so the runtime has to be stepped for it to
    // finish. The limit of 600 steps turns an initialisation that never ends into a skipped test
    // instead of a hang, and a null operation ends the loop at once.
    for (int i = 0; i < 600 && init && !init->IsDone(); ++i) rt.Step();
    if (!App::Res()->TryGetPackage("ArtPackage_10001_garden")) GTEST_SKIP() << "no generated level content";
    ASSERT_TRUE(ConfigManager::Instance().InitMainlineConfig(kCatalogue));
    GamePlayManager::Instance().SetServices(services);
    // The delegate captures this fixture, and the address of owner is the key under which TearDown
    // removes it again. The tests read completions to see that a hints popup reported its end
    // exactly once.
    App::Event()->AddEvent(Define::Event::GameCollectHintsPopupComplete,
                           Loom::EventDelegate<>([this] { ++completions; }), &owner);
  }
  void TearDown() override {
    // GoogleTest runs TearDown after a skipped SetUp too, when no listener has been added yet. The
    // listener goes before the base fixture is taken down, since it would otherwise point into a
    // destroyed object.
    if (App::Event()) App::Event()->RemoveEventTarget(&owner);
    GamePlayManager::Instance().SetServices(nullptr);
    PopupFixture::TearDown();
  }

  static PlayerDataManager& Player() { return PlayerDataManager::Instance(); }
  static GamePlayManager& Level() { return GamePlayManager::Instance(); }
  static LevelConfigPtr Row(int index) {
    return ConfigManager::Instance().GetLevelConfigData(index, LevelType::Mainline);
  }
  // With no current state this yields typeid(void), which equals none of the procedure types, so a
  // comparison fails with a readable message instead of reading an empty optional.
  static std::type_index Current() { return App::Procedure()->GetCurrStateType().value_or(typeid(void)); }

  // The first level as the level procedure starts it, played down to its last heart.
  void LoseTheFirstLevel(bool checkMode = false) {
    // Normal play names the level by its index and leaves the config null, while check mode hands
    // over the config row itself along with the index.
    App::ChangeProcedure<ProcedureGamePlay>({std::any(
        GameplayParam{.isCheckMode = checkMode, .levelIdx = 1, .levelConfig = checkMode ? Row(1) : nullptr})});
    rt.Step(3);
    ASSERT_NE(View<GameView>(), nullptr);
    ASSERT_NE(Level().GetGamePlayModel(), nullptr);
    // Takes away the maximum rather than a fixed five, so the level is lost whatever maximum the
    // services give: 5 - 5 = 0, and with seven hearts 7 - 7 = 0. The popup must follow within the
    // next two frames.
    Level().AddHp(-HistoryManager::MaxHp());
    rt.Step(2);
    ASSERT_NE(View<GameFailedPopup>(), nullptr);
  }
  // Reads the hearts from the saved history, not from the running level. An empty result means
  // that no history exists, which is different from a history with 0 hearts, so comparing with 0
  // also proves that the record is there.
  static std::optional<int> SavedHearts() {
    auto history = HistoryManager::Instance().LoadHistoryData(*Row(1));
    return history ? std::optional<int>(history->hp) : std::nullopt;
  }
  static int Tracked(std::string_view event) { return static_cast<int>(CountEvents("pellard", event)); }
  static std::size_t CountEvents(std::string_view channel, std::string_view event) {
    std::size_t n = 0;
    // Reads the whole channel on each call, so the number covers everything logged there so far
    // and not just what came since the last check. A line without an event field is taken as
    // having an empty name.
    for (const auto& line : Sdk::ReadChannel(channel))
      if (line.value("event", "") == event) ++n;
    return n;
  }
  // Watches the shown rewarded ad for its reward time, then closes it.
  void WatchTheAd() {
    // 0.8 s is long enough for the ad to grant its reward. The tests that close it after 0.2 s get
    // none. The two frames after closing let the popup receive the result.
    rt.StepSeconds(0.8);
    ASSERT_TRUE(Sdk::Orrin::IsShowing());
    Sdk::Orrin::CloseAd();
    rt.Step(2);
  }
  std::string TextOf(Loom::UIBase* view, const char* path) {
    auto* text = view ? view->FindChildComponent<Engine::Text>(path) : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // Looks at the five heart nodes of the bar, counting the active ones and passing over missing
  // nodes. The result cannot exceed 5, so with a maximum of seven the counter text has to be read
  // for the real number.
  int ShownHearts() {
    int shown = 0;
    for (int n = 1; n <= 5; ++n)
      if (auto* heart =
              View<GameView>()->FindChild("root/img_life_bg/obj_life_root/obj_life_" + std::to_string(n) + "/heart"))
        shown += heart->ActiveSelf() ? 1 : 0;
    return shown;
  }

  Loom::EventOwner owner;
  int completions = 0;
  std::shared_ptr<BuiltInServices> services = std::make_shared<BuiltInServices>();
};

// Each digit 3 is replaced by the maximum wherever it stands, one digit at a time: "33" with 12
// becomes "1212". A label without a 3 comes back unchanged.
TEST_F(LevelPopupsTest, TheReviveLabelNamesTheMaximumOfHearts) {
  EXPECT_EQ(GameFailedPopup::ReviveLabel("Get 3 lives", 7), "Get 7 lives");
  EXPECT_EQ(GameFailedPopup::ReviveLabel("3 or 33", 12), "12 or 1212");
  EXPECT_EQ(GameFailedPopup::ReviveLabel("Revive", 7), "Revive");
}

TEST_F(LevelPopupsTest, ARevivedLevelGetsItsFullHeartsBackOnceAndTheirFlightClosesThePopup) {
  StartAds();
  LoseTheFirstLevel();
  auto* popup = View<GameFailedPopup>();
  EXPECT_EQ(Tracked("qv_revivepage_open"), 1);
  EXPECT_EQ(TextOf(popup, "root/btn_confirm/txt_confirm"), "Get 5 lives");
  EXPECT_TRUE(popup->FindChild("root/img_hint_bg/obj_heart_uncomplete")->ActiveSelf());
  // The count lives in a singleton that outlasts a single test, so the check is for one more than
  // before and not for a fixed number.
  const int revivesBefore = AnalyticsManager::Instance().ReviveTimes;

  Tap(popup->FindChild("root/btn_confirm"));
  WatchTheAd();
  EXPECT_EQ(Tracked("qv_revivepage_revive"), 1);
  // The level and its saved history are full as soon as the ad closes, while the bar still shows
  // no hearts. The flight is display only, so the revive does not depend on its end.
  EXPECT_EQ(Level().GetHp(), 5);
  EXPECT_EQ(SavedHearts(), 5);
  EXPECT_EQ(AnalyticsManager::Instance().ReviveTimes, revivesBefore + 1);
  EXPECT_FALSE(popup->FindChildComponent<Engine::Button>("root/btn_confirm")->Interactable());
  EXPECT_FALSE(popup->FindChildComponent<Engine::Button>("root/btn_restart")->Interactable());
  EXPECT_TRUE(popup->FindChild("root/img_hint_bg/obj_heart_complete")->ActiveSelf());
  EXPECT_EQ(ShownHearts(), 0);  // the bar empties, then fills heart by heart
  // Hearts set off 0.3 s apart and fly for 0.8 s. After 1.0 s the first has landed, while the
  // fifth sets off only at about 1.2 s, so the number shown lies strictly between 0 and 5.
  rt.StepSeconds(1.0);
  Screenshot("revive-flight-en.png");
  EXPECT_GT(ShownHearts(), 0);
  EXPECT_LT(ShownHearts(), 5);

  Tap(popup->FindChild("root/btn_confirm"));  // disabled: no second ad, no second revive
  rt.StepSeconds(2.0);
  EXPECT_EQ(ShownHearts(), 5);
  EXPECT_EQ(View<GameFailedPopup>(), nullptr);
  EXPECT_EQ(Level().GetHp(), 5);
  EXPECT_EQ(Tracked("qv_revivepage_revive"), 1);
}

// Above five hearts every heart still flies, into the bar lifted over the popup's dim, and the
// counter counts them in from 0 rather than showing the total at once.
TEST_F(LevelPopupsTest, WithSevenHeartsEveryHeartFliesAboveThePopupAndTheCounterCountsThemIn) {
  // Must come before LoseTheFirstLevel, which starts the level and takes away this maximum.
  services->maxHp = 7;
  StartAds();
  LoseTheFirstLevel();
  auto* popup = View<GameFailedPopup>();
  auto* view = View<GameView>();
  Engine::Node* bar = view->FindChild("root/img_life_bg");
  Engine::Node* flyer = popup->FindChild("root/img_hint_bg/obj_heart_fly_template");
  auto counter = [&] { return TextOf(view, "root/img_life_bg/txt_life"); };
  // Counts the clones next to the template by their name. A heart that has landed still counts
  // while its clone exists: two seconds in, the first hearts are down, yet all seven are expected.
  // It thus tells how many have set off, not how many are in the air.
  auto flying = [&] {
    int n = 0;
    for (const auto& child : flyer->Parent()->Children()) n += child->Name() == flyer->Name() + "(Clone)";
    return n;
  };

  Tap(popup->FindChild("root/btn_confirm"));
  WatchTheAd();
  EXPECT_EQ(Level().GetHp(), 7);
  EXPECT_EQ(counter(), "0");
  // The bar carries a canvas of its own during the flight, which lifts it out of the play screen's
  // layer. It has to share the popup's sorting layer and have a strictly higher order, or the dim
  // would cover the landing hearts. Once the popup has closed, that canvas must be gone again.
  auto* lifted = bar->GetComponent<Engine::Canvas>();
  ASSERT_NE(lifted, nullptr);
  auto* dim = popup->Owner().GetComponent<Engine::Canvas>();
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(lifted->SortingLayerName(), "PopupLayer");
  EXPECT_EQ(lifted->SortingLayerIndex(), dim->SortingLayerIndex());
  EXPECT_GT(lifted->SortingOrder(), dim->SortingOrder()) << "drawn over the popup's dim";

  rt.StepSeconds(1.0);  // the first hearts have landed
  const int landed = std::stoi(counter());
  EXPECT_GT(landed, 0);
  EXPECT_LT(landed, 7);
  rt.StepSeconds(1.0);  // the seventh heart has set off (300 ms apart)
  EXPECT_EQ(flying(), 7) << "every heart of the seven flies";
  rt.StepSeconds(0.7);  // and landed (0.8 s each); the popup waits 0.8 s more
  EXPECT_EQ(counter(), "7");
  // The bar has five heart nodes, so it is full at five while the counter reads 7.
  EXPECT_EQ(ShownHearts(), 5);
  EXPECT_EQ(View<GameFailedPopup>(), popup);
  rt.StepSeconds(0.5);
  EXPECT_EQ(View<GameFailedPopup>(), nullptr);
  EXPECT_EQ(bar->GetComponent<Engine::Canvas>(), nullptr) << "the bar is back on the play screen's layer";
  EXPECT_EQ(counter(), "7");
}

TEST_F(LevelPopupsTest, ScreenshotsOfTheLostLevelAndOfTheResultScreensClaim) {
  ScreenshotsInEnglishAndArabic("failed-popup", [this] { LoseTheFirstLevel(); });
  ScreenshotsInEnglishAndArabic(
      "collect-hints-popup", [] { App::UI()->OpenSync<GameCollectHintsPopup>({std::any(true)}); }, 80);
}

TEST_F(LevelPopupsTest, AnAdClosedBeforeItsRewardLeavesThePopupAsItWas) {
  StartAds();
  LoseTheFirstLevel();
  auto* popup = View<GameFailedPopup>();
  Tap(popup->FindChild("root/btn_confirm"));
  // Closes the ad well short of the 0.8 s that WatchTheAd waits for the reward. The three seconds
  // afterwards give a wrongly granted revive or a closing popup time to show before the checks.
  rt.StepSeconds(0.2);
  ASSERT_TRUE(Sdk::Orrin::IsShowing());
  Sdk::Orrin::CloseAd();  // before the reward
  rt.StepSeconds(3);
  ASSERT_EQ(View<GameFailedPopup>(), popup);
  EXPECT_EQ(Level().GetHp(), 0);
  EXPECT_TRUE(popup->FindChildComponent<Engine::Button>("root/btn_confirm")->Interactable());
  EXPECT_TRUE(popup->FindChildComponent<Engine::Button>("root/btn_restart")->Interactable());
}

TEST_F(LevelPopupsTest, RestartForgetsTheProgressAndStartsTheLevelAgainWithFullHearts) {
  StartAds();
  LoseTheFirstLevel();
  // The loss has been saved with 0 hearts. This is what gives the check for 5 hearts below its
  // meaning: had restart loaded that history, the level would come back lost.
  ASSERT_EQ(SavedHearts(), 0);
  Tap(View<GameFailedPopup>()->FindChild("root/btn_restart"));
  // Leaves time for the change of procedure and for the level to load before its model is read.
  rt.Step(40);
  EXPECT_EQ(Tracked("qv_revivepage_restart"), 1);
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  EXPECT_EQ(View<GameFailedPopup>(), nullptr);
  ASSERT_NE(Level().GetGamePlayModel(), nullptr);
  EXPECT_EQ(Level().GetHp(), 5);
  EXPECT_TRUE(Level().GetGamePlayModel()->GetRemovedPatchNameList().empty());
}

TEST_F(LevelPopupsTest, LeaveGoesHomeAndKeepsTheLostHistory) {
  LoseTheFirstLevel();
  Tap(View<GameFailedPopup>()->FindChild("root/btn_close"));
  rt.Step(40);
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
  EXPECT_EQ(View<GameFailedPopup>(), nullptr);
  // Unlike restart, leaving keeps the record, so the level is still stored as lost with 0 hearts.
  EXPECT_EQ(SavedHearts(), 0);
}

TEST_F(LevelPopupsTest, InCheckModeLeaveGoesBackToTheCheckModeList) {
  LoseTheFirstLevel(true);
  Tap(View<GameFailedPopup>()->FindChild("root/btn_close"));
  rt.Step(40);
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureCheckMode)));
  EXPECT_EQ(View<GameFailedPopup>(), nullptr);
}

// The result screen closes the play screen itself before the next level starts: the controller
// must not keep pointing at it.
TEST_F(LevelPopupsTest, TheControllerForgetsAPlayScreenClosedUnderIt) {
  App::ChangeProcedure<ProcedureGamePlay>(
      {std::any(GameplayParam{.isCheckMode = false, .levelIdx = 1, .levelConfig = nullptr})});
  rt.Step(3);
  ASSERT_NE(View<GameView>(), nullptr);
  // Shows first that the controller does point at this screen, so that the null expected at the
  // end is a real change. The cast is needed because the controller holds the screen through its
  // interface.
  ASSERT_EQ(Level().GetGameView(), static_cast<IGameScreen*>(View<GameView>()));
  App::UI()->Close<GameView>({}, true);
  rt.Step(2);
  EXPECT_EQ(View<GameView>(), nullptr);
  EXPECT_EQ(Level().GetGameView(), nullptr);
}

// The settings view, the result screen and the hints popup never outlive the level under them.
TEST_F(LevelPopupsTest, LeavingALevelClosesTheViewsOverIt) {
  App::ChangeProcedure<ProcedureGamePlay>(
      {std::any(GameplayParam{.isCheckMode = false, .levelIdx = 1, .levelConfig = nullptr})});
  rt.Step(3);
  // All three views are opened over the running level and checked to be there, so finding them
  // gone afterwards can only come from the change of procedure.
  App::UI()->OpenSync<SettingView>({std::any(true)});
  App::UI()->OpenSync<GameSuccessView>();
  App::UI()->OpenSync<HintsPopup>();
  ASSERT_NE(View<SettingView>(), nullptr);
  ASSERT_NE(View<GameSuccessView>(), nullptr);
  ASSERT_NE(View<HintsPopup>(), nullptr);
  App::ChangeProcedure<ProcedureMainPlay>();
  rt.Step(40);
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
  EXPECT_EQ(View<SettingView>(), nullptr);
  EXPECT_EQ(View<GameSuccessView>(), nullptr);
  EXPECT_EQ(View<HintsPopup>(), nullptr);
}

// ---- replay and hard-level popups

void WriteHistory(const LevelConfigData& level, int found, int total) {
  // Writes a saved level by hand. The first found patches go to the removed list, the others to
  // the remaining list, and all of them to the full list: with 11 of 12, p0 to p10 are removed and
  // p11 remains, with layer 12. The asset id and generation are taken from the level so that the
  // record belongs to it.
  nlohmann::ordered_json all = nlohmann::ordered_json::array(), removed = nlohmann::ordered_json::array(),
                         remain = nlohmann::ordered_json::array();
  for (int i = 0; i < total; ++i) {
    nlohmann::ordered_json patch{
        {"name", "p" + std::to_string(i)}, {"pos", {10, 10}}, {"tag", "patch"}, {"layer", i + 1}};
    all.push_back(patch);
    (i < found ? removed : remain).push_back(patch);
  }
  nlohmann::ordered_json record{{"assetId", level.assetId},  {"generation", level.assetGeneration},
                                {"remainPatchList", remain}, {"removedPatchList", removed},
                                {"allPatchList", all},       {"hp", 3}};
  // The level must have a history file name, since it is read without a check. The stream is a
  // temporary that closes at the end of this statement, so the file is complete before a popup
  // opens and reads it. An earlier record is overwritten.
  std::ofstream(*level.GetHistoryFileName()) << record.dump();
}

TEST_F(LevelPopupsTest, TheReplayPopupShowsTheButtonOfTheSavedProgressAndStartsTheLevel) {
  struct Case {
    int found, total;
    bool complete;
  };
  // The order of the cases matters. The unfinished one comes last and leaves 11 of 12 on disk,
  // which the screenshots and the tap on btn_continue_1 further down rely on. With the complete
  // record last, that button would be hidden.
  for (const Case& c : {Case{12, 12, true}, Case{11, 12, false}}) {
    WriteHistory(*Row(1), c.found, c.total);
    App::UI()->OpenSync<GameLvPlayedPopup>({std::any(Row(1))});
    rt.Step(2);
    auto* popup = View<GameLvPlayedPopup>();
    ASSERT_NE(popup, nullptr);
    auto* picture = popup->FindChildComponent<Engine::Image>("root/img_base");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSprite()->PixelSize().x, 1668);  // the level's own picture
    EXPECT_EQ(popup->FindChild("root/btn_continue")->ActiveSelf(), c.complete) << c.found;
    EXPECT_EQ(popup->FindChild("root/btn_continue_1")->ActiveSelf(), !c.complete) << c.found;
    // The popup must be gone before the next round, so that the next one is built from the newly
    // written history.
    App::UI()->CloseAll();
    rt.Step();
  }
  ScreenshotsInEnglishAndArabic("replay-popup", [] { App::UI()->OpenSync<GameLvPlayedPopup>({std::any(Row(1))}); });

  App::UI()->OpenSync<GameLvPlayedPopup>({std::any(Row(1))});
  rt.Step(2);
  Tap(View<GameLvPlayedPopup>()->FindChild("root/btn_continue_1"));
  rt.Step(40);
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  EXPECT_EQ(View<GameLvPlayedPopup>(), nullptr);
  ASSERT_NE(Level().GetGamePlayModel(), nullptr);
  EXPECT_EQ(Level().GetGamePlayModel()->GetLevelData()->assetId, "10001_garden");
}

TEST_F(LevelPopupsTest, TheHardLevelPopupsCloseByATapOnTheirMask) {
  ScreenshotsInEnglishAndArabic("hard-start-popup", [] { App::UI()->OpenSync<GameHardStartPopup>(); });
  ScreenshotsInEnglishAndArabic("hard-end-popup", [] { App::UI()->OpenSync<GameHardEndPopup>(); });
  App::UI()->OpenSync<GameHardStartPopup>();
  rt.Step(2);
  Tap(View<GameHardStartPopup>()->FindChild("root/img_glow"));
  rt.Step(40);
  EXPECT_EQ(View<GameHardStartPopup>(), nullptr);
}

// ---- confirmation dialogs

TEST_F(LevelPopupsTest, EachConfirmationButtonAnswersOnceWithItsOwnResult) {
  struct Case {
    const char* button;
    ConfirmPopup::ConfirResult result;
  };
  for (const Case& c : {Case{"root/popup/btn_ok", ConfirmPopup::ConfirResult::OK},
                        Case{"root/popup/btn_cancel", ConfirmPopup::ConfirResult::Cancel},
                        Case{"root/btn_close", ConfirmPopup::ConfirResult::Close}}) {
    // The dialog opens asynchronously and nothing waits for the result, so the ten frames that
    // follow have to bring it up before it is looked for.
    App::UI()
        ->OpenAsync<ConfirmPopup>({std::any(std::string("Pass 1001?")), std::any(std::string("It will be marked"))})
        .Forget();
    rt.Step(10);
    auto* dialog = View<ConfirmPopup>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog, "root/popup/txt_title"), "Pass 1001?");
    EXPECT_EQ(TextOf(dialog, "root/popup/txt_content"), "It will be marked");
    std::vector<ConfirmPopup::ConfirResult> answers;
    // The handler refers to a vector local to this round. The dialog therefore must be gone before
    // the round ends, which the last check of the loop confirms.
    dialog->OnConfirmResult = [&](ConfirmPopup::ConfirResult r) { answers.push_back(r); };
    // The first tap may already destroy the button along with its dialog. The reference then tests
    // false, whereas a raw pointer would dangle, and the second tap is made only if the node still
    // exists.
    Engine::Ref<Engine::Node> button(dialog->FindChild(c.button));
    Tap(button.Get());
    if (button) Tap(button.Get());  // still there while it closes: no second answer
    rt.Step(40);
    // Comparing the whole list checks two things together: the button gave its own result, and it
    // gave it once.
    EXPECT_EQ(answers, std::vector<ConfirmPopup::ConfirResult>{c.result}) << c.button;
    EXPECT_EQ(View<ConfirmPopup>(), nullptr);
  }
}

TEST_F(LevelPopupsTest, AConfirmationWithOtherThanTwoTextsKeepsItsOwnAndCloseAllAnswersNothing) {
  // One text or three are both ignored, and the dialog shows its translated default title. Only
  // the pair of title and content, as in the test above, replaces it.
  for (const Loom::ObjectArray& args :
       {Loom::ObjectArray{std::any(std::string("only"))},
        Loom::ObjectArray{std::any(std::string("a")), std::any(std::string("b")), std::any(std::string("c"))}}) {
    App::UI()->OpenSync<ConfirmPopup>(args);
    rt.Step(2);
    EXPECT_EQ(TextOf(View<ConfirmPopup>(), "root/popup/txt_title"), Translate("confirm_title"));
    int answers = 0;
    View<ConfirmPopup>()->OnConfirmResult = [&](ConfirmPopup::ConfirResult) { ++answers; };
    // Closing from outside is not an answer, unlike btn_close, which reports Close to the handler.
    App::UI()->CloseAll();
    rt.Step(2);
    EXPECT_EQ(answers, 0);
  }
  ScreenshotsInEnglishAndArabic("confirm-popup", [] { App::UI()->OpenSync<ConfirmPopup>(); });
}

TEST_F(LevelPopupsTest, ThePictureDialogStaysOpenForItsActionAndTheCoinNoticeCloses) {
  App::UI()->OpenSync<ConfirmImagePopup>();
  rt.Step(2);
  int confirmed = 0;
  // With an action the button runs it and leaves the dialog open, so closing is up to the action.
  // Feeding the same dialog a null action below makes the same button close it.
  View<ConfirmImagePopup>()->FeedData("Title", "Hint", "Go", "Assets/Marigold/Bundles/Art/UI/gift.png",
                                      [&] { ++confirmed; });
  Tap(View<ConfirmImagePopup>()->FindChild("root/btn_confirm"));
  rt.Step(40);
  EXPECT_EQ(confirmed, 1);
  ASSERT_NE(View<ConfirmImagePopup>(), nullptr);
  EXPECT_EQ(TextOf(View<ConfirmImagePopup>(), "root/btn_confirm/txt_confirm"), "Go");
  View<ConfirmImagePopup>()->FeedData("Title", "Hint", "Go", "Assets/Marigold/Bundles/Art/UI/gift.png", nullptr);
  Tap(View<ConfirmImagePopup>()->FindChild("root/btn_confirm"));
  rt.Step(40);
  EXPECT_EQ(View<ConfirmImagePopup>(), nullptr);

  App::UI()->OpenSync<FindMoreCoinPopup>();
  rt.Step(2);
  Tap(View<FindMoreCoinPopup>()->FindChild("root/btn_confirm"));
  rt.Step(40);
  EXPECT_EQ(View<FindMoreCoinPopup>(), nullptr);
  ScreenshotsInEnglishAndArabic("confirm-image-popup", [] { App::UI()->OpenSync<ConfirmImagePopup>(); });
  ScreenshotsInEnglishAndArabic("find-more-coin-popup", [] { App::UI()->OpenSync<FindMoreCoinPopup>(); });
}

// ---- hint rewards

TEST_F(LevelPopupsTest, FromHomeEveryUnclaimedHintIsSavedAtOnceAndTheBadgeCountsThemIn) {
  // The 4 unclaimed hints join the 7 at opening, without any tap, as the popup gets no argument
  // here: 7 + 4 = 11 is stored at once, while the badge starts at the old 7 and climbs as the
  // icons land.
  Player().SetHintsNumber(7);
  Player().SetUnclaimedHintsNumber(4);
  App::UI()->OpenSync<GameCollectHintsPopup>();
  rt.Step(2);
  auto* popup = View<GameCollectHintsPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Player().HintsNumber(), 11);
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 0);
  // The default is 0, so reading 11 proves that the total was written to storage and is not just
  // held in memory.
  EXPECT_EQ(App::LocalStorage()->GetData("HintsNum", 0), 11);
  EXPECT_EQ(TextOf(popup, "root/img_reward_glow/img_reward/img_reward_bg/txt_reward"), "x4");
  EXPECT_EQ(TextOf(popup, "root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red"), "7");
  rt.StepSeconds(2.2);  // 1.5 s, then the first icon lands half a second later
  EXPECT_EQ(TextOf(popup, "root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red"), "8");
  rt.StepSeconds(1.8);
  EXPECT_EQ(TextOf(popup, "root/cg_hints_bg_parent/img_hints_bg/img_red/txt_red"), "11");
  rt.StepSeconds(1.0);
  EXPECT_EQ(View<GameCollectHintsPopup>(), nullptr);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Player().HintsNumber(), 11);
}

TEST_F(LevelPopupsTest, AClaimClosedDuringItsFlightIsKeptOnceAndAnswersTheHomeScreen) {
  Player().SetHintsNumber(1);
  Player().SetUnclaimedHintsNumber(2);
  // Opened with true, the popup waits for a tap on one of its claim buttons and hides the badge
  // until then. The hints stay unclaimed so far.
  App::UI()->OpenSync<GameCollectHintsPopup>({std::any(true)});
  rt.StepSeconds(1.2);
  auto* popup = View<GameCollectHintsPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->FindChild("root/cg_hints_bg_parent")->ActiveSelf());
  Tap(popup->FindChild("root/btn_claim"));
  Tap(popup->FindChild("root/btn_claim"));  // a second press claims nothing more
  // The tap itself stores 1 + 2 = 3 and clears the unclaimed number, before any icon flies.
  // Closing in mid-flight thus neither loses hints nor adds them twice, and the completion event
  // is still sent once, so the home screen is not left waiting.
  EXPECT_EQ(Player().HintsNumber(), 3);
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 0);
  rt.StepSeconds(1.8);  // the first icon is in the air
  App::UI()->CloseAll();
  rt.Step(2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Player().HintsNumber(), 3);
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 0);
}

TEST_F(LevelPopupsTest, TheDoubledClaimGivesFourHintsForTwoAfterTheAdAndNothingWithoutIt) {
  StartAds();
  // The result screen follows a won level: the level's state is still there.
  App::ChangeProcedure<ProcedureGamePlay>(
      {std::any(GameplayParam{.isCheckMode = false, .levelIdx = 1, .levelConfig = nullptr})});
  rt.Step(3);
  Player().SetHintsNumber(3);
  Player().SetUnclaimedHintsNumber(2);
  App::UI()->OpenSync<GameCollectHintsPopup>({std::any(true)});
  rt.StepSeconds(1.2);
  auto* popup = View<GameCollectHintsPopup>();
  ASSERT_NE(popup, nullptr);

  Tap(popup->FindChild("root/btn_claim_multiple"));
  rt.StepSeconds(0.2);
  Sdk::Orrin::CloseAd();  // closed before its reward
  rt.StepSeconds(2);
  // Without the reward nothing is claimed, not even the plain amount: the 2 hints stay unclaimed
  // and the popup stays open for another try.
  EXPECT_EQ(Player().HintsNumber(), 3);
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 2);
  ASSERT_EQ(View<GameCollectHintsPopup>(), popup);

  rt.StepSeconds(2);  // the next rewarded ad loads
  Tap(popup->FindChild("root/btn_claim_multiple"));
  WatchTheAd();
  // The doubled claim gives 2 x 2 = 4 hints on top of 3, making 7. The earning is tracked once in
  // all, so the ad that was closed early left no such event.
  EXPECT_EQ(Player().HintsNumber(), 7);
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 0);
  EXPECT_EQ(Tracked("EarnVirtualCurrency"), 1);
  rt.StepSeconds(0.7);
  EXPECT_EQ(TextOf(popup, "root/img_reward_glow/img_reward/img_reward_bg/txt_reward"), "x4");
  rt.StepSeconds(5);
  EXPECT_EQ(View<GameCollectHintsPopup>(), nullptr);
  EXPECT_EQ(Player().HintsNumber(), 7);
}

TEST_F(LevelPopupsTest, TheProgressPopupShowsThePlaceInTheSegment) {
  struct Case {
    int level, cur, max;
    const char* text;
    float bar;
  };
  // A segment that is partly done shows its stored numbers: 2 of 6 fills a third of the bar. When
  // the current number has reached its maximum, the popup shows the start of the next segment,
  // with 0 of 6 for 6 of 6 and also for 4 of 4, so the old maximum of 4 does not carry over.
  for (const Case& c : {Case{3, 2, 6, "2/6", 1.0f / 3}, Case{10, 6, 6, "0/6", 0.0f}, Case{27, 4, 4, "0/6", 0.0f}}) {
    Player().SetCurrMainlineLevel(c.level);
    Player().SetHintCurLevel(c.cur);
    Player().SetHintCurMaxLevel(c.max);
    App::UI()->OpenSync<GameCollectHintsNofullPopup>();
    rt.StepSeconds(0.7);
    auto* popup = View<GameCollectHintsNofullPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup, "root/obj_progress/txt_progress"), c.text) << c.level;
    EXPECT_NEAR(popup->FindChildComponent<Engine::Slider>("root/obj_progress/sld_hint_progress")->Value(), c.bar, 1e-4);
    App::UI()->CloseAll();
    rt.Step();
  }
  // Both results come back through the reference parameters. They start at 0, so a value the call
  // leaves unset fails the checks for 1 and 6.
  int number = 0, maxNumber = 0;
  Player().SetCurrMainlineLevel(27);
  GameCollectHintsNofullPopup::GetLevelPassRewardProcess(number, maxNumber);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(maxNumber, 6);
  Player().SetCurrMainlineLevel(3);
  Player().SetHintCurLevel(2);
  Player().SetHintCurMaxLevel(4);
  ScreenshotsInEnglishAndArabic("hints-progress-popup", [] { App::UI()->OpenSync<GameCollectHintsNofullPopup>(); });
}

}  // namespace
