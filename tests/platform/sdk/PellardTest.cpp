#include "platform/sdk/Pellard.h"

#include <chrono>
#include <thread>

#include "platform/core/Paths.h"
#include "platform/sdk/Gannet.h"
#include "platform/sdk/Lumo.h"
#include "platform/sdk/PellardRemoteConfig.h"
#include "platform/sdk/Quill.h"
#include "tests/platform/sdk/SdkFixture.h"
#include "tests/support/LoopbackServer.h"

using namespace Engine::Sdk;

namespace {

TEST_F(SdkFixture, TheDependencyCheckAnswersTheConfiguredStatus) {
  Settings({{"stand_ins", {{"pellard", {{"dependency_status", "UnavailableUpdating"}, {"dependency_delay", 0.5}}}}}});
  // Stays empty until the callback runs, which tells "no answer yet" apart from any real status.
  // The delay is 0.5, so it must be empty at 0.4 and filled at 0.6.
  std::optional<DependencyStatus> status;
  PellardApp::CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
  runtime.StepSeconds(0.4);
  EXPECT_FALSE(status);
  runtime.StepSeconds(0.2);
  ASSERT_TRUE(status);
  EXPECT_STREQ(ToString(*status), "UnavailableUpdating");
}

TEST_F(SdkFixture, TokensAreMadeOnceKeptAcrossARestartAndNeverWrittenToTheLogs) {
  std::string first, second;
  PellardMessaging::GetToken([&](TaskStatus s, std::string token) {
    EXPECT_EQ(s, TaskStatus::RanToCompletion);
    first = token;
  });
  runtime.StepSeconds(0.3);
  // After the restart and the reset a second request must return the token made before them, so it
  // has to be kept somewhere that survives both.
  runtime.Restart();
  ResetForTests();
  PellardMessaging::GetToken([&](TaskStatus, std::string token) { second = token; });
  runtime.StepSeconds(0.3);
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(first, second);

  PellardAnalytics::LogEvent("e", {{"value", 1.5}, {"n", 3LL}, {"s", std::string("x")}});
  // Searches the arguments of each recorded call, so a token passed along inside a longer text
  // would be found too.
  for (const auto& call : Journal::Calls()) EXPECT_EQ(call.args.dump().find(first), std::string::npos);
  auto lines = ReadChannel("pellard");
  ASSERT_EQ(lines.size(), 1u);
  // Comparing the dumped text also fixes the order of the keys: the parameters stay in the order
  // they were given, not sorted.
  EXPECT_EQ(lines[0].dump(), R"({"event":"e","params":{"value":1.5,"n":3,"s":"x"}})");
}

TEST_F(SdkFixture, AnEventAfterALastLineCutByAKillStartsALineOfItsOwn) {
  // The three starting points are no file, a file ending in a complete line, and one whose last
  // line stops halfway without a newline.
  for (const char* before : {"", "{\"event\":\"whole\"}\n", "{\"event\":\"whole\"}\n{\"event\":\"cu"}) {
    SCOPED_TRACE(before);
    std::filesystem::remove(ChannelLogPath("pellard"));
    if (*before) Engine::Files::WriteAtomic(ChannelLogPath("pellard"), before);
    PellardAnalytics::LogEvent("next", {});
    PellardAnalytics::LogEvent("after", {});
    auto lines = ReadChannel("pellard");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2]["event"], "next");
    EXPECT_EQ(lines.back()["event"], "after");
    // Two new events alone make 2 lines; with the earlier whole line there are 3. The fragment is
    // not counted, and it must not swallow the event written after it.
    EXPECT_EQ(lines.size(), *before ? 3u : 2u) << "the cut line is lost alone";
    // An empty line would mean that a newline was added even though the previous line was already
    // finished.
    EXPECT_EQ(Engine::Files::ReadAll(ChannelLogPath("pellard"))->find("\n\n"), std::string::npos);
  }
}

TEST_F(SdkFixture, ChannelLogsMaskEveryIdentifierOfTheSettings) {
  Settings({{"sdk", {{"gannet", {{"dev_key", "SECRETKEY123"}}}}}});
  Gannet::SendEvent("x", {{"leak", "before SECRETKEY123 after"}});
  auto lines = ReadChannel("gannet");
  ASSERT_EQ(lines.size(), 1u);
  // The key is masked inside a longer text, and the words around it stay as they were.
  EXPECT_EQ(lines[0]["values"]["leak"], "before <id> after");
}

TEST_F(SdkFixture, ChannelLogsKeepOneLinePerEvent) {
  Quill::LogAppEvent("open", std::nullopt, {{"a", true}});
  Quill::LogPurchase(0.00012, "USD", {{"ad_platform", "orrin"}});
  // Sent before Start on purpose: the event is logged all the same, marked as not started, and its
  // absent properties become null.
  Lumo::PushEvent("before", std::nullopt);
  Lumo::Start();
  // Properties arrive as JSON text but are logged as a nested object, not as a quoted string.
  Lumo::PushEvent("after", std::string(R"({"level":3})"));
  auto quill = ReadChannel("quill");
  ASSERT_EQ(quill.size(), 2u);
  EXPECT_EQ(quill[1].dump(), R"({"purchase":0.00012,"currency":"USD","params":{"ad_platform":"orrin"}})");
  auto lumo = ReadChannel("lumo");
  ASSERT_EQ(lumo.size(), 2u);
  EXPECT_EQ(lumo[0].dump(), R"({"event":"before","started":false,"properties":null})");
  EXPECT_EQ(lumo[1].dump(), R"({"event":"after","started":true,"properties":{"level":3}})");
}

TEST_F(SdkFixture, TheAttributionDeviceIdIsKept) {
  auto id = Gannet::GetDeviceId();
  runtime.Restart();
  ResetForTests();
  EXPECT_EQ(Gannet::GetDeviceId(), id);
  // Without this check two empty ids would count as equal and the test would pass.
  EXPECT_FALSE(id.empty());
}

class RemoteConfigTest : public SdkFixture {
 protected:
  // Fetches and activates; the status of the fetch.
  TaskStatus FetchAndActivate() {
    auto* config = PellardRemoteConfig::DefaultInstance();
    std::optional<TaskStatus> fetched;
    config->FetchAsync(0, [&](TaskStatus s) { fetched = s; });
    // The loopback reply arrives on the transfer thread: step frames until it is delivered.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline uses real time because the transfer does not follow the stepped frames. The
    // short sleep gives the transfer thread room, and after ten seconds the loop gives up so that
    // a lost reply cannot hang the test.
    while (!fetched && std::chrono::steady_clock::now() < deadline) {
      runtime.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(fetched);
    // Activation follows a successful fetch only, so after a failure the active values stay
    // untouched.
    if (fetched == TaskStatus::RanToCompletion) {
      config->ActivateAsync([](TaskStatus, bool) {});
      runtime.Step(2);
    }
    // Canceled stands for a fetch that never answered; the expectation above has already failed in
    // that case.
    return fetched.value_or(TaskStatus::Canceled);
  }

  TestSupport::LoopbackServer server;
};

TEST_F(RemoteConfigTest, AFetchFromTheServerBecomesActiveAsTexts) {
  server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"gameplay_config": {"max_hp": 3, "enable": true}, "plain": "text", "n": 7, "flag": true})",
                    "application/json");
  });
  Settings({{"stand_ins", {{"pellard", {{"remote_config", {{"url", server.Url("/config")}}}}}}}});
  auto* config = PellardRemoteConfig::DefaultInstance();
  // The default for "n" differs from the server's 7, so the change from 1 to 7 shows the fetched
  // value replacing it. "other" is not sent by the server and must keep its default.
  config->SetDefaults({{"n", 1LL}, {"other", std::string("d")}});
  EXPECT_EQ(config->GetValue("n").LongValue(), 1);

  ASSERT_EQ(FetchAndActivate(), TaskStatus::RanToCompletion);
  auto values = config->AllValues();
  // A nested object is turned into compact JSON text with its keys sorted, so "enable" comes
  // before "max_hp" although the server sent them the other way round.
  EXPECT_EQ(values["gameplay_config"].StringValue(), R"({"enable":true,"max_hp":3})");
  EXPECT_EQ(values["plain"].StringValue(), "text");
  EXPECT_EQ(values["n"].LongValue(), 7);
  EXPECT_TRUE(values["flag"].BooleanValue());
  EXPECT_EQ(values["other"].Source(), ValueSource::Default);
  // Text that is not a number throws instead of turning into zero.
  EXPECT_THROW((void)values["plain"].DoubleValue(), std::invalid_argument);
}

TEST_F(RemoteConfigTest, AFailingServerFaultsTheFetch) {
  server.Get("/config", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  Settings({{"stand_ins", {{"pellard", {{"remote_config", {{"url", server.Url("/config")}}}}}}}});
  EXPECT_EQ(FetchAndActivate(), TaskStatus::Faulted);
  // No defaults are set here, so a value showing up could only come from the failed fetch.
  EXPECT_TRUE(PellardRemoteConfig::DefaultInstance()->AllValues().empty());
}

TEST_F(RemoteConfigTest, TheBuiltInFileServesWhenNoAddressIsSet) {
  TestSupport::TempDir builtin;
  // The "Records" named in the settings below leads to this file under the built-in path, and its
  // contents are served as if fetched.
  builtin.Write("Resources/Records.json", R"({"cdn": {"cdn": "https://a.example", "enable": true}})");
  Engine::Paths::SetBuiltinPath(builtin.Path());
  Settings({{"stand_ins", {{"pellard", {{"remote_config", {{"resource", "Records"}}}}}}}});
  EXPECT_EQ(FetchAndActivate(), TaskStatus::RanToCompletion);
  EXPECT_EQ(PellardRemoteConfig::DefaultInstance()->GetValue("cdn").StringValue(),
            R"({"cdn":"https://a.example","enable":true})");
  // The path is shared by the process and its folder goes away with this test. The checks above
  // are non-fatal, so this line runs even when they fail.
  Engine::Paths::SetBuiltinPath({});
}

TEST_F(RemoteConfigTest, RealtimeUpdatesReachTheListenersAndAnActivationTakesThem) {
  auto* config = PellardRemoteConfig::DefaultInstance();
  std::vector<std::string> keys;
  config->OnConfigUpdated().AddListener([&](const ConfigUpdate& update) { keys = update.updatedKeys; });
  PellardRemoteConfig::PushRealtimeUpdate({{"k", "v2"}});
  runtime.Step(1);
  EXPECT_EQ(keys, std::vector<std::string>{"k"});
  // The listener has been told about "k", but the value is not active yet; reading it gives an
  // empty text and not an error.
  EXPECT_EQ(config->GetValue("k").StringValue(), "");
  config->ActivateAsync([](TaskStatus, bool) {});
  runtime.Step(1);
  EXPECT_EQ(config->GetValue("k").StringValue(), "v2");
}

}  // namespace
