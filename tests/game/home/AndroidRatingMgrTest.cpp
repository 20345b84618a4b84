/*
 * Runs the rating manager singleton against a scripted store-review service, whose errors and
 * delays are set through StoreKnobs and whose calls are read back through Requests, Launches and
 * the journal. Start-up asks for review info in advance, RateAndReview uses it up or asks again,
 * and a failure there ends in the store page. Time moves only as each test steps the runtime, so
 * every check comes after a stretch long enough for the calls it counts.
 */
#include <gtest/gtest.h>

#include "game/home/AndroidRatingMgr.h"
#include "platform/sdk/StandIn.h"
#include "platform/sdk/StoreReview.h"
#include "tests/game/home/RatingFixture.h"

namespace {

using Marigold::AndroidRatingMgr;

class AndroidRatingMgrTest : public TestSupport::RatingFixture {
 protected:
  AndroidRatingMgr& Mgr() { return *AndroidRatingMgr::Instance(); }
};

TEST_F(AndroidRatingMgrTest, StartUpPreparesReviewInfoOnce) {
  Mgr().Initialize();
  runtime.StepSeconds(10);
  EXPECT_EQ(Requests(), 1u);
  EXPECT_TRUE(Mgr().HasReviewInfo());
  EXPECT_EQ(logs.Count('I', "Android Rating初始化成功,重试次数:0"), 1);
}

TEST_F(AndroidRatingMgrTest, StartUpRetriesThreeTimesTwoSecondsApartThenGivesUp) {
  // With each answer 0.1 s late and 2 s waited after a failure, requests start 2.1 s apart.
  StoreKnobs({{"request_error", -1}, {"request_delay", 0.1}});
  Mgr().Initialize();
  // Three attempts take about 4.3 s, so a fourth would be counted.
  runtime.StepSeconds(20);
  auto calls = Engine::Sdk::Journal::Of("store_review", "RequestReviewFlow");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NEAR(calls[1].time - calls[0].time, 2.1, 0.05);
  EXPECT_NEAR(calls[2].time - calls[1].time, 2.1, 0.05);
  EXPECT_EQ(logs.Count('I', "Android Rating初始化失败,准备第1次重试"), 1);
  EXPECT_EQ(logs.Count('I', "Android Rating初始化失败,准备第2次重试"), 1);
  EXPECT_EQ(logs.Count('W', "Android Rating初始化错误: API_NOT_AVAILABLE"), 3);
  EXPECT_FALSE(Mgr().HasReviewInfo());
  EXPECT_TRUE(OpenedUrls().empty());  // start-up errors are only logged
}

TEST_F(AndroidRatingMgrTest, LaunchUsesEachInfoOnceAndReportsSuccess) {
  Mgr().Initialize();
  runtime.StepSeconds(1);
  int succeeded = 0;
  Mgr().RateAndReview([&] { ++succeeded; });
  runtime.StepSeconds(2);
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(Launches(), 1u);
  EXPECT_EQ(Requests(), 1u);
  // The launch used the info up and fetched no replacement.
  EXPECT_FALSE(Mgr().HasReviewInfo());

  // A second launch asks for fresh info first.
  Mgr().RateAndReview([&] { ++succeeded; });
  runtime.StepSeconds(2);
  EXPECT_EQ(Requests(), 2u);
  EXPECT_EQ(Launches(), 2u);
  EXPECT_EQ(succeeded, 2);
  EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(AndroidRatingMgrTest, ReviewThatCannotBeShownOpensTheStorePage) {
  struct Case {
    const char* name;
    nlohmann::json knobs;
    std::size_t launches;
    const char* log;
  };
  const Case cases[] = {
      {"launch fails", {{"launch_error", -100}}, 1, "Rating启动失败: INTERNAL_ERROR"},
      {"forced request fails", {{"request_error", -2}}, 0, "Rating初始化失败,无法启动评分流程"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Sdk::ResetForTests();
    Engine::Device::ClearOpenedUrls();
    logs.Clear();
    StoreKnobs(c.knobs);
    // Start-up is skipped here, so RateAndReview has to request the info itself.
    Mgr().Dispose();
    int succeeded = 0;
    Mgr().RateAndReview([&] { ++succeeded; });
    runtime.StepSeconds(3);
    EXPECT_EQ(Launches(), c.launches);
    ASSERT_EQ(OpenedUrls().size(), 1u);
    EXPECT_EQ(OpenedUrls()[0], TestSupport::kStorePage);
    EXPECT_EQ(succeeded, 0);
    // The level may be warning or error, but the message must come exactly once.
    EXPECT_EQ(logs.Count('W', c.log) + logs.Count('E', c.log), 1);
  }
}

TEST_F(AndroidRatingMgrTest, LaunchDuringStartUpRetriesStopsThem) {
  StoreKnobs({{"request_error", -1}});
  Mgr().Initialize();
  // Short enough that the first retry, 2 s after the failure, is still pending.
  runtime.StepSeconds(0.5);
  Mgr().RateAndReview(nullptr);
  runtime.StepSeconds(20);
  // One start-up request, then the forced one: the retries were stopped.
  EXPECT_EQ(Requests(), 2u);
  EXPECT_EQ(OpenedUrls().size(), 1u);
}

}  // namespace
