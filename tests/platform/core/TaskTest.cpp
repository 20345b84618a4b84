/*
 * Checks coroutine tasks, cancellation and the main-thread queue on a runtime that moves only when
 * a test steps it. A task runs at once up to its first unfinished wait and is then resumed by a
 * later frame, a completion source or a cancellation. The helper coroutines report through
 * references, so the caller's variables must outlive the wait.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/MainThread.h"
#include "platform/core/Task.h"
#include "tests/support/TestRuntime.h"

using namespace Engine;

namespace {

class TaskTest : public ::testing::Test {
 protected:
  TestSupport::TestRuntime rt;
  std::uint64_t Frame() { return rt.Runtime().FrameCount(); }
};

Task<int> ResumeAfterFrames(int frames, std::uint64_t& resumedAt) {
  co_await DelayFrames(frames);
  resumedAt = Runtime::Current()->FrameCount();
  co_return frames;
}

TEST_F(TaskTest, StartsEagerlyAndResumesOnLaterFrames) {
  std::uint64_t resumedAt = 0;
  auto task = ResumeAfterFrames(3, resumedAt);
  EXPECT_FALSE(task.IsCompleted());
  rt.Step(2);
  EXPECT_FALSE(task.IsCompleted());
  // Three frames of delay end within the third step, and the runtime counts from 0, so the task
  // resumes at frame 3.
  rt.Step(1);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(resumedAt, 3u);
  EXPECT_EQ(task.Result(), 3);
}

Task<void> WaitSeconds(double seconds, bool unscaled, bool& done) {
  co_await Delay(seconds, unscaled);
  done = true;
}

TEST_F(TaskTest, DelaysFollowScaledOrUnscaledTime) {
  rt.Runtime().SetTimeScale(0.5f);
  bool scaledDone = false, unscaledDone = false;
  WaitSeconds(1.0, false, scaledDone).Forget();
  WaitSeconds(1.0, true, unscaledDone).Forget();
  // Sixty steps make one unscaled second. At half speed the scaled clock then shows 0.5 s, so the
  // other wait needs 120 steps.
  rt.Step(59);
  EXPECT_FALSE(unscaledDone);
  rt.Step(1);
  EXPECT_TRUE(unscaledDone);
  EXPECT_FALSE(scaledDone);
  rt.Step(60);
  EXPECT_TRUE(scaledDone);
}

Task<void> WaitForFlag(const bool& flag, int& resumes) {
  co_await WaitUntil([&] { return flag; });
  ++resumes;
}

TEST_F(TaskTest, WaitUntilIsPolledEachFrameAndSkipsWhenAlreadyTrue) {
  bool flag = false;
  int resumes = 0;
  WaitForFlag(flag, resumes).Forget();
  rt.Step(5);
  EXPECT_EQ(resumes, 0);
  flag = true;
  rt.Step(1);
  EXPECT_EQ(resumes, 1);
  WaitForFlag(flag, resumes).Forget();  // already true: no suspension
  // No step lies between the call and this check, so the coroutine ran to its end inside the call.
  EXPECT_EQ(resumes, 2);
}

// The source is taken by value, so the coroutine holds its own copy; that copy shares its state
// with the caller's, which is why a result set there arrives here.
Task<int> AwaitSource(CompletionSource<int> source) { co_return co_await source.GetTask() + 1; }

TEST_F(TaskTest, CompletionSourceResumesEveryWaiterAtOnce) {
  CompletionSource<int> source;
  auto a = AwaitSource(source);
  auto b = AwaitSource(source);
  // The waiters resume inside this call, without a step: 41 becomes 42 in both. The later 7 is
  // refused and changes nothing.
  EXPECT_TRUE(source.TrySetResult(41));
  EXPECT_FALSE(source.TrySetResult(7));
  ASSERT_TRUE(a.IsCompleted());
  EXPECT_EQ(a.Result(), 42);
  EXPECT_EQ(b.Result(), 42);
}

TEST_F(TaskTest, ExceptionsAndCancellationReachTheAwaiter) {
  CompletionSource<int> failing;
  // The exception is thrown at the co_await, leaves the coroutine and is stored in t, whose Result
  // throws it again.
  auto t = AwaitSource(failing);
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("boom")));
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_THROW(t.Result(), std::runtime_error);

  CompletionSource<int> cancelled;
  auto c = AwaitSource(cancelled);
  cancelled.TrySetCanceled();
  EXPECT_TRUE(c.IsCanceled());
}

Task<void> WaitOnToken(CancellationToken token, bool& cancelled) {
  try {
    // 100 s is far more than the tests step through, so only a cancellation can end this wait.
    co_await Delay(100, false, token);
  } catch (const OperationCanceled&) {
    cancelled = true;
  }
}

TEST_F(TaskTest, NodeDestructionCancelsItsWaits) {
  auto node = Node::Create("owner");
  bool cancelled = false;
  WaitOnToken(node->DestroyToken(), cancelled).Forget();
  rt.Step(3);
  EXPECT_FALSE(cancelled);
  Destroy(node.get());
  rt.Step(2);
  EXPECT_TRUE(cancelled);
}

TEST_F(TaskTest, LinkedTokensCancelWithAnyParent) {
  CancellationSource a, b;
  auto linked = CancellationSource::CreateLinked({a.Token(), b.Token()});
  int calls = 0;
  // The registration must be kept: as the block further down shows, its callback is removed when
  // it goes out of scope.
  auto registration = linked->Token().Register([&] { ++calls; });
  b.Cancel();
  EXPECT_TRUE(linked->IsCancellationRequested());
  EXPECT_EQ(calls, 1);
  // The linked source is already cancelled, so a second parent does not run the callback again.
  a.Cancel();
  EXPECT_EQ(calls, 1);

  CancellationSource c;
  {
    auto disposed = c.Token().Register([&] { ++calls; });
  }
  c.Cancel();
  EXPECT_EQ(calls, 1);
}

TEST_F(TaskTest, WhenAllAndWhenAny) {
  std::uint64_t at1 = 0, at2 = 0, at3 = 0;
  std::vector<Task<int>> all;
  all.push_back(ResumeAfterFrames(2, at1));
  all.push_back(ResumeAfterFrames(1, at2));
  auto joined = WhenAll(std::move(all));
  rt.Step(2);
  ASSERT_TRUE(joined.IsCompleted());
  // Results follow the order of the input, not of completion: the one-frame task ended first but
  // stays second.
  EXPECT_EQ(joined.Result(), (std::vector<int>{2, 1}));

  std::vector<Task<int>> any;
  any.push_back(ResumeAfterFrames(5, at1));
  any.push_back(ResumeAfterFrames(2, at3));
  auto first = WhenAny(std::move(any));
  rt.Step(2);
  ASSERT_TRUE(first.IsCompleted());
  // The result is the index of the task that ended first, not its value.
  EXPECT_EQ(first.Result(), 1u);
  rt.Step(5);  // the other one finishes on its own
  // The five-frame task started at frame 2 and resumed at 7, and seven steps later the count is 9.
  EXPECT_EQ(at1, Frame() - 2);
}

Task<void> Throws() {
  // Waiting first makes the exception arise inside a step, when no caller is left to catch it.
  co_await NextFrame();
  throw std::runtime_error("fire-and-forget failure");
}

TEST_F(TaskTest, ForgottenTaskThatThrowsIsLoggedNotFatal) {
  Throws().Forget();
  EXPECT_NO_THROW(rt.Step(2));
}

TEST_F(TaskTest, ShutdownCancelsPendingWaits) {
  bool cancelled = false;
  // An empty token is never cancelled by anyone, so the cancellation has to come from the restart.
  WaitOnToken({}, cancelled).Forget();
  rt.Restart();
  EXPECT_TRUE(cancelled);
}

TEST_F(TaskTest, MainThreadQueueRunsWorkPostedFromOtherThreads) {
  std::thread::id ranOn;
  std::thread worker([&] { MainThread::Post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes sure that the work is queued before the step that runs it.
  worker.join();
  rt.Step();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
