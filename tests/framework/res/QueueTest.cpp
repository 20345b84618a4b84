// The download queue against a downloader that the tests finish by hand: groups by priority,
// interruption, merged requests, the second try of important packages, pause and resume.
#include "framework/res/DownLoadTaskQueueMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/framework/res/FakeDownloader.h"

namespace DownloadsTest {
namespace {

using Loom::DownloadTask;
using Loom::DownloadTaskGroup;
using Loom::EDownloadTaskPriority;
using Loom::EDownloadTaskStatus;
using P = EDownloadTaskPriority;
using Names = std::vector<std::string>;

class QueueTest : public ::testing::Test {
 protected:
  void Request(Caller& caller, const std::string& package, P priority, bool immediately = false,
               const std::string& generation = "1", std::optional<std::string> version = std::nullopt) {
    queue.StartDownload(package, generation, std::move(version), priority, caller.OnSuccess(), caller.OnFail(),
                        caller.OnProgress(), immediately);
  }

  TestSupport::LogCapture logs;
  std::shared_ptr<FakeDownloader> fake = std::make_shared<FakeDownloader>();
  Loom::DownLoadTaskQueueMgr queue{fake};
};

TEST_F(QueueTest, GroupsDownloadOneAtATimeInPriorityOrderWithEachGroupsPackagesTogether) {
  Caller h0, low, n1, veryLow, n2, veryHigh;
  Request(h0, "H0", P::High);
  Request(low, "L", P::Low);
  Request(n1, "N1", P::Normal);
  Request(veryLow, "V", P::VeryLow);
  Request(n2, "N2", P::Normal);
  Request(veryHigh, "VH", P::VeryHigh);  // higher, but without `immediately` it waits its turn
  EXPECT_EQ(fake->Downloading(), Names{"H0"});

  ASSERT_TRUE(fake->Succeed("H0"));
  EXPECT_EQ(fake->Downloading(), Names{"VH"});
  ASSERT_TRUE(fake->Succeed("VH"));
  EXPECT_EQ(fake->Downloading(), (Names{"N1", "N2"}));
  ASSERT_TRUE(fake->Succeed("N2"));
  EXPECT_EQ(fake->Downloading(), Names{"N1"});  // the group waits for its last package
  ASSERT_TRUE(fake->Succeed("N1"));
  EXPECT_EQ(fake->Downloading(), Names{"L"});
  ASSERT_TRUE(fake->Succeed("L"));
  ASSERT_TRUE(fake->Succeed("V"));

  EXPECT_EQ(fake->Started(), (Names{"H0", "VH", "N1", "N2", "L", "V"}));
  for (const Caller* caller : {&h0, &low, &n1, &veryLow, &n2, &veryHigh}) {
    EXPECT_EQ(caller->success, 1);
    EXPECT_EQ(caller->fail, 0);
  }
  EXPECT_EQ(queue.DownloadingTaskGroup(), nullptr);
  EXPECT_TRUE(queue.Queue().IsEmpty());
  EXPECT_EQ(logs.Count('I', "下载完成 N1  Normal"), 1);
}

// The interrupted package is only moved: its callers hear nothing until its own download ends,
// whether the abort reports its failure at once or a frame later, after the restart.
class InterruptTest : public QueueTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InterruptTest, AnImmediateRequestInterruptsALowerGroupWhichDownloadsItsRestAfterwards) {
  fake->abortFailsAtOnce = GetParam();
  Caller x, y, z;
  Request(x, "X", P::Normal);
  Request(y, "Y", P::Normal);
  ASSERT_TRUE(fake->Succeed("X"));

  Request(z, "Z", P::VeryHigh, /*immediately=*/true);
  EXPECT_EQ(fake->aborted, Names{"Y"});
  EXPECT_EQ(fake->Downloading(), Names{"Z"});
  EXPECT_EQ(logs.Count('I', "DownLoadTaskMgr StartDownload 终止当前任务 开始新的高优先级任务: Z, VeryHigh, Normal"), 1);

  ASSERT_TRUE(fake->Succeed("Z"));
  EXPECT_EQ(fake->Downloading(), Names{"Y"});  // X is done and is not fetched again
  fake->DeliverAborts();                       // the first try of Y reports its abort late
  EXPECT_EQ(fake->Downloading(), Names{"Y"});
  EXPECT_EQ(y.fail, 0);
  ASSERT_TRUE(fake->Succeed("Y"));

  EXPECT_EQ(fake->Started(), (Names{"X", "Y", "Z", "Y"}));
  EXPECT_EQ((std::vector{x.success, y.success, z.success}), (std::vector{1, 1, 1}));
  EXPECT_EQ(x.fail + y.fail + z.fail, 0);
}

INSTANTIATE_TEST_SUITE_P(AbortReported, InterruptTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AtOnce" : "Later"; });

TEST_F(QueueTest, RepeatedRequestsForAPackageShareOneDownloadAndEveryCallerHearsOnce) {
  Caller h0, a1, a2, aLow, aUp, b1, bUp;
  Request(h0, "H0", P::High);
  Request(a1, "A", P::Normal);
  Request(a2, "A", P::Normal);
  Request(aLow, "A", P::Low);            // lower: rides on the queued task
  Request(aUp, "A", P::VeryHigh);        // higher: the package moves up, callers and all
  ASSERT_EQ(queue.Queue().Count(), 2u);  // the VeryHigh group and the emptied Normal one
  EXPECT_EQ(queue.Queue().Peek()->GetGroupPriority(), P::VeryHigh);

  ASSERT_TRUE(fake->Succeed("H0"));
  EXPECT_EQ(fake->Downloading(), Names{"A"});
  ASSERT_TRUE(fake->Progress("A", 0.5f));
  ASSERT_TRUE(fake->Succeed("A"));
  for (const Caller* caller : {&a1, &a2, &aLow, &aUp}) {
    EXPECT_EQ(caller->success, 1);
    EXPECT_EQ(caller->progress, std::vector<float>{0.5f});
  }

  // A package the running group downloads is joined, even by an immediate request above it.
  Request(b1, "B", P::Normal);
  Request(bUp, "B", P::VeryHigh, /*immediately=*/true);
  EXPECT_TRUE(fake->aborted.empty());
  ASSERT_TRUE(fake->Succeed("B"));
  EXPECT_EQ(fake->CountOf("A"), 1);
  EXPECT_EQ(fake->CountOf("B"), 1);
  EXPECT_EQ(b1.success + bUp.success, 2);
}

// A High package that fails is tried once more at Normal; only that try's end reaches its callers.
class SecondTryTest : public QueueTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SecondTryTest, AFailedHighRequestIsTriedOnceMoreAtNormal) {
  const bool secondTrySucceeds = GetParam();
  Caller x, other;
  Request(x, "X", P::High);
  ASSERT_TRUE(fake->Fail("X"));
  EXPECT_EQ(x.fail, 0);
  ASSERT_EQ(fake->Downloading(), Names{"X"});
  ASSERT_NE(queue.DownloadingTaskGroup(), nullptr);
  EXPECT_TRUE(queue.DownloadingTaskGroup()->IsReActiveTaskGroup());
  EXPECT_EQ(queue.DownloadingTaskGroup()->GetGroupPriority(), P::Normal);

  if (secondTrySucceeds)
    ASSERT_TRUE(fake->Succeed("X"));
  else
    ASSERT_TRUE(fake->Fail("X"));
  EXPECT_EQ(x.success, secondTrySucceeds ? 1 : 0);
  EXPECT_EQ(x.fail, secondTrySucceeds ? 0 : 1);
  EXPECT_EQ(fake->CountOf("X"), 2);
  EXPECT_EQ(queue.DownloadingTaskGroup(), nullptr);

  // A Normal failure is told at once, without a second try.
  Request(other, "N", P::Normal);
  ASSERT_TRUE(fake->Fail("N"));
  EXPECT_EQ(other.fail, 1);
  EXPECT_EQ(fake->CountOf("N"), 1);
}

INSTANTIATE_TEST_SUITE_P(SecondOutcome, SecondTryTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Succeeds" : "Fails"; });

TEST_F(QueueTest, PauseStopsTheRunningGroupAndResumeDownloadsItAgain) {
  queue.ResumeDownload();  // not paused: nothing changes
  EXPECT_FALSE(queue.IsPause());

  Caller x, y;
  Request(x, "X", P::Normal);
  queue.PauseDownload();
  EXPECT_TRUE(queue.IsPause());
  EXPECT_EQ(fake->aborted, Names{"X"});
  EXPECT_TRUE(fake->Downloading().empty());
  EXPECT_EQ(logs.Count('I', "暂停下载"), 1);

  Request(y, "Y", P::Normal);  // queued as usual, nothing starts
  EXPECT_TRUE(fake->Downloading().empty());

  queue.ResumeDownload();
  EXPECT_EQ(logs.Count('I', "恢复下载"), 1);
  EXPECT_EQ(fake->Downloading(), (Names{"X", "Y"}));
  ASSERT_TRUE(fake->Succeed("X"));
  ASSERT_TRUE(fake->Succeed("Y"));
  EXPECT_EQ(x.success + y.success, 2);
  EXPECT_EQ(x.fail + y.fail, 0);
}

struct AnsweredAtOnce {
  const char* name;
  std::string package;
  std::string generation;
  bool succeeds;
  const char* log;
};

TEST_F(QueueTest, CachedPackagesAndInvalidRequestsAreAnsweredInsideTheCall) {
  fake->cached.insert({"C", "1"});
  const AnsweredAtOnce cases[] = {
      {"cached", "C", "1", true, "DownLoadTaskMgr StartDownload: package(C, 1) is allready cached!!!"},
      {"no package name", "", "1", false, "DownLoadTaskMgr StartDownload: Invalid Task packageName or generation!!"},
      {"no generation", "C", "", false, "DownLoadTaskMgr StartDownload: Invalid Task packageName or generation!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    Caller caller;
    Request(caller, c.package, P::VeryHigh, true, c.generation);
    EXPECT_EQ(caller.success, c.succeeds ? 1 : 0);
    EXPECT_EQ(caller.fail, c.succeeds ? 0 : 1);
    EXPECT_TRUE(caller.progress.empty());
    EXPECT_EQ(logs.Count(c.succeeds ? 'I' : 'E', c.log), 1);
  }
  EXPECT_TRUE(fake->downloads.empty());
  EXPECT_EQ(queue.DownloadingTaskGroup(), nullptr);
}

// A request that comes after the package failed for good, while its group still runs, gets a
// download of its own instead of joining the finished task.
class AfterFailureTest : public QueueTest, public ::testing::WithParamInterface<P> {};

TEST_P(AfterFailureTest, ARequestForAPackageThatFailedInTheRunningGroupIsAnswered) {
  Caller first, other, again;
  Request(first, "X", P::Normal);
  Request(other, "Y", P::Normal);
  ASSERT_TRUE(fake->Fail("X"));
  ASSERT_EQ(first.fail, 1);

  Request(again, "X", GetParam(), /*immediately=*/true);
  ASSERT_NE(fake->Running("X"), nullptr);
  ASSERT_TRUE(fake->Succeed("X"));
  EXPECT_EQ(again.success, 1);
  EXPECT_EQ(first.success + first.fail, 1);
  ASSERT_TRUE(fake->Succeed("Y"));
  EXPECT_EQ(other.success, 1);
}

INSTANTIATE_TEST_SUITE_P(SecondPriority, AfterFailureTest, ::testing::Values(P::Normal, P::VeryHigh),
                         [](const auto& info) { return std::string(Loom::ToString(info.param)); });

TEST_F(QueueTest, CallbacksOfAGroupWithNothingToDownloadDoNotStartASecondLoop) {
  Caller h, a, b, c;
  Request(h, "H", P::High);
  Request(a, "A", P::Normal);
  fake->cached.insert({"A", "1"});  // fetched by someone else meanwhile
  a.then = [&] {
    Request(b, "B", P::Low);
    Request(c, "C", P::VeryLow);
  };
  ASSERT_TRUE(fake->Succeed("H"));
  EXPECT_EQ(a.success, 1);
  EXPECT_EQ(fake->Downloading(), Names{"B"});
  ASSERT_TRUE(fake->Succeed("B"));
  EXPECT_EQ(fake->Downloading(), Names{"C"});
  ASSERT_TRUE(fake->Succeed("C"));
  EXPECT_EQ(fake->CountOf("A"), 0);
  EXPECT_EQ(logs.Count('W', "StartDownloadInternal"), 0);
}

TEST_F(QueueTest, ARequestOfAnotherGenerationGetsItsOwnDownloadAfterTheRunningOne) {
  Caller gen1, gen2;
  Request(gen1, "X", P::Normal, false, "1");
  Request(gen2, "X", P::Normal, false, "2");
  EXPECT_EQ(fake->CountOf("X"), 1);

  ASSERT_TRUE(fake->Succeed("X"));
  EXPECT_EQ(gen1.success, 1);
  EXPECT_EQ(gen2.success, 0);
  ASSERT_NE(fake->Running("X"), nullptr);
  EXPECT_EQ(fake->Running("X")->generation, "2");
  ASSERT_TRUE(fake->Succeed("X"));
  EXPECT_EQ(gen2.success, 1);
}

// A restarted group whose only task failed at High and cannot start ends at once, so that the
// task gets its second try instead of the queue waiting for ever.
TEST_F(QueueTest, ARestartedGroupWhoseTasksCannotStartEndsAtOnce) {
  auto group = std::make_shared<DownloadTaskGroup>(P::High);
  Caller x, y;
  for (auto* name : {"X", "Y"})
    ASSERT_TRUE(group->AddTask(std::make_shared<DownloadTask>(*fake, name, "1", std::nullopt, P::High, x.OnSuccess(),
                                                              x.OnFail(), x.OnProgress())));
  auto first = group->StartDownload();
  ASSERT_TRUE(fake->Fail("X"));
  group->CancelDownload();
  EXPECT_TRUE(first.IsCanceled());
  EXPECT_EQ(group->TryGetTask("X")->Status(), EDownloadTaskStatus::DownloadFailed);
  EXPECT_EQ(group->TryGetTask("Y")->Status(), EDownloadTaskStatus::DownloadCancel);

  group->TryRemoveTask("Y");  // moved to another group
  auto second = group->StartDownload();
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_FALSE(second.IsFaulted());
  EXPECT_FALSE(group->IsStartDownload());
  EXPECT_EQ(logs.Count('E', "DownloadTask can not start, it in not correct status: DownloadFailed"), 1);

  ASSERT_TRUE(group->ReActiveTaskGroup(P::Normal));
  EXPECT_EQ(group->TryGetTask("X")->Status(), EDownloadTaskStatus::DownloadWaitting);
  EXPECT_EQ(group->TryGetTask("X")->Priority(), P::Normal);
  EXPECT_EQ(x.fail, 0);
}

TEST_F(QueueTest, ReActivatedGroupsQueueBehindFreshOnesOfTheSamePriority) {
  Loom::DownloadTaskGroupPriorityQueue groups;
  auto retry = std::make_shared<DownloadTaskGroup>(P::High);
  Caller caller;
  retry->AddTask(std::make_shared<DownloadTask>(*fake, "R", "1", std::nullopt, P::High, caller.OnSuccess(),
                                                caller.OnFail(), caller.OnProgress()));
  auto run = retry->StartDownload();
  ASSERT_TRUE(fake->Fail("R"));
  ASSERT_TRUE(retry->ReActiveTaskGroup(P::Normal));

  auto freshNormal = std::make_shared<DownloadTaskGroup>(P::Normal);
  auto low = std::make_shared<DownloadTaskGroup>(P::Low);
  auto high = std::make_shared<DownloadTaskGroup>(P::High);
  for (const auto& group : {low, retry, freshNormal, high}) groups.Enqueue(group);
  groups.Enqueue(nullptr);
  EXPECT_EQ(groups.Groups(), (std::vector<std::shared_ptr<DownloadTaskGroup>>{high, freshNormal, retry, low}));
  EXPECT_EQ(groups.GetTaskGroupByPriority(P::Normal), freshNormal);
  EXPECT_EQ(groups.GetTask("R"), retry->TryGetTask("R"));
  EXPECT_EQ(groups.GetTask(""), nullptr);
}

}  // namespace
}  // namespace DownloadsTest
