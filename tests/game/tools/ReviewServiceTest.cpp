/*
 * Runs the review tools' requests against a loopback HTTP server and checks the request targets,
 * the list the storage helper keeps, the toasts, the log lines and the calls on the overlay. The
 * fixture answers GET and POST on /ho/fs from two reply strings that the tests set and the
 * server's handlers read under one mutex. A test sets the replies, starts a request as a task and
 * steps frames until it is done. Helper and facade are singletons, so setup empties the kept list
 * and teardown detaches the views.
 */
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "game/data/ConfigManager.h"
#include "game/tools/CheckPsdManager.h"
#include "game/tools/PellardStorageHelper.h"
#include "platform/assets/Operation.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "tests/game/data/GameFixture.h"
#include "tests/game/tools/ToolToastRecorder.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Marigold::CheckPsdManager;
using Marigold::Color;
using Marigold::PellardStorageHelper;

// The envelope of the review service around a body.
std::string Envelope(const nlohmann::json& body, int errCode = 0) {
  // The body goes in as text, so "data" is a JSON string holding JSON and has to be parsed a
  // second time after the envelope.
  return nlohmann::json{{"err_code", errCode}, {"msg", "ok"}, {"data", body.dump()}}.dump();
}

// Count, size and threshold vary by record; the update time and timestamp are fixed, so tests can
// compare them with literals.
nlohmann::json Record(int passCount, std::int64_t size, std::int64_t threshold) {
  return {{"generation", "g"}, {"pass_count", passCount},     {"updated", "2026-12-01 10:00"},
          {"size", size},      {"size_threshold", threshold}, {"updated_timestamp", 1764583200}};
}

// 101_a holds 3 MiB against a 2 MiB threshold and 102_b sits exactly on its own, which covers both
// sides of the size colouring. Lookups use the bare level name, such as "101_a", without the key's
// prefix and suffix.
const nlohmann::json kList = {
    {"data",
     {{"ManifestPackage_ArtPackage_101_a.version", Record(3, 3 * 1024 * 1024, 2 * 1024 * 1024)},
      {"ManifestPackage_ArtPackage_102_b.version", Record(-1, 1024 * 1024, 1024 * 1024)}}},
    {"generation", "24"}};

// The check-mode overlay and debug menu, recording what they are asked; keeps the overlay's cancel.
struct RecordingViews : Marigold::ICheckModeViews {
  // Only stores the action; a test that wants to cancel calls it later, between frames.
  void OpenLoading(std::function<void()> action) override {
    cancel = std::move(action);
    calls.push_back("open");
  }
  void CloseLoading() override { calls.push_back("close"); }
  void CloseCheatView() override { calls.push_back("closeCheatView"); }

  std::vector<std::string> calls;
  std::function<void()> cancel;
};

class ReviewServiceTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Stands in for the resource kit, which advances long-running operations every frame.
    runtime.Runtime().AddHook(Engine::FramePhase::Input, [] { Engine::Assets::UpdateOperations(); });
    WriteSetting(server.BaseUrl());
    Engine::Settings::OverrideForTests({{"review_service", {{"base_url", server.BaseUrl()}}}});
    // The singleton outlives each test, and a list left from an earlier one would answer lookups
    // that expect no record.
    Helper().allLevelsData = {};
    server.Get("/ho/fs", [this](const httplib::Request&, httplib::Response& response) {
      // Handlers run on the server's threads while the test thread may be setting the next
      // replies.
      std::lock_guard lock(mutex);
      response.set_content(listReply, "application/json");
    });
    server.Post("/ho/fs", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex);
      response.set_content(changeReply, "application/json");
    });
  }
  void TearDown() override {
    server.Stop();  // its routes read this fixture's replies: no request may outlive them
    // The facade holds a pointer to the fixture's views, which are destroyed with the fixture.
    CheckPsdManager::Instance().SetViews(nullptr);
    Engine::Settings::Reload();
    GameFixture::TearDown();
  }
  // Replaces both replies at once: leaving out the second makes the POST answer empty.
  void Reply(std::string list, std::string change = "") {
    std::lock_guard lock(mutex);
    listReply = std::move(list);
    changeReply = std::move(change);
  }
  static PellardStorageHelper& Helper() { return PellardStorageHelper::Instance(); }

  // Steps frames, giving the transfer thread a moment between them, until the task is done.
  template <class T>
  T Await(Engine::Task<T> task) {
    EXPECT_TRUE(runtime.StepUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  TestSupport::LoopbackServer server;
  std::vector<std::string> toasts;
  // Declared after the vector it refers to, so it is destroyed, and uninstalled, first.
  ToolToastRecorder toastRecorder{toasts};
  std::mutex mutex;
  std::string listReply;
  std::string changeReply;
  RecordingViews views;
};

TEST_F(ReviewServiceTest, ListIsFetchedKeptAndReadOut) {
  Reply(Envelope(kList));
  EXPECT_TRUE(Await(Helper().RequestPellardInfo({})));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/ho/fs?act=get_list&platform=Android&op_type=all");
  EXPECT_TRUE(toasts.empty());

  EXPECT_EQ(Helper().GetLevelPassCount("101_a"), 3);
  EXPECT_EQ(Helper().GetLevelUpdatedTime("101_a"), "2026-12-01 10:00");
  EXPECT_EQ(Helper().GetLevelUpdatedTimestamp("101_a"), 1764583200);
  // Sizes read back in MiB: 3 * 1024 * 1024 bytes give 3.0. Over the threshold is red; equal to it
  // is still green.
  EXPECT_EQ(Helper().GetLevelABSize("101_a"), std::make_pair(3.0f, Color{1, 0, 0, 1}));
  EXPECT_EQ(Helper().GetLevelABSize("102_b"), std::make_pair(1.0f, Color{0, 1, 0, 1})) << "equal to the threshold";

  auto& facade = CheckPsdManager::Instance();
  // A missing level reads as INT_MIN rather than -1, because -1 is a count that a record can hold,
  // as 102_b does.
  EXPECT_EQ(facade.GetLevelPassCount("999_z"), INT_MIN);
  EXPECT_EQ(facade.GetLevelUpdatedTime("999_z"), "");
  EXPECT_EQ(facade.GetLevelUpdatedTimestamp("999_z"), 0);
  EXPECT_EQ(facade.GetLevelABSize("999_z"), std::make_pair(-1.0f, Color{1, 0.92156863f, 0.015686275f, 1}));
}

TEST_F(ReviewServiceTest, ALargeAnswerIsLoggedCutWithItsLength) {
  nlohmann::json list = kList;
  for (int i = 0; i < 1000; ++i)
    list["data"]["ManifestPackage_ArtPackage_" + std::to_string(5000 + i) + "_x.version"] = Record(i, 1024, 2048);
  const std::string answer = Envelope(list);
  ASSERT_GT(answer.size(), 20 * Loom::LogKit::kBodyLimit);
  Reply(answer);
  logs.Clear();
  EXPECT_TRUE(Await(Helper().RequestPellardInfo({})));
  EXPECT_EQ(Helper().GetLevelPassCount("5999_x"), 999);
  // The extra 200 leaves room for the text a log line puts around the cut body.
  for (const auto& line : logs.Lines())
    EXPECT_LE(line.text.size(), Loom::LogKit::kBodyLimit + 200) << line.text.substr(0, 80);
  // The envelope and the list inside it are both logged cut. Their lengths differ, since the
  // envelope also escapes the list's quotes, so the full answer's length matches one line only.
  EXPECT_EQ(logs.Count('I', "[cut: " + std::to_string(answer.size()) + " bytes in all]"), 1) << "the answer";
  EXPECT_EQ(logs.Count('I', "bytes in all]"), 2) << "and the list it carries";
}

TEST_F(ReviewServiceTest, BadListsAnswerFalse) {
  struct Case {
    const char* name;
    std::string reply;
    const char* toast;  // "" for none
    // With an empty generation the request answers false, yet the parsed list has already been
    // stored, so 101_a reads 3. In the other cases nothing is stored.
    bool keepsNewList;
  };
  auto noGeneration = kList;
  noGeneration["generation"] = "";
  const Case cases[] = {
      {"empty generation", Envelope(noGeneration), "数据错误", true},
      {"body does not parse", nlohmann::json{{"err_code", 0}, {"msg", ""}, {"data", "{oops"}}.dump(), "数据解析错误",
       false},
      {"refused", Envelope(kList, 7), "", false},
      {"envelope does not parse", "<html>", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves a list behind; without clearing it, the later ones would find 3
    // instead of INT_MIN.
    Helper().allLevelsData = {};
    toasts.clear();
    Reply(c.reply);
    EXPECT_FALSE(Await(Helper().RequestPellardInfo({})));
    EXPECT_EQ(toasts, std::string(c.toast).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
    EXPECT_EQ(Helper().GetLevelPassCount("101_a"), c.keepsNewList ? 3 : INT_MIN);
  }
}

TEST_F(ReviewServiceTest, HttpFailureIsLoggedAndAnswersFalse) {
  server.FailNext("/ho/fs", 503);
  EXPECT_FALSE(Await(Helper().RequestPellardInfo({})));
  EXPECT_EQ(logs.Count('E', "Pellard Storage 网络错误: "), 1);
}

TEST_F(ReviewServiceTest, PassCountChangeIsPostedWithEncodedValues) {
  Reply(Envelope(kList), Envelope({{"pass_count", 4}}));
  ASSERT_TRUE(Await(Helper().RequestPellardInfo({})));
  // The space, ampersand and equals sign would break the query if sent raw: an unencoded "&x=1"
  // would end the operator and start another parameter.
  Loom::App::SetData("operator_name", std::string("qa team&x=1"));
  toasts.clear();

  EXPECT_EQ(Await(Helper().ChangePassCountMeta("101_a", "gen 7", 1, {})), 4);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const auto& post = requests[1];
  EXPECT_EQ(post.method, "POST");
  // The change travels wholly in the query string.
  EXPECT_EQ(post.body, "");
  EXPECT_EQ(post.target,
            "/ho/fs?act=set_pass_count&platform=Android&filename=ManifestPackage_ArtPackage_101_a.version"
            "&generation=gen%207&pass_coun_diff_num=1&operator=qa%20team%26x%3D1");
  EXPECT_EQ(toasts, std::vector<std::string>{"操作成功"});
  EXPECT_EQ(Helper().GetLevelPassCount("101_a"), 4);

  // A level without a record gets its count, and the kept list no new record.
  Reply(Envelope(kList), Envelope({{"pass_count", -1}}));
  EXPECT_EQ(Await(Helper().ChangePassCountMeta("555_n", "1", -1, {})), -1);
  // The closing ampersand pins the whole value, so -1 cannot match the start of -10.
  EXPECT_NE(server.Requests().back().target.find("pass_coun_diff_num=-1&"), std::string::npos);
  EXPECT_EQ(Helper().GetLevelPassCount("555_n"), INT_MIN);
}

TEST_F(ReviewServiceTest, FailedChangesAnswerZeroAndKeepTheList) {
  Reply(Envelope(kList));
  ASSERT_TRUE(Await(Helper().RequestPellardInfo({})));
  // The refused reply carries a readable count of 9, so a kept count of 3 shows that the error
  // code is heeded before the body is applied. The second reply is accepted but its body does not
  // parse.
  const std::string replies[] = {Envelope({{"pass_count", 9}}, 1),
                                 nlohmann::json{{"err_code", 0}, {"msg", ""}, {"data", "no json"}}.dump()};
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply);
    toasts.clear();
    Reply(Envelope(kList), reply);
    EXPECT_EQ(Await(Helper().ChangePassCountMeta("101_a", "1", 1, {})), 0);
    EXPECT_EQ(toasts, std::vector<std::string>{"操作失败"});
    EXPECT_EQ(Helper().GetLevelPassCount("101_a"), 3);
  }
}

TEST_F(ReviewServiceTest, FacadeReloadsTheCatalogueOfTheListedGeneration) {
  Reply(Envelope(kList));
  server.Get("/Bundles/Android/Mainline.json", [](const httplib::Request& request, httplib::Response& response) {
    // The catalogue is served only for version 24, the generation in kList, so two loaded levels
    // prove that the listed generation was passed on.
    if (request.get_param_value("versionId") != "24") {
      response.status = 404;
      return;
    }
    response.set_content(R"([["101_a","1","1",""],["102_b","1","1",""]])", "application/json");
  });
  CheckPsdManager::Instance().SetViews(&views);
  EXPECT_TRUE(Await(CheckPsdManager::Instance().RequestPellardInfo(std::make_shared<Engine::CancellationSource>())));
  // The cheat view closes while the overlay is still up. A cancelled request, tested below, leaves
  // that view open.
  EXPECT_EQ(views.calls, (std::vector<std::string>{"open", "closeCheatView", "close"}));
  const auto& db = Marigold::ConfigManager::Instance().GetMainlineDB();
  ASSERT_EQ(db.size(), 2u);
  EXPECT_EQ(db[0]->assetId, "101_a");
}

TEST_F(ReviewServiceTest, CancelFromTheOverlayEndsTheRequests) {
  Reply(Envelope(kList), Envelope({{"pass_count", 4}}));
  // Holds the answer back so that the cancel arrives while the request is still under way.
  server.Delay("/ho/fs", 30);
  CheckPsdManager::Instance().SetViews(&views);
  // A reference, so clearing it below clears the recorded action itself.
  auto& cancel = views.cancel;

  auto list = CheckPsdManager::Instance().RequestPellardInfo(std::make_shared<Engine::CancellationSource>());
  runtime.Step(3);
  ASSERT_TRUE(cancel);
  cancel();
  EXPECT_FALSE(Await(std::move(list)));
  EXPECT_EQ(views.calls, (std::vector<std::string>{"open", "close"}));
  EXPECT_EQ(logs.Count('E', "cancel"), 1);

  // Forgets the first action, so the later check proves that the change opened the overlay on its
  // own.
  cancel = nullptr;
  auto level = std::make_shared<Marigold::LevelConfigData>();
  level->assetId = "101_a";
  auto change = CheckPsdManager::Instance().ChangePassCountMeta(level, 1);
  runtime.Step(3);
  ASSERT_TRUE(cancel);
  cancel();
  // A cancelled list request answers false, but a cancelled change ends as a cancelled task, so
  // its state is checked instead of its result. The loop is bounded to ten frames, so a change
  // that ignores the cancel fails the test rather than hanging it.
  for (int i = 0; i < 10 && !change.IsCompleted(); ++i) runtime.Step();
  EXPECT_TRUE(change.IsCanceled());
}

}  // namespace
