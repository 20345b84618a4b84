// The gateway record, its token and the encrypted envelope against a gateway on 127.0.0.1 that
// speaks the envelope with the configured key.
#include "framework/net/Gateway.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "tests/framework/net/GatewayFixture.h"

namespace NetTest {
namespace {

using Loom::CryptoAES;
using Loom::Gateway;
using Loom::StringMap;

class GatewayTest : public GatewayFixture {
 protected:
  void SetUp() override {
    // The base goes first because it starts the App that Http() reaches and points the gateway
    // host at the server.
    GatewayFixture::SetUp();
    // The handler reads refreshReply when a request comes in, so a test changes the next answer
    // just by assigning the member.
    server.Get("/idle/jwt/refresh_jwt", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(refreshReply, "application/json");
    });
  }

  Loom::HttpKit& Http() { return *Loom::App::Http(); }
  void Finish(Engine::Task<void>& task) {
    // ASSERT leaves only this helper. After a time-out the failure is recorded, but the calling
    // test continues with its next line.
    ASSERT_TRUE(RunUntil(runtime, [&] { return task.IsCompleted(); }));
  }
  std::string Record(const std::string& token, int expire = 3600) {
    return nlohmann::json{{"cdn_url", "https://cdn"}, {"jwt_token", token}, {"jwt_token_expire", expire}}.dump();
  }
  // Sends a plain request and reads back what the server recorded for it; no handler is registered
  // here for the path, as only the request headers matter. The probe becomes the last recorded
  // request, so a test that wants the header of an earlier one must read it before calling this.
  std::string AuthorizationOfNextRequest() {
    auto probe = Http().GetString(server.Url("/probe"));
    RunUntil(runtime, [&] { return probe.IsCompleted(); });
    return server.Requests().back().Header("Authorization");
  }

  std::string refreshReply;
};

TEST_F(GatewayTest, ARecordPublishesItsTokenAsTheRawAuthorizationHeader) {
  EXPECT_EQ(Gateway::GetGateway(std::nullopt), nullptr);
  EXPECT_EQ(Gateway::GetGateway(""), nullptr);
  Gateway* record = Gateway::GetGateway(Record("jwt-1"));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->cdn_url, "https://cdn");
  EXPECT_EQ(record->jwt_token_expire, 3600);
  EXPECT_EQ(AuthorizationOfNextRequest(), "jwt-1");
  // Empty text asks for the current record: null at the start of the test, and now the very object
  // made from the last good text.
  EXPECT_EQ(Gateway::GetGateway(""), record);

  // An unparsable text publishes no record and leaves the header alone.
  EXPECT_EQ(Gateway::GetGateway("{not json"), nullptr);
  EXPECT_EQ(log.Count('E', "Json Deserialize Error : "), 1);
  EXPECT_EQ(AuthorizationOfNextRequest(), "jwt-1");

  // A record without a token takes the old one off the requests.
  Gateway::GetGateway(Record(""));
  EXPECT_EQ(AuthorizationOfNextRequest(), "");
  Gateway::SetJwtToken("");
  EXPECT_EQ(AuthorizationOfNextRequest(), "");
  Gateway::SetJwtToken("jwt-2");
  // The setter writes into the current record as well as the request header, so the two stay in
  // step.
  EXPECT_EQ(Gateway::gateway->jwt_token, "jwt-2");
  EXPECT_EQ(AuthorizationOfNextRequest(), "jwt-2");

  Gateway::Description();
  EXPECT_EQ(log.Count('I', R"("cdn_url":"https://cdn")"), 1);
  // The record is logged with its address readable, but neither token may appear in any line of
  // the whole test.
  EXPECT_FALSE(log.Mentions("jwt-1"));
  EXPECT_FALSE(log.Mentions("jwt-2"));
}

TEST_F(GatewayTest, ARefreshTakesTheNewTokenOrReportsTheGatewaysCode) {
  struct Case {
    const char* name;
    std::string reply;
    std::string tokenAfter;
    int invalidEvents;
    char level;
    const char* log;
  };
  // Only code "0" has its data opened. The last case carries plain text there, which would not
  // decrypt, and still ends without a fault. Codes "2" and "3" raise the token event, code "1" is
  // only logged, and a successful reply without a token keeps the old one.
  const Case cases[] = {
      {"new token", Envelope("0", {{"jwt_token", "jwt-new"}, {"expire", 1}}), "jwt-new", 0, 'I', "更新jwt_token成功"},
      {"no token in the reply", Envelope("0", {{"other", 1}}), "old", 0, 'I', "更新jwt_token成功"},
      {"token invalid", R"({"err_code":"2","data":null})", "old", 1, 'E', ""},
      {"token expired", R"({"err_code":"3"})", "old", 1, 'E', ""},
      {"bad parameters", R"({"err_code":"1","data":"left as it is"})", "old", 0, 'E', "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from "old" again, since the first one leaves "jwt-new" behind. The log is
    // cleared after this, so the counts cover the refresh alone.
    Gateway::GetGateway(Record("old"));
    tokenInvalid = 0;
    log.Clear();
    refreshReply = c.reply;
    auto refresh = Gateway::UpdateStorageToken();
    Finish(refresh);
    // An error code sent by the gateway is an answer, not a failure of the task.
    EXPECT_FALSE(refresh.IsFaulted());
    // Read before the probe below, which would otherwise be the last request.
    EXPECT_EQ(server.Requests().back().Header("Authorization"), "old");
    EXPECT_EQ(Gateway::gateway->jwt_token, c.tokenAfter);
    EXPECT_EQ(AuthorizationOfNextRequest(), c.tokenAfter);
    EXPECT_EQ(tokenInvalid, c.invalidEvents);
    // An empty text marks a case whose log line is not checked.
    if (*c.log) {
      EXPECT_EQ(log.Count(c.level, c.log), 1);
    }
    EXPECT_FALSE(log.Mentions("jwt-new")) << log.FirstWith("jwt-new");
  }
}

TEST_F(GatewayTest, AnEnvelopeThatDoesNotOpenFailsTheRefresh) {
  const std::string good = CryptoAES::Encrypt(R"({"jwt_token":"jwt-new"})");
  std::string tampered = good;
  // The replacement always differs from the character it replaces ('A' becomes 'B', anything else
  // 'A') and the length stays the same, so this reply differs from a good one in content only.
  tampered[good.size() - 6] = tampered[good.size() - 6] == 'A' ? 'B' : 'A';
  // The replies fail at different stages: data that does not decrypt, no data at all, data that
  // decrypts to an array instead of an object, and bodies that are empty or not JSON.
  const std::string replies[] = {
      R"({"err_code":"0","data":")" + good.substr(0, good.size() - 4) + R"("})",  // truncated
      R"({"err_code":"0","data":")" + tampered + R"("})",
      R"({"err_code":"0","data":"%%%"})",
      R"({"err_code":"0"})",
      R"({"err_code":"0","data":")" + CryptoAES::Encrypt("[1,2]") + R"("})",  // not an object
      "",
      "not json",
  };
  Gateway::GetGateway(Record("old"));
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply);
    refreshReply = reply;
    auto refresh = Gateway::UpdateStorageToken();
    Finish(refresh);
    EXPECT_TRUE(refresh.IsFaulted());
    // A failed refresh leaves the token untouched, which is why one record before the loop serves
    // every reply.
    EXPECT_EQ(Gateway::gateway->jwt_token, "old");
  }
  server.FailNext("/idle/jwt/refresh_jwt", 503);
  // This envelope would be accepted, so the fault below can come only from the 503 status.
  refreshReply = Envelope("0", {{"jwt_token", "jwt-new"}});
  auto refresh = Gateway::UpdateStorageToken();
  Finish(refresh);
  EXPECT_TRUE(refresh.IsFaulted());
}

TEST_F(GatewayTest, PostJsonWithDecryptoSendsTheEnvelopeAndOpensTheReply) {
  std::string seen;
  server.Post("/idle/storage/storage", [&](const httplib::Request& req, httplib::Response& res) {
    auto body = nlohmann::json::parse(req.body);
    // A request without the field is kept as it came, which lets the second call show that a null
    // map sends a bare {} and no encrypted data.
    seen = body.contains("data") ? CryptoAES::Decrypt(body["data"].get<std::string>()) : body.dump();
    res.set_content(Envelope("0", {{"storage_version", 4}}), "application/json");
  });
  auto post = Http().PostJsonWithDecrypto(server.Url("/idle/storage/storage"), StringMap{{"data", "{\"k\":1}"}});
  ASSERT_TRUE(RunUntil(runtime, [&] { return post.IsCompleted(); }));
  // The whole field map is encrypted into the outer "data". The caller's own field of that name
  // sits inside it and remains a string.
  EXPECT_EQ(seen, R"({"data":"{\"k\":1}"})");
  EXPECT_EQ(post.Result()["data"]["storage_version"], 4);
  EXPECT_EQ(log.Count('I', R"(decrypt data: {"storage_version":4})"), 1);

  auto empty = Http().PostJsonWithDecrypto(server.Url("/idle/storage/storage"), std::nullopt);
  ASSERT_TRUE(RunUntil(runtime, [&] { return empty.IsCompleted(); }));
  EXPECT_EQ(seen, "{}");
}

TEST_F(GatewayTest, TheTimerRefreshesALifetimeMinusTenMinutesAfterItStartsUntilARefreshFails) {
  auto now = std::chrono::steady_clock::now();
  // The clock reads the local variable by reference, so adding to it moves the timer's time
  // without real waiting.
  Gateway::SetClock([&] { return now; });

  // 600 seconds minus the ten-minute margin leaves 0, so the timer ends at once with an error
  // line.
  Gateway::GetGateway(Record("old", 600));
  auto tooShort = Gateway::AddJwtTokenTimer();
  Finish(tooShort);
  EXPECT_EQ(log.Count('E', "token过期时间过短"), 1);

  Gateway::GetGateway(Record("old", 3600));
  refreshReply = Envelope("0", {{"jwt_token", "jwt-new"}});
  auto timer = Gateway::AddJwtTokenTimer();
  // The wait is 3600 - 600 = 3000 seconds, so at 2999 no refresh may go out, however many frames
  // pass.
  now += std::chrono::seconds(2999);
  for (int i = 0; i < 30; ++i) runtime.Step();
  // The count runs over the whole test, so 0 also shows that the timer that was too short sent
  // nothing.
  EXPECT_EQ(server.CountOf("/idle/jwt/refresh_jwt"), 0u);
  now += std::chrono::seconds(1);
  ASSERT_TRUE(RunUntil(runtime, [&] { return Gateway::gateway->jwt_token == "jwt-new"; }));
  EXPECT_EQ(server.CountOf("/idle/jwt/refresh_jwt"), 1u);

  // The next refresh fails: the timer ends.
  server.FailNext("/idle/jwt/refresh_jwt", 500);
  // The last reply gave no new lifetime, so the wait is again 3000 seconds. The failure has to be
  // armed before the clock moves, or the refresh would succeed and the timer would go on.
  now += std::chrono::seconds(3000);
  ASSERT_TRUE(RunUntil(runtime, [&] { return timer.IsCompleted(); }));
  EXPECT_TRUE(timer.IsFaulted());
  EXPECT_EQ(server.CountOf("/idle/jwt/refresh_jwt"), 2u);
}

}  // namespace
}  // namespace NetTest
