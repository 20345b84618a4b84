/*
 * Runs remote configuration from end to end: a loopback server's reply passes through the fetch
 * into the cache text kept in Prefs, and typed records are read from there. A typical test
 * registers record types, sets the reply with Serve, runs Fetch and then asks ThirdSDK for the
 * records. Records built before the fetch subscribe to its completion and react when it succeeds.
 * Restart keeps the cache, so a test can see what the next run serves without fetching. The server
 * answers outside the test's thread, so reply and status are shared under the mutex.
 */
#include "services/remote/RemoteConfigManager.h"

#include <chrono>
#include <thread>

#include "framework/res/GameSetting.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "platform/assets/Operation.h"
#include "platform/core/Prefs.h"
#include "platform/sdk/PellardRemoteConfig.h"
#include "services/analytics/ABTestConfig.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/PellardHelper.h"
#include "services/remote/ContentConfigs.h"
#include "services/remote/GameConfigs.h"
#include "services/remote/RemoteValues.h"
#include "tests/services/hub/ServicesFixture.h"
#include "tests/support/LoopbackServer.h"

using namespace Third;
using Marigold::GameplayConfig;
namespace Sdk = Engine::Sdk;

// A record that counts its reactions.
class ProbeConfig : public RemoteConfigBase<ProbeConfig> {
 public:
  // The default of 1 is how tests recognise that no remote or cached value was taken.
  int value = 1;
  // Static because several objects of this type can react to one fetch, and the tests count them
  // together. It outlives each test, so the fixture's constructor sets it back to 0.
  static inline int reactions = 0;
  std::string GetKey() const override { return "probe_config"; }

 protected:
  // Counts the call whatever the argument, so a count of 0 after a failed fetch means that it was
  // not called at all.
  void FetchComplete(bool) override { ++reactions; }
};

// Lists the members that are read and written as JSON. enable is not declared in ProbeConfig but
// inherited from its base, and has to be named here along with value.
THIRD_JSON_FIELDS(ProbeConfig, enable, value)

namespace {

class RemoteConfigTest : public ServicesFixture {
 protected:
  RemoteConfigTest() {
    ProbeConfig::reactions = 0;
    // The handler reads reply and status at request time, so a later Serve takes effect on the
    // next fetch without registering the route again.
    server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.status = status;
      res.set_content(reply, "application/json");
    });
    // Merged over the base settings, which the ServicesFixture constructor has already put in
    // place, so only the fetch address is added and the other knobs stay.
    Settings({{"stand_ins", {{"pellard", {{"remote_config", {{"url", server.Url("/config")}}}}}}}});
  }
  void Serve(const nlohmann::json& values, int code = 200) {
    std::lock_guard lock(mutex);
    reply = values.dump();
    status = code;
  }
  // The game's records, registered as the root does at start-up.
  static void RegisterGameRecords() {
    ThirdSDK::RegisterRemoteConfig<Marigold::GatewayConfig>();
    ThirdSDK::RegisterRemoteConfig<Marigold::CDNConfig>();
    ThirdSDK::RegisterRemoteConfig<Marigold::RatingConfig>();
    ThirdSDK::RegisterRemoteConfig<GameplayConfig>();
    ThirdSDK::RegisterRemoteConfig<Marigold::MainViewConfig>();
    ThirdSDK::RegisterRemoteConfig<Marigold::CustomEventConfig>();
    ThirdSDK::RegisterRemoteConfig<Marigold::CustomRevenue>();
    ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
    ThirdSDK::RegisterRemoteConfig<ABTestConfig>();
  }
  // Starts the service (one immediate fetch) and steps frames until the fetch has ended.
  // Later fetches of the process go through FetchAll.
  std::optional<bool> Fetch(bool again = false) {
    std::optional<bool> result;
    // The listener writes to a local variable, so its token is kept and the listener removed
    // before this function returns.
    int token = RemoteConfigManager::OnFetchCompleted.AddListener([&](bool success) { result = success; });
    if (again)
      RemoteConfigManager::FetchAll(true);
    else
      RemoteConfigManager::Init(nullptr, RemoteConfigManager::DefaultUpdateHours, false);
    // The limit runs on the real clock because the HTTP reply takes real time, which the virtual
    // clock knows nothing about. If the fetch never ends, result stays empty and a comparison with
    // true or false fails.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!result && std::chrono::steady_clock::now() < deadline) {
      runtime.Step(1);
      // Gives the server's thread time to answer; without the pause the loop would spin through
      // virtual frames far faster than a reply can arrive.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Two more frames let work that the completion left for a later frame finish before the test
    // looks at results.
    runtime.Step(2);
    RemoteConfigManager::OnFetchCompleted.RemoveListener(token);
    return result;
  }
  static std::string CacheText() { return Engine::Prefs::GetString(RemoteConfigModel::SaveKey); }
  // The number of record objects still waiting for a fetch to end.
  static std::size_t Subscriptions() { return Callbacks::Remote::OnRemoteFetchComplete.ListenerCount(); }

  TestSupport::LoopbackServer server;
  // Guards reply and status, which the test writes and the request handler reads.
  std::mutex mutex;
  std::string reply = "{}";
  int status = 200;
};

TEST_F(RemoteConfigTest, WithoutAnyFetchEveryRecordServesItsDefault) {
  RegisterGameRecords();
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<GameplayConfig>("gameplay_config")->max_hp, 5);
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<Marigold::MainViewConfig>("mian_view_config")->type, 1);
  auto rating = ThirdSDK::GetRemoteConfig<Marigold::RatingConfig>("rating_config");
  EXPECT_EQ(rating->levelDurationList, (std::vector<int>{2, 100, 100}));
  EXPECT_EQ(rating->daysDurationList, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<Marigold::EventChannel>("event_channel")->openStatus, 2);
  EXPECT_TRUE(ThirdSDK::GetRemoteConfig<Marigold::CustomEventConfig>("custom_event")->customEventConfigDatas.empty());
  EXPECT_TRUE(ThirdSDK::GetRemoteConfig<Marigold::CustomRevenue>("custom_revenue")->customEventConfigDatas.empty());
  EXPECT_TRUE(ThirdSDK::GetRemoteConfig<ABTestConfig>("ab_status_config_v2")->lists.empty());
  auto cdn = ThirdSDK::GetRemoteConfig<Marigold::CDNConfig>("cdn");
  // These defaults are not fixed in the record: the two addresses and the generation "7" below are
  // the values of the settings asset that ServicesFixture writes.
  EXPECT_EQ(cdn->cdn, "https://cdn.example");
  EXPECT_EQ(cdn->cdnFallback, "https://cdn2.example");
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<Marigold::GatewayConfig>("release_gateway")->mainline_db_generation, "7");
  // The first default went to the store at once; the rest wait for a later save.
  EXPECT_NE(CacheText().find("release_gateway"), std::string::npos);
}

TEST_F(RemoteConfigTest, AFetchedRecordReplacesTheDefaultAndIsServedFromTheCacheInTheNextRun) {
  RegisterGameRecords();
  // A record may arrive as a JSON object or as a text that holds JSON. "plain" belongs to no
  // registered record and is read only through the plain value getters.
  Serve({{"gameplay_config", {{"max_hp", 3}, {"enable", false}}},
         {"mian_view_config", "{\"type\": 2, \"enable\" : true}"},  // no "enable": as written: not a record
         {"plain", 42}});
  ASSERT_EQ(Fetch(), true);
  auto gameplay = ThirdSDK::GetRemoteConfig<GameplayConfig>("gameplay_config");
  EXPECT_EQ(gameplay->max_hp, 3);
  EXPECT_FALSE(gameplay->enable);
  // The text was refused, so the record still has its default type of 1 and not the 2 that the
  // text carries.
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<Marigold::MainViewConfig>("mian_view_config")->type, 1);
  EXPECT_EQ(ThirdSDK::GetRemoteInt("plain"), 42);
  EXPECT_EQ(ThirdSDK::GetRemoteStaticValue("plain"), "42");

  Restart();  // no fetch in this run
  RegisterGameRecords();
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<GameplayConfig>("gameplay_config")->max_hp, 3);
  // Plain values are not served from the cache: "plain" was 42 in the run that fetched it and is
  // unknown in the next one.
  EXPECT_EQ(RemoteConfigManager::GetStaticValue("plain"), std::nullopt);
}

TEST_F(RemoteConfigTest, ARemoteBooleanIsTrueGivenAsOneOrTrueAndAnythingElseIsItsDefault) {
  Serve({{"on_number", "1"},
         {"on_word", "true"},
         {"on_json", true},
         {"off_number", "0"},
         {"off_word", "false"},
         {"off_empty", ""},
         {"not_a_boolean", "yes"}});
  ASSERT_EQ(Fetch(), true);
  // The default passed in is the opposite of the expected answer, here and in the next loop, so a
  // getter that merely returned its default would fail.
  for (const char* key : {"on_number", "on_word", "on_json"}) EXPECT_TRUE(ThirdSDK::GetRemoteBool(key, false)) << key;
  for (const char* key : {"off_number", "off_word", "off_empty"})
    EXPECT_FALSE(ThirdSDK::GetRemoteBool(key, true)) << key;
  // A text that is no boolean is logged and answered with the default.
  EXPECT_TRUE(ThirdSDK::GetRemoteBool("not_a_boolean", true));
  EXPECT_FALSE(ThirdSDK::GetRemoteBool("not_a_boolean", false));
  EXPECT_FALSE(ThirdSDK::GetRemoteBool("never_fetched", false));
}

TEST_F(RemoteConfigTest, AnUnchangedFetchStillSavesTheCache) {
  RegisterGameRecords();
  // These are the record's default values, so the fetch brings nothing new to store.
  Serve({{"gameplay_config", {{"max_hp", 5}, {"enable", true}}}});
  ASSERT_EQ(Fetch(), true);
  auto first = nlohmann::json::parse(CacheText());
  Restart();
  auto stale = first;
  // Puts the stored time back to 0 while leaving the records alone, so a save made by the second
  // fetch can be told from the old text.
  stale["last_modified"] = 0;
  Engine::Prefs::SetString(RemoteConfigModel::SaveKey, stale.dump());
  ASSERT_EQ(Fetch(), true);
  auto second = nlohmann::json::parse(CacheText());
  EXPECT_EQ(second["configs"], first["configs"]);
  // Not strictly greater, because both fetches may fall within the same unit of the time stamp.
  EXPECT_GE(second["last_modified"].get<std::int64_t>(), first["last_modified"].get<std::int64_t>());
}

TEST_F(RemoteConfigTest, AFailedFetchNotifiesNoRecordAndLeavesNoSubscription) {
  ThirdSDK::RegisterRemoteConfig<ProbeConfig>();
  (void)ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config");
  // Two objects wait for the fetch: the one made by the registration and the one made by the call
  // above.
  EXPECT_EQ(Subscriptions(), 2u);
  Serve(nlohmann::json::object(), 500);
  EXPECT_EQ(Fetch(), false);
  EXPECT_EQ(CountLogs(" --- Fetch AllConfigs fails: Faulted"), 1);
  EXPECT_EQ(ProbeConfig::reactions, 0);
  EXPECT_EQ(Subscriptions(), 0u);
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config")->value, 1);
  // An object built after the fetch has ended does not subscribe, even when that fetch failed.
  EXPECT_EQ(Subscriptions(), 0u);
}

TEST_F(RemoteConfigTest, RecordsBuiltBeforeTheFetchReactOnceAndLaterOnesNever) {
  ThirdSDK::RegisterRemoteConfig<ProbeConfig>();
  (void)ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config");
  (void)ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config");
  Serve({{"probe_config", {{"value", 9}, {"enable", true}}}});
  ASSERT_EQ(Fetch(), true);
  // One object from the registration and one from each of the two calls make three, and each
  // reacts once.
  EXPECT_EQ(ProbeConfig::reactions, 3);
  EXPECT_EQ(Subscriptions(), 0u);
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config")->value, 9);
  EXPECT_EQ(Subscriptions(), 0u);
  ASSERT_EQ(Fetch(/*again=*/true), true);  // a second fetch of the process
  // The first fetch removed the subscriptions, so the second one finds nobody to notify and the
  // count stays at 3.
  EXPECT_EQ(ProbeConfig::reactions, 3);
}

TEST_F(RemoteConfigTest, EachExperimentIsReportedOncePerProcess) {
  // The hub is not initialized in this test, so the status is set by hand; events go to this
  // provider only once it counts as available.
  PellardHelper::DependencyStatus = Sdk::DependencyStatus::Available;
  ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
  ThirdSDK::RegisterRemoteConfig<ABTestConfig>();
  (void)ThirdSDK::GetRemoteConfig<ABTestConfig>("ab_status_config_v2");  // a second reacting object
  Serve({{"ab_status_config_v2",
          {{"lists", {{{"name", "exp_a"}}, {{"name", "exp_b"}}, {{"name", "exp_c"}}}}, {"enable", true}}},
         {"exp_a", {{"lab_name", "L"}, {"lab_tag", "t1"}, {"enable", true}}},
         {"exp_b", {{"lab_name", "M"}, {"enable", true}}},  // no tag: skipped
         {"exp_c", "{\"enable\":true, broken}"}});          // not JSON: no record, never cached
  ASSERT_EQ(Fetch(), true);
  std::vector<nlohmann::ordered_json> reports;
  for (const auto& line : Sdk::ReadChannel("pellard"))
    if (line.value("event", "") == "abtest_lab") reports.push_back(line["params"]);
  // Two objects react to the list, yet exp_a is reported once, so reporting is remembered for the
  // process and not per object.
  ASSERT_EQ(reports.size(), 1u);
  // Compared as text, so the order of the parameters counts too. lab_params is absent from the
  // record and is reported as an empty text.
  EXPECT_EQ(reports[0].dump(), R"({"lab_name":"L","lab_tag":"t1","lab_params":""})");
  EXPECT_EQ(CountLogs("Track abtest_lab erro "), 0);
  EXPECT_EQ(RemoteConfigManager::GetConfigRawValue("exp_c"), std::nullopt);
}

TEST_F(RemoteConfigTest, PathsAndHostsFromRemoteValuesAreCheckedAlsoWhenReadBackFromTheCache) {
  RegisterGameRecords();
  // The generation becomes part of a file name, as in Mainline_9.json, so a value with path parts
  // is refused and the default "7" stays.
  Serve({{"release_gateway", {{"mainline_db_generation", "../../etc"}, {"enable", true}}},
         {"cdn", {{"cdn", "http://plain.example"}, {"cdnFallback", "https://fallback.example"}, {"enable", true}}},
         {"event_channel", {{"eventUploadUrl", "https://evil example/c/e/"}, {"openStatus", 3}, {"enable", true}}}});
  ASSERT_EQ(Fetch(), true);
  // The first pass reads what was fetched. The Restart at its end makes the second pass read the
  // cache, where the same checks have to hold again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "fetched" : "cached");
    EXPECT_EQ(ThirdSDK::GetRemoteConfig<Marigold::GatewayConfig>("release_gateway")->mainline_db_generation, "7");
    auto cdn = ThirdSDK::GetRemoteConfig<Marigold::CDNConfig>("cdn");
    EXPECT_EQ(cdn->cdn, "https://cdn.example");
    EXPECT_EQ(cdn->cdnFallback, "https://fallback.example");
    auto channel = ThirdSDK::GetRemoteConfig<Marigold::EventChannel>("event_channel");
    EXPECT_EQ(channel->eventUploadUrl, "https://events.example/c/e/");
    EXPECT_EQ(channel->openStatus, 3);
    Restart();
  }
  EXPECT_EQ(Loom::GameSettingData::Setting()->GetCdnUrl(), "https://cdn.example");
  // The settings asset names cdn2.example as its fallback, so this address can only come from the
  // remote record, kept over the restarts.
  EXPECT_EQ(Loom::GameSettingData::Setting()->GetCdnUrlFallback(), "https://fallback.example");
}

TEST(RemoteValueRules, OnlyAbsoluteHttpsAddressesPass) {
  for (const char* ok : {"https://a.example", "https://a.example:8443/c/e/", "https://a.example/c/e/?x=1"})
    EXPECT_TRUE(IsHttpsUrl(ok)) << ok;
  // The refused forms are another or no scheme, a missing host, blanks inside or in front, a port
  // that is no number, and a backslash.
  for (const char* bad : {"http://a.example", "https://", "https:///path", "https://a b", "//a.example",
                          "https://a.example:x/", "https://a.example/\\..", "file:///etc/passwd", " https://a.example"})
    EXPECT_FALSE(IsHttpsUrl(bad)) << bad;
}

TEST_F(RemoteConfigTest, UnforcedSavesAreThrottledToOnePerTwoSeconds) {
  auto& model = RemoteConfigManager::Instance().Model();
  // This first save goes out at once and starts the two-second window. At 1.5 s "b" is kept in
  // memory only; at 2.5 s the save for "c" writes the whole model, so "b" reaches the store with
  // it.
  model.SetConfigValue("a", "{}");
  runtime.StepSeconds(1.5);
  model.SetConfigValue("b", "{}");
  EXPECT_EQ(CacheText().find("\"b\""), std::string::npos);
  runtime.StepSeconds(1.0);
  model.SetConfigValue("c", "{}");
  EXPECT_NE(CacheText().find("\"b\""), std::string::npos);
  EXPECT_NE(CacheText().find("\"c\""), std::string::npos);
}

TEST_F(RemoteConfigTest, MisuseIsLoggedAndAnsweredWithNothing) {
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<ProbeConfig>("never_registered"), nullptr);
  EXPECT_EQ(CountLogs("[Remote] --- Remote Key never_registered has never been registered."), 1);
  RemoteConfigManager::FetchAll(true);
  EXPECT_EQ(CountLogs("Mgr not ready, call Init first."), 1);
  // The call made before Init stops at the log line and never reaches the provider.
  EXPECT_EQ(Sdk::Journal::Count("pellard", "FetchAsync"), 0u);
}

TEST_F(RemoteConfigTest, ListenersHearTheFetchAndRealtimeUpdatesWhileRecordsKeepTheCache) {
  ThirdSDK::RegisterRemoteConfig<ProbeConfig>();
  std::vector<std::string> heard;
  ThirdSDK::RegisterOnValueChanged("probe_config",
                                   [&](const std::string&, const std::string& v) { heard.push_back(v); });
  Serve({{"probe_config", {{"value", 2}, {"enable", true}}}});
  ASSERT_EQ(Fetch(), true);
  // The pushed text goes to the listeners but not into the cache, so the record read at the end
  // still has the fetched value 2 and not 3.
  Sdk::PellardRemoteConfig::PushRealtimeUpdate({{"probe_config", R"({"enable":true,"value":3})"}});
  runtime.Step(3);
  EXPECT_EQ(heard, (std::vector<std::string>{R"({"enable":true,"value":2})", R"({"enable":true,"value":3})"}));
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config")->value, 2);
}

// The gateway record reloads the catalogue at a new generation, once, after the start-up load.
TEST_F(RemoteConfigTest, ANewCatalogueGenerationIsLoadedOnceTheStartUpLoadHasEnded) {
  // The catalogue of generation 9 has to be on disk before the reload looks for it. Its two rows
  // are the size of 2 checked at the end.
  Engine::Files::WriteAtomic(Engine::Paths::PersistentDataPath() / "Config" / "Mainline_9.json",
                             R"([["1_a","1","1",""],["2_b","1","1",""]])");
  RegisterGameRecords();
  (void)ThirdSDK::GetRemoteConfig<Marigold::GatewayConfig>("release_gateway");  // two objects react
  Serve({{"release_gateway", {{"mainline_db_generation", "9"}, {"enable", true}}}});
  ASSERT_EQ(Fetch(), true);
  EXPECT_EQ(CountLogs("未初始化完成，等待初始化完成再Reload配置表"), 2);
  // Both objects have logged that they wait, and nothing may be loaded until the start-up load is
  // reported as finished.
  EXPECT_EQ(CountLogs("[Config] Reload配置表 "), 0);

  // The resource kit advances the package system's operations every frame; it is not started here.
  runtime.Runtime().AddHook(Engine::FramePhase::AfterLateUpdate, [] { Engine::Assets::UpdateOperations(); });
  // The flag is set before the event is sent, so that the waiting records find the start-up load
  // finished when they hear it.
  Marigold::ConfigManager::Instance().IsFirstConfigLoaded = true;
  Loom::App::Event()->DispatchEvent(Marigold::Define::Event::GATEWAYLOADCONFIG);
  runtime.StepSeconds(1);
  // Two objects were waiting, but the first reload stores generation 9 and one load is all that
  // follows.
  EXPECT_EQ(CountLogs("[Config] Reload配置表 9"), 1);
  EXPECT_EQ(Marigold::PlayerDataManager::Instance().MainlineGeneration(), "9");
  EXPECT_EQ(Marigold::ConfigManager::Instance().GetMainlineDB().size(), 2u);
  // The manager is a process-wide instance, so the flag is put back to keep it from leaking into
  // the next test.
  Marigold::ConfigManager::Instance().IsFirstConfigLoaded = false;
}

TEST_F(RemoteConfigTest, TheStoredGenerationCausesNoReload) {
  // With the flag set nothing would hold a reload back, so the absence of one can only be due to
  // the stored generation being equal to the served one.
  Marigold::ConfigManager::Instance().IsFirstConfigLoaded = true;
  Marigold::PlayerDataManager::Instance().SetMainlineGeneration("9");
  RegisterGameRecords();
  Serve({{"release_gateway", {{"mainline_db_generation", "9"}, {"enable", true}}}});
  ASSERT_EQ(Fetch(), true);
  runtime.StepSeconds(1);
  EXPECT_EQ(CountLogs("[Config] Reload配置表"), 0);
  Marigold::ConfigManager::Instance().IsFirstConfigLoaded = false;
}

// A record nested far deeper than any stack survives when it is turned back into text.
std::string DeepRecord() {
  // Joined as text on purpose: building a JSON value this deep and dumping it would recurse 100000
  // levels.
  return R"({"enable": true, "value": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
}

TEST_F(RemoteConfigTest, ADeeplyNestedReplyIsRefusedWithoutCachingAnything) {
  ThirdSDK::RegisterRemoteConfig<ProbeConfig>();
  {
    // The reply is set directly because Serve would have to dump a JSON value of this depth. The
    // block ends before Fetch so that the lock is released; otherwise the request handler would
    // wait for it and the fetch would not end.
    std::lock_guard lock(mutex);
    reply = R"({"probe_config": )" + DeepRecord() + "}";
  }
  EXPECT_EQ(Fetch(), false);
  EXPECT_EQ(CountLogs(" --- Fetch AllConfigs fails: Faulted"), 1);
  // The nested record alone is over 200000 characters, so a cache below 1000 cannot contain it.
  EXPECT_LT(CacheText().size(), 1000u);
  Restart();
  ThirdSDK::RegisterRemoteConfig<ProbeConfig>();
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config")->value, 1);
}

TEST_F(RemoteConfigTest, ADeeplyNestedRecordTextIsNoRecordAndTheOthersStillArrive) {
  ThirdSDK::RegisterRemoteConfig<ProbeConfig>();
  ThirdSDK::RegisterRemoteConfig<GameplayConfig>();
  // Here the deep record is a string inside a shallow reply, so the reply itself parses and only
  // this one record is refused.
  Serve({{"probe_config", DeepRecord()}, {"gameplay_config", {{"max_hp", 3}, {"enable", true}}}});
  ASSERT_EQ(Fetch(), true);
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<GameplayConfig>("gameplay_config")->max_hp, 3);
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config")->value, 1);
  EXPECT_EQ(CacheText().find("[[[["), std::string::npos);
}

TEST_F(RemoteConfigTest, ACachedRecordThatCannotBeReadIsDroppedNotReplayed) {
  nlohmann::json cache = {
      {"configs", {{"probe_config", DeepRecord()}, {"gameplay_config", R"({"max_hp": 2, "enable": true})"}}},
      {"last_modified", 0}};
  // Stored before the first registration, so that the model finds this text when it loads its
  // cache.
  Engine::Prefs::SetString(RemoteConfigModel::SaveKey, cache.dump());
  ThirdSDK::RegisterRemoteConfig<ProbeConfig>();
  ThirdSDK::RegisterRemoteConfig<GameplayConfig>();
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<ProbeConfig>("probe_config")->value, 1);
  EXPECT_EQ(ThirdSDK::GetRemoteConfig<GameplayConfig>("gameplay_config")->max_hp, 2);
  // Logged once although the record is asked for after being registered, because the unreadable
  // entry is dropped and not tried again.
  EXPECT_EQ(CountLogs("RemoteConfigModel drops the unreadable cached record probe_config"), 1);
  Serve(nlohmann::json::object());
  ASSERT_EQ(Fetch(), true);
  // The successful fetch saves the cache again, and the dropped entry must not be written back
  // with it.
  EXPECT_EQ(CacheText().find("[[[["), std::string::npos);
}

}  // namespace
