// The small shared views on the game's own templates: the text popup, the hints offer, the
// network notice and the ad wait view with the ad stand-ins on the virtual clock.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "features/common/Toast.h"
#include "features/common/ToastUI.h"
#include "framework/core/EventKit.h"
#include "game/data/Define.h"
#include "game/data/RotatingRing.h"
#include "game/home/LoadingPopup.h"
#include "game/home/LoginView.h"
#include "game/flow/GameScreens.h"
#include "game/home/HomeScreens.h"
#include "game/home/MainView.h"
#include "game/play/GameGuideManager.h"
#include "game/home/SmallPopups.h"
#include "game/play/GameCollectHintsPopup.h"
#include "game/protocol/NetManager.h"
#include "game/tools/ToolToast.h"
#include "platform/sdk/Orrin.h"
#include "platform/sdk/StandIn.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ads/ADSDK.h"
#include "tests/game/home/PopupFixture.h"

namespace {

using Loom::App;
using Marigold::AdWaitType;
using Marigold::GameCollectHintsPopup;
using Marigold::HintsPopup;
using Marigold::LoadingPopup;
using Marigold::NetWorkDisconnectPopup;
using Marigold::ToastPopup;
namespace Sdk = Engine::Sdk;

// The helpers look views up again at every call, because a closed view leaves its old pointer
// unusable. The ad tests share one pattern: script the load outcomes, start the ads, call Wait,
// then step the virtual clock and compare `reports`. Googletest builds a new fixture object for
// each test, so `completions` and `reports` start empty.
class SmallViewsTest : public PopupFixture {
 protected:
  std::string TextOf(Loom::UIBase* view, const char* path) {
    auto* text = view ? view->FindChildComponent<Engine::Text>(path) : nullptr;
    return text ? text->GetText() : "<none>";
  }
  int CompletionEvents() const { return completions; }
  // The listener is registered under the address of `owner`, the key TearDown uses to remove it.
  // Call this before the action under test, since earlier events are not counted.
  void WatchCompletion() {
    App::Event()->AddEvent(Marigold::Define::Event::GameCollectHintsPopupComplete,
                           Loom::EventDelegate<>([this] { ++completions; }), &owner);
  }
  // The completion listener captures this fixture, so it is removed while the fixture and the
  // event kit still exist, ahead of the base teardown. The null check covers a setup that ended
  // before there was an event kit.
  void TearDown() override {
    if (App::Event()) App::Event()->RemoveEventTarget(&owner);
    PopupFixture::TearDown();
  }

  // Opens the wait view as the ad placement policy does, recording what it reports.
  void Wait(AdWaitType type) {
    // Each callback appends one entry, so a test can check both the value and how often it came.
    // In the tests below, true means the ad was loaded before the wait and false that one loaded
    // during it.
    Marigold::LoadingPopupWaitView().Open(type, [this](bool ready) { reports.push_back(ready); });
    rt.Step();
    // A fatal assertion in a helper returns from the helper alone; the calling test carries on
    // after it.
    ASSERT_NE(View<LoadingPopup>(), nullptr);
  }
  // The journal count is cumulative and may include the loads made at start, so tests take a
  // baseline after StartAds and compare against that.
  static int Requests(const char* what) { return static_cast<int>(Sdk::Journal::Count("orrin", what)); }

  Loom::EventOwner owner;
  int completions = 0;
  std::vector<bool> reports;
};

TEST_F(SmallViewsTest, TheTextPopupShowsTheFailedDownloadTextAndItsButtonClosesIt) {
  Marigold::GameScreens screens;
  screens.OpenToastPopup(Translate("check_net"));
  rt.Step(2);
  auto* popup = View<ToastPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup, "root/img_bg/txt_toast"), Translate("check_net"));
  EXPECT_EQ(TextOf(popup, "root/img_bg/btn_cancel/txt_cancel"), Translate("ok"));
  Tap(popup->FindChild("root/img_bg/btn_cancel"));
  rt.Step(40);
  // The view is looked up anew; `popup` must not be used after the close.
  EXPECT_EQ(View<ToastPopup>(), nullptr);

  ScreenshotsInEnglishAndArabic("toast-popup", [&] { screens.OpenToastPopup(Translate("check_net")); });
}

TEST_F(SmallViewsTest, TheHintsOfferAnswersTheHomeScreenOnceWhicheverWayItCloses) {
  WatchCompletion();
  App::UI()->OpenSync<HintsPopup>();
  rt.Step(2);
  Tap(View<HintsPopup>()->FindChild("root/btn_close"));
  rt.Step(40);
  EXPECT_EQ(View<HintsPopup>(), nullptr);
  EXPECT_EQ(CompletionEvents(), 1);

  // With hints waiting to be claimed, confirming leads on to the collect popup, which then takes
  // over the duty of raising the completion event.
  Marigold::PlayerDataManager::Instance().SetUnclaimedHintsNumber(2);
  App::UI()->OpenSync<HintsPopup>();
  rt.Step(2);
  Tap(View<HintsPopup>()->FindChild("root/btn_confirm"));
  rt.Step(40);
  EXPECT_EQ(View<HintsPopup>(), nullptr);
  ASSERT_NE(View<GameCollectHintsPopup>(), nullptr);
  EXPECT_EQ(CompletionEvents(), 1);  // left to the hint popup
  // No tap is made here: the collect popup closes by itself within these 4 seconds and raises the
  // event, taking the count from 1 to 2.
  rt.StepSeconds(4);
  EXPECT_EQ(View<GameCollectHintsPopup>(), nullptr);
  EXPECT_EQ(CompletionEvents(), 2);

  ScreenshotsInEnglishAndArabic("hints-popup", [] { App::UI()->OpenSync<HintsPopup>(); });
}

TEST_F(SmallViewsTest, TheNetworkNoticeClosesByEitherButton) {
  for (const char* button : {"root/btn_close", "root/btn_confirm"}) {
    App::UI()->OpenSync<NetWorkDisconnectPopup>();
    rt.Step(2);
    Tap(View<NetWorkDisconnectPopup>()->FindChild(button));
    rt.Step(40);
    EXPECT_EQ(View<NetWorkDisconnectPopup>(), nullptr) << button;
  }
  ScreenshotsInEnglishAndArabic("network-popup", [] { App::UI()->OpenSync<NetWorkDisconnectPopup>(); });
}

TEST_F(SmallViewsTest, ALoadedAdIsReportedReadyAfterOneSecondWithoutALoadRequest) {
  StartAds();
  ASSERT_TRUE(Third::ADSDK::Instance().IsInterstitialADReady());
  const int before = Requests("LoadInterstitial");
  Wait(AdWaitType::ShowInterAd);
  // The two steps bracket the one-second delay: nothing at 0.9 s, the report by 1.1 s.
  rt.StepSeconds(0.9);
  EXPECT_TRUE(reports.empty());
  rt.StepSeconds(0.2);
  // Comparing the whole vector also proves that there was a single report.
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(Requests("LoadInterstitial"), before);
  rt.Step(40);
  EXPECT_EQ(View<LoadingPopup>(), nullptr);
}

TEST_F(SmallViewsTest, ARewardedAdThatLoadsLateEndsTheWaitAndTheGiveUpNeverRuns) {
  const std::string unit = Third::ADSDK::GetRewardedVideoID();
  // The outcomes are scripted before StartAds because starting already uses the first one, a
  // failure after 0.1 s. That leaves no ad ready, and the request made by Wait gets the second,
  // which fills after 2 s.
  Sdk::Orrin::ScriptLoads(unit, {{.fill = false, .latency = 0.1}, {.fill = true, .latency = 2.0}});
  StartAds();
  ASSERT_FALSE(Third::ADSDK::Instance().IsRewardedADReady());
  const int before = Requests("LoadRewardedAd");
  Wait(AdWaitType::ShowRewardAd);
  EXPECT_EQ(Requests("LoadRewardedAd"), before + 1);
  // At 1.5 s the load of 2 s is still pending; the next step reaches 2.5 s, past the fill.
  rt.StepSeconds(1.5);
  EXPECT_TRUE(reports.empty());
  rt.StepSeconds(1.0);
  EXPECT_EQ(reports, std::vector<bool>{false});
  // This brings the wait to 7.5 s, well past the five-second limit, so a give-up that was still
  // armed would show its toast or add a second report.
  rt.StepSeconds(5);
  EXPECT_EQ(View<LoadingPopup>(), nullptr);
  EXPECT_EQ(View<ToastPopup>(), nullptr);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SmallViewsTest, WaitingForAnInterstitialEndsWhenARewardedAdLoads) {
  Sdk::Orrin::ScriptLoads(Third::ADSDK::GetInterstitialID(),
                          {{.fill = false, .latency = 0.1}, {.fill = false, .latency = 0.1}});
  Sdk::Orrin::ScriptLoads(Third::ADSDK::GetRewardedVideoID(),
                          {{.fill = false, .latency = 0.1}, {.fill = true, .latency = 1.0}});
  StartAds();
  Wait(AdWaitType::ShowInterAd);
  // The wait is for an interstitial, so the test itself asks for the rewarded ad. That request
  // takes the second rewarded outcome, filling after 1 s, inside the 1.2 s stepped below.
  Third::ADSDK::Instance().RequestRewardedAD();
  rt.StepSeconds(1.2);
  EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST_F(SmallViewsTest, NoAdWithinFiveSecondsShowsTheFailurePopupAndReportsNothing) {
  // A latency of 30 s outlasts the whole test, so no load answers, and eight copies leave room for
  // repeated requests.
  Sdk::Orrin::ScriptLoads(Third::ADSDK::GetRewardedVideoID(),
                          std::vector<Sdk::LoadOutcome>(8, {.fill = false, .latency = 30}));
  StartAds();
  Wait(AdWaitType::ShowRewardAd);
  // The limit is bracketed again: the view is still open at 4.9 s, and 5.1 s is past it. The 40
  // frames after that let the close finish.
  rt.StepSeconds(4.9);
  EXPECT_NE(View<LoadingPopup>(), nullptr);
  rt.StepSeconds(0.2);
  rt.Step(40);
  EXPECT_EQ(View<LoadingPopup>(), nullptr);
  auto* failure = View<ToastPopup>();
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(TextOf(failure, "root/img_bg/txt_toast"), Translate("ad_load_failed"));
  // Giving up does not call back at all, which sets it apart from a report of false.
  EXPECT_TRUE(reports.empty());
}

TEST_F(SmallViewsTest, CancelClosesTheWaitWithoutAReportOrAPopup) {
  Sdk::Orrin::ScriptLoads(Third::ADSDK::GetRewardedVideoID(),
                          std::vector<Sdk::LoadOutcome>(8, {.fill = false, .latency = 30}));
  StartAds();
  Wait(AdWaitType::ShowRewardAd);
  Tap(View<LoadingPopup>()->FindChild("root/img_bg/btn_cancel"));
  // Six seconds runs past the five-second limit, so a timer that survived the cancel would show
  // the failure popup here.
  rt.StepSeconds(6);
  EXPECT_EQ(View<LoadingPopup>(), nullptr);
  EXPECT_EQ(View<ToastPopup>(), nullptr);
  EXPECT_TRUE(reports.empty());

  ScreenshotsInEnglishAndArabic(
      "ad-wait", [this] { Wait(AdWaitType::ShowRewardAd); }, 20);
}

TEST_F(SmallViewsTest, TheAdWaitSpinnerTurnsClockwiseAt320DegreesASecond) {
  StartAds();
  Wait(AdWaitType::ShowRewardAd);
  Engine::Node* spinner = View<LoadingPopup>()->FindChild("root/img_bg/obj_effect");
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(spinner->GetComponent<Marigold::RotatingRing>(), nullptr);
  const float before = spinner->Rect().LocalEulerAngles().z;
  rt.StepSeconds(0.25);
  // A clockwise turn lowers z: 320 degrees a second for 0.25 s gives -80. The tolerance of 6
  // degrees is about 0.019 s of turning, to allow for frame steps.
  EXPECT_NEAR(spinner->Rect().LocalEulerAngles().z - before, -80.0f, 6.0f);
}

// Where the views send the player, instead of the procedures.
class FlowRecorder : public Marigold::IGameFlow {
 public:
  void EnterHome(const Loom::ObjectArray&) override { ++homes; }
  // The whole parameter is kept, so a test can check the level index and the check mode as well as
  // the number of calls.
  void EnterLevel(const Marigold::GameplayParam& param) override { levels.push_back(param); }
  int homes = 0;
  std::vector<Marigold::GameplayParam> levels;
};

TEST_F(SmallViewsTest, ADisconnectShowsTheLoginScreenWhoseLoginStartsTheCurrentLevel) {
  FlowRecorder flow;
  Marigold::IGameFlow::Install(&flow);
  Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(4);
  App::UI()->OpenSync<NetWorkDisconnectPopup>();
  // The disconnect has to close the open notice as well as bring up the login screen; both are
  // checked below.
  Marigold::NetManager::Instance().Disconnect();
  rt.Step(2);
  EXPECT_EQ(View<NetWorkDisconnectPopup>(), nullptr);
  auto* login = View<Marigold::LoginView>();
  ASSERT_NE(login, nullptr);
  EXPECT_FALSE(login->IsLogin());
  // The event is dispatched directly, standing in for a tap on the login button.
  App::Event()->DispatchEvent(Marigold::Define::UI::LOGINBTNCLICK);
  rt.Step(40);
  EXPECT_EQ(View<Marigold::LoginView>(), nullptr);
  ASSERT_EQ(flow.levels.size(), 1u);
  EXPECT_EQ(flow.levels[0].levelIdx, 4);
  EXPECT_FALSE(flow.levels[0].isCheckMode);
  App::Event()->DispatchEvent(Marigold::Define::UI::LOGINBTNCLICK);  // the closed screen listens no more
  EXPECT_EQ(flow.levels.size(), 1u);

  // Opened with true as its argument the screen reports IsLogin, whereas the one opened by the
  // disconnect did not.
  App::UI()->OpenSync<Marigold::LoginView>({std::any(true)});
  EXPECT_TRUE(View<Marigold::LoginView>()->IsLogin());
  App::UI()->CloseAll();
  ScreenshotsInEnglishAndArabic("login-view", [] { App::UI()->OpenSync<Marigold::LoginView>(); });
}

// The internal tools' texts come up as the black toast at the middle of the screen.
TEST_F(SmallViewsTest, AToolTextShowsAsTheBlackToastAtTheMiddle) {
  using RevadadIvi::Common::Toast;
  Marigold::ToolToast::Show("操作成功");
  ASSERT_NE(Toast::Current(), nullptr);
  EXPECT_EQ(Toast::Current()->uiText->GetText(), "操作成功");
  EXPECT_EQ(Toast::Current()->uiImage->GetColor(), Toast::Current()->colors.at(0));
  EXPECT_EQ(Toast::Current()->uiContentVerticalLayoutGroup->childAlignment, Engine::TextAnchor::MiddleCenter);
  // The test destroys the toast itself instead of waiting for it to expire, then steps a frame
  // before teardown.
  Engine::Destroy(&Toast::Current()->Owner());
  rt.Step();
}

TEST_F(SmallViewsTest, TheSampleShopNamesItselfRefreshesOnAReopenAndCloses) {
  App::UI()->OpenSync<Marigold::ShopView>();
  rt.Step(2);
  auto* shop = View<Marigold::ShopView>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(TextOf(shop, "root/txtTile"), shop->Owner().Name());
  EXPECT_EQ(logs.Count('I', shop->Owner().Name() + " 进入界面"), 1);
  Tap(shop->FindChild("root/btnShopView"));
  EXPECT_EQ(logs.Count('I', shop->Owner().Name() + " 刷新界面"), 1);
  // The same pointer shows that the reopen refreshed the existing view and did not build a second
  // one.
  EXPECT_EQ(View<Marigold::ShopView>(), shop);
  Tap(shop->FindChild("root/btnClose"));
  rt.Step(40);
  EXPECT_EQ(View<Marigold::ShopView>(), nullptr);
  // The name is written out because `shop` can no longer be dereferenced once the view has closed.
  EXPECT_EQ(logs.Count('I', "ShopView 退出界面"), 1);
  ScreenshotsInEnglishAndArabic("shop-view", [] { App::UI()->OpenSync<Marigold::ShopView>(); });
}

TEST_F(SmallViewsTest, TheHomeHintButtonClaimsWaitingHintsOrShowsTheSegmentsProgress) {
  auto& player = Marigold::PlayerDataManager::Instance();
  player.SetCurrMainlineLevel(3);
  player.SetHintsNumber(1);
  player.SetUnclaimedHintsNumber(2);
  Marigold::GameScreens screens;  // the home screen opens the game's popups through them
  Marigold::IHomeScreens::Install(&screens);
  Marigold::GameGuideManager::GetOrSetHintsRewardGuideComplete(true);  // its one-time guide was seen
  App::UI()->OpenSync<Marigold::MainView>();
  rt.Step(2);
  const std::string button = std::string(Marigold::MainView::PlayPage) + "obj_right_btns/btn_hints";
  Tap(View<Marigold::MainView>()->FindChild(button));
  rt.Step(2);
  ASSERT_NE(View<GameCollectHintsPopup>(), nullptr);
  // Claiming adds the 2 waiting hints to the 1 held, giving 3, and empties the waiting count.
  EXPECT_EQ(player.HintsNumber(), 3);
  EXPECT_EQ(player.UnclaimedHintsNumber(), 0);
  rt.StepSeconds(3);
  // The collect popup must be gone before the second tap, which is aimed at the home screen's
  // button.
  ASSERT_EQ(View<GameCollectHintsPopup>(), nullptr);

  Tap(View<Marigold::MainView>()->FindChild(button));
  rt.Step(3);
  // With nothing left to claim, the same button opens the progress popup and the hint count stays
  // at 3.
  EXPECT_NE(View<Marigold::GameCollectHintsNofullPopup>(), nullptr);
  EXPECT_EQ(player.HintsNumber(), 3);
  // `screens` is local to this test, so the installed pointer is cleared before it goes out of
  // scope.
  Marigold::IHomeScreens::Install(nullptr);
}

}  // namespace
