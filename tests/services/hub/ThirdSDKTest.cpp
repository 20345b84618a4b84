#include "services/hub/ThirdSDK.h"

#include <stdexcept>

#include "framework/core/UtilityTime.h"
#include "platform/sdk/Orrin.h"
#include "services/ads/ADSDK.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/CustomEventService.h"
#include "services/analytics/PellardHelper.h"
#include "tests/services/hub/ServicesFixture.h"

using Third::ThirdSDK;
namespace Sdk = Engine::Sdk;

namespace {

class ThirdSDKTest : public ServicesFixture {
 protected:
  void Start() {
    ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
    AddAttribution();
    ThirdSDK::Initialize([this] { ++initCallbacks; });
  }
  int FirstOpenStored() { return Loom::App::LocalStorage()->GetData(ThirdSDK::FirstOpenKey, 0); }

  int initCallbacks = 0;
};

struct Ordering {
  const char* name;
  double providerDelay;
  double adsDelay;
};

// "first_open" goes out once, when the last of the three starts completes, whichever it is.
TEST_F(ThirdSDKTest, FirstOpenIsSentByTheLastCompletion) {
  // The first step of 0.35 s falls between the two delays: the 0.2 s start has completed, the 0.5
  // s one has not. The next 0.3 s brings the clock to 0.65 s, past both. Swapping the delays makes
  // each side the last one once.
  for (auto ordering : {Ordering{"ads last", 0.2, 0.5}, Ordering{"provider last", 0.5, 0.2}}) {
    SCOPED_TRACE(ordering.name);
    Restart();  // as a fresh installation
    // Restart leaves the data folder alone, so the first pass's stamp would keep the second pass
    // from sending anything.
    Loom::App::LocalStorage()->DeleteKey(ThirdSDK::FirstOpenKey);
    Engine::Files::DeleteRecursive(Engine::Paths::PersistentDataPath() / "analytics");
    Settings({{"stand_ins",
               {{"pellard", {{"dependency_delay", ordering.providerDelay}}},
                {"orrin", {{"init_delay", ordering.adsDelay}}}}}});
    Start();
    // The start-up callback has already run when Initialize returns, while the provider and the
    // ads are still pending.
    EXPECT_EQ(initCallbacks, 1);
    runtime.StepSeconds(0.35);
    EXPECT_EQ(CountEvents("pellard", "first_open") + CountEvents("quill", "first_open"), 0);
    EXPECT_FALSE(Loom::App::LocalStorage()->HasKey(ThirdSDK::FirstOpenKey));
    runtime.StepSeconds(0.3);
    EXPECT_EQ(CountEvents("pellard", "first_open"), 1);
    EXPECT_EQ(CountEvents("quill", "first_open"), 1);
    EXPECT_EQ(CountEvents("lumo", "first_open"), 1);  // "event_channel" openStatus 2: in-house on
    EXPECT_EQ(CountEvents("gannet", "first_open"), 0);
    EXPECT_NEAR(FirstOpenStored(), static_cast<double>(Loom::Utility::Time::GetTimestamp()), 5);
    initCallbacks = 0;
  }
}

TEST_F(ThirdSDKTest, TwoStartsOnOneDataFolderSendFirstOpenOnce) {
  Start();
  runtime.StepSeconds(2);
  int stored = FirstOpenStored();
  // 0 is the value FirstOpenStored gives for a missing key, so without this check two starts that
  // store nothing would compare equal below.
  ASSERT_NE(stored, 0);

  Restart();
  Start();
  runtime.StepSeconds(2);
  EXPECT_EQ(CountEvents("pellard", "first_open"), 1);
  EXPECT_EQ(CountEvents("quill", "first_open"), 1);
  EXPECT_EQ(CountEvents("lumo", "first_open"), 1);
  EXPECT_EQ(FirstOpenStored(), stored);
}

// The hub asks for an interstitial at start-up only from level 2 on; the ad wrapper's own
// start-up loads come on top.
TEST_F(ThirdSDKTest, TheInterstitialLoadOfTheHubWaitsForLevelTwo) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    Restart();
    Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(level);
    Start();
    // 0.6 s is past the ads' init_delay of 0.5 s but short of the 1.0 s load_latency after it, so
    // the journal holds only start-up requests and none that follow a finished load.
    runtime.StepSeconds(0.6);
    EXPECT_EQ(Sdk::Journal::Count("orrin", "LoadInterstitial"), level == 1 ? 1u : 2u);
    EXPECT_EQ(Sdk::Journal::Count("orrin", "LoadRewardedAd"), 2u);
    EXPECT_EQ(Sdk::Journal::Count("orrin", "CreateBanner"), 2u);
  }
}

TEST_F(ThirdSDKTest, EveryBannerLoadPutsTheBannerUp) {
  Start();
  // Initialization at 0.5 s and a load of 1.0 s put the first banner at about 1.5 s, inside the
  // two seconds.
  runtime.StepSeconds(2);
  EXPECT_TRUE(Sdk::Orrin::IsBannerShown(Third::ADSDK::GetBannerID()));
  EXPECT_GE(Sdk::Journal::Count("orrin", "ShowBanner"), 1u);
}

TEST_F(ThirdSDKTest, AnUnavailableProviderIsLeftAloneAndTheOtherChannelsGoOn) {
  Settings({{"stand_ins", {{"pellard", {{"dependency_status", "UnavailableMissing"}}}}}});
  int ready = 0;
  ThirdSDK::Callbacks::SDK::OnPellardReady.AddListener([&](bool) { ++ready; });
  Start();
  runtime.StepSeconds(2);
  EXPECT_EQ(CountLogs("Could not resolve all Pellard dependencies: UnavailableMissing"), 1);
  EXPECT_EQ(ready, 0);
  EXPECT_FALSE(Third::PellardHelper::IsPellardInitialized());
  EXPECT_EQ(Sdk::Journal::Count("pellard", "FetchAsync"), 0u);
  // One of the three starts never completes here, so the stamp must stay unwritten; a later start
  // can then still send the event.
  EXPECT_FALSE(Loom::App::LocalStorage()->HasKey(ThirdSDK::FirstOpenKey));

  Third::Analytics::Track("qv_test");
  EXPECT_EQ(CountEvents("pellard", "qv_test"), 0);
  EXPECT_EQ(CountEvents("quill", "qv_test"), 1);
  EXPECT_EQ(CountLogs("Pellard is not initialized eventName = qv_test"), 1);
}

// Stands in for a start-up step that fails by throwing, so that the test can see the steps after
// it run.
class ThrowingCustomEvents : public Third::ICustomEventService {
 public:
  void Initialize() override { throw std::runtime_error("custom events broke"); }
  void InitRevenueMap(const std::vector<Marigold::CustomEventConfigData>&) override {}
};

TEST_F(ThirdSDKTest, StartUpGoesOnPastAFailingStepAndAMissingAttributionComponent) {
  Third::CustomEventService::Set(std::make_shared<ThrowingCustomEvents>());
  ThirdSDK::Initialize([this] { ++initCallbacks; });  // no attribution component in the scene
  EXPECT_EQ(initCallbacks, 1);
  EXPECT_EQ(CountLogs("no GannetObjectScript in the scene"), 1);
  EXPECT_EQ(CountLogs("ThirdSDK CustomeEventMgr::Initialize failed: custom events broke"), 1);
  EXPECT_EQ(Sdk::Journal::Count("gannet", "StartSdk"), 0u);
  runtime.StepSeconds(1);
  EXPECT_TRUE(Sdk::Orrin::IsInitialized());
  // The stamp shows that neither the exception nor the absent component holds up the completions
  // that "first_open" waits for.
  EXPECT_TRUE(Loom::App::LocalStorage()->HasKey(ThirdSDK::FirstOpenKey));
}

}  // namespace
