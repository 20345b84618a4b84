// The HTTP client against a real server on 127.0.0.1: query strings, header order and scope,
// time limits, failures, the JSON forms and what the log shows.
#include "framework/net/HttpKit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/Network.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/support/LoopbackServer.h"

namespace NetTest {
namespace {

using Loom::HttpKit;
using Loom::StringMap;

class HttpKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // The value comes back decoded, so a test can compare it with what it passed in before
      // escaping.
      res.set_content(req.has_param("q") ? req.get_param_value("q") : "", "text/plain");
    });
    server.Get("/json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"err_code":"0","jwt_token":"secret-token","n":1})", "application/json");
    });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server.Get("/array", [](const httplib::Request&, httplib::Response& res) { res.set_content("[1]", "text/plain"); });
    server.Post("/post", [](const httplib::Request& req, httplib::Response& res) {
      // The raw request body is wrapped as a JSON string, so tests compare its exact text,
      // including the order of the fields.
      res.set_content(R"({"got":)" + nlohmann::json(req.body).dump() + "}", "application/json");
    });
  }

  // Steps frames until the task ends and hands out its result. Result() rethrows what a faulted
  // task threw, so this is for tasks expected to finish normally, and Failure is for the others.
  template <class T>
  T Await(Engine::Task<T> task) {
    EXPECT_TRUE(RunUntil(runtime, [&] { return task.IsCompleted(); }));
    return task.Result();
  }
  // The failure text of a task that must fail.
  template <class T>
  std::string Failure(Engine::Task<T> task) {
    EXPECT_TRUE(RunUntil(runtime, [&] { return task.IsCompleted(); }));
    try {
      task.Result();
    } catch (const std::exception& e) {
      return e.what();
    }
    // A task that succeeds fails the test here. The empty text returned next also differs from
    // every message the callers expect.
    ADD_FAILURE() << "the task succeeded";
    return "";
  }

  SharedLog log;
  TestSupport::TestRuntime runtime;
  TestSupport::LoopbackServer server;
  HttpKit kit;
};

TEST_F(HttpKitTest, UrlAppendParamsEscapesAndJoinsInOrder) {
  struct Case {
    std::string url;
    std::optional<StringMap> query;
    std::string expected;
  };
  // A null map and an empty one both leave the URL alone, without a trailing question mark. A URL
  // that already has a query is continued with "&", and fields keep the order they were given in,
  // b before a. A space becomes "+", so a real plus must become %2B, and é is escaped as its two
  // UTF-8 bytes.
  const Case cases[] = {
      {"http://h/p", std::nullopt, "http://h/p"},
      {"http://h/p", StringMap{}, "http://h/p"},
      {"http://h/p", StringMap{{"b", "2"}, {"a", "1"}}, "http://h/p?b=2&a=1"},
      {"http://h/p?x=0", StringMap{{"a", "1"}}, "http://h/p?x=0&a=1"},
      {"http://h/p", StringMap{{"name", "a b+c&d=é"}}, "http://h/p?name=a+b%2Bc%26d%3D%C3%A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpKit::UrlAppendParams(c.url, c.query), c.expected);
}

TEST_F(HttpKitTest, HeadersGoInOrderAndAPerCallHeaderWinsForThatRequestOnly) {
  kit.AddHeader("X-A", "1");
  kit.AddHeader("Content-type", "text/plain");
  kit.AddHeader("X-A", "2");  // replaces
  // Removing a name that was not added must leave the other headers as they are.
  kit.RemoveHeader("X-Missing");
  Await(kit.Get(server.Url("/echo"), std::nullopt, StringMap{{"X-A", "call"}}));
  Await(kit.Get(server.Url("/echo")));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The value given with the call replaces the stored "2" for this request, and the second request
  // shows that the stored one survived.
  EXPECT_EQ(requests[0].Header("X-A"), "call");
  EXPECT_EQ(requests[1].Header("X-A"), "2");
  EXPECT_EQ(requests[1].Header("Content-type"), "text/plain");
  kit.RemoveHeader("X-A");
  kit.RemoveHeader("Content-type");
  Await(kit.Get(server.Url("/echo")));
  EXPECT_EQ(server.Requests().back().Header("X-A"), "");
  // Taking off the caller's Content-type brings back the default, whereas X-A, which has none,
  // disappears.
  EXPECT_EQ(server.Requests().back().Header("Content-type"), "application/json");
}

TEST_F(HttpKitTest, AHeaderForOneOriginGoesToThatOriginOnly) {
  // Both servers run on the same address and differ only in port, so the port has to count as part
  // of the origin.
  TestSupport::LoopbackServer other;
  other.Get("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
  kit.AddHeader("Authorization", "token", server.BaseUrl());
  Await(kit.Get(server.Url("/echo")));
  Await(kit.Get(other.Url("/echo")));
  EXPECT_EQ(server.Requests().back().Header("Authorization"), "token");
  EXPECT_EQ(other.Requests().back().Header("Authorization"), "");
}

TEST_F(HttpKitTest, GetLogsTheFullUrlOnSendAndTheCallersUrlOnReceive) {
  auto text = Await(kit.GetString(server.Url("/echo"), StringMap{{"q", "a b"}}));
  EXPECT_EQ(text, "a b");
  // The send line carries the query in its escaped form. The receive line has the URL as the
  // caller gave it, without the query, followed by the reply text.
  EXPECT_EQ(log.Count('I', "Http: Send==>" + server.Url("/echo?q=a+b")), 1);
  EXPECT_EQ(log.Count('I', "Http: Receive==>" + server.Url("/echo") + " ,a b"), 1);
  auto bytes = Await(kit.GetBinary(server.Url("/echo"), StringMap{{"q", "xy"}}));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'x', 'y'}));
}

TEST_F(HttpKitTest, FailuresGiveNothingAndAreLogged) {
  // This applies to one request. The other failures come from a path without a handler and from a
  // port where the connection is refused; to the caller all of them look the same, an empty
  // optional instead of an exception.
  server.FailNext("/echo", 500);
  EXPECT_EQ(Await(kit.Get(server.Url("/echo"))), std::nullopt);
  EXPECT_EQ(Await(kit.GetString(server.Url("/missing"))), std::nullopt);
  EXPECT_GE(log.Count('E', ""), 2);
  EXPECT_EQ(Await(kit.GetString("http://127.0.0.1:1/refused")), std::nullopt);

  kit.SetLimits({.getSeconds = 0.2, .postIdleSeconds = 0.2});
  // The delays of 2 and 4 seconds are far above the 0.2 second limits, so both calls end by
  // time-out before the server answers.
  server.Delay("/echo", 2);
  server.Delay("/post", 4);
  EXPECT_EQ(Await(kit.Get(server.Url("/echo"))), std::nullopt);
  EXPECT_EQ(Await(kit.Post(server.Url("/post"), StringMap{})), std::nullopt);
}

TEST_F(HttpKitTest, PostSendsTheFieldMapAsJsonAndNothingForANullMap) {
  auto reply = Await(kit.PostJson(server.Url("/post"), StringMap{{"b", "1"}, {"a", "x"}}));
  // The body keeps the order of the map, b before a, and is not sorted by key.
  EXPECT_EQ(reply["got"], R"({"b":"1","a":"x"})");
  reply = Await(kit.PostJson(server.Url("/post"), StringMap{}));
  EXPECT_EQ(reply["got"], "{}");
  EXPECT_EQ(Await(kit.Post(server.Url("/post"), std::nullopt)), std::nullopt);
  // Three posts were made but two arrived: the null map gives up before anything is sent, while
  // the empty map does send {}.
  EXPECT_EQ(server.CountOf("/post"), 2u);
}

TEST_F(HttpKitTest, TheJsonFormsFailOnNoTextAndOnTextThatIsNoObject) {
  // An empty reply and a failed request lead to the same message, which names the URL.
  EXPECT_EQ(Failure(kit.GetJson(server.Url("/empty"))), "GetJson " + server.Url("/empty") + " failed");
  EXPECT_EQ(Failure(kit.GetJson(server.Url("/missing"))), "GetJson " + server.Url("/missing") + " failed");
  // The array is valid JSON, so it is the shape that is refused. The wording is left open, and
  // only some message is required.
  EXPECT_NE(Failure(kit.GetJson(server.Url("/array"))), "");
  EXPECT_EQ(Await(kit.GetJson(server.Url("/json")))["n"], 1);
}

TEST_F(HttpKitTest, TokensNeverReachTheLog) {
  Await(kit.GetJson(server.Url("/json")));
  EXPECT_FALSE(log.Mentions("secret-token"));
  // The reply is still logged, with the token's value replaced by asterisks and its key left
  // readable. The absence above is therefore not due to a missing line.
  EXPECT_EQ(log.Count('I', R"("jwt_token":"***")"), 1);
}

TEST_F(HttpKitTest, HasNetworkFollowsTheDevice) {
  Engine::Sdk::Network::SetReachable(false);
  EXPECT_FALSE(kit.HasNetwork());
  Engine::Sdk::Network::SetReachable(true);
  EXPECT_TRUE(kit.HasNetwork());
  // Each call logs the state it finds, so two calls give one line of each kind.
  EXPECT_EQ(log.Count('I', "Network is unreachable."), 1);
  EXPECT_EQ(log.Count('I', "Network is reachable."), 1);
}

}  // namespace
}  // namespace NetTest
