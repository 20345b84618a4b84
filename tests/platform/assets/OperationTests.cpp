// The operation scheduler: steps once per frame, joined completions, abort, awaiting.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/assets/Operation.h"
#include "platform/core/Task.h"

namespace {

using namespace Engine::Assets;

// Succeeds (or fails, or throws) after a number of updates.
class CountdownOperation : public AsyncOperationBase {
 public:
  // Chooses how the last update ends. Throw leaves OnUpdate with an exception, so the scheduler
  // has to turn it into a failure.
  enum class End { Succeed, Fail, Throw };
  // The parameter hides the member of the same name: it sets _left, while the member counts up
  // from 0.
  explicit CountdownOperation(int updates, End end = End::Succeed) : _left(updates), _end(end) {}
  int updates = 0;
  int aborts = 0;

 protected:
  void OnStart() override {}
  void OnUpdate() override {
    ++updates;
    // With a start value of 3 the first two updates leave 2 and 1 and return; the third reaches 0
    // and ends the operation. A start value of 0 or less also ends it on the first update.
    if (--_left > 0) return;
    if (_end == End::Throw) throw std::runtime_error("broken step");
    if (_end == End::Fail)
      Fail("step failed");
    else
      Succeed();
  }
  void OnAbort() override { ++aborts; }

 private:
  int _left;
  End _end;
};

class OperationTest : public ::testing::Test {
 protected:
  // The scheduler's list is shared by all tests in the process, so an operation left running would
  // be updated in the next test.
  void TearDown() override { ClearOperations(); }
};

TEST_F(OperationTest, AdvancesOncePerFrameAndRunsJoinedCallbacksInOrderOnce) {
  auto op = std::make_shared<CountdownOperation>(3);
  EXPECT_EQ(op->Status(), EOperationStatus::None);
  std::vector<int> calls;
  op->AddCompleted([&](AsyncOperationBase&) { calls.push_back(1); });
  StartOperation(op);
  StartOperation(op);  // a second start does nothing
  op->AddCompleted([&](AsyncOperationBase&) { calls.push_back(2); });
  EXPECT_EQ(op->Status(), EOperationStatus::Processing);
  UpdateOperations();
  UpdateOperations();
  EXPECT_EQ(op->updates, 2);
  EXPECT_TRUE(calls.empty());
  UpdateOperations();
  EXPECT_EQ(op->Status(), EOperationStatus::Succeed);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // A further frame after the end must neither update the operation nor repeat its callbacks.
  UpdateOperations();
  EXPECT_EQ(op->updates, 3);
  EXPECT_EQ(calls.size(), 2u);
  // Joining a finished operation runs the callback at once.
  op->AddCompleted([&](AsyncOperationBase&) { calls.push_back(3); });
  EXPECT_EQ(calls.back(), 3);
  EXPECT_EQ(RunningOperationCount(), 0u);
}

TEST_F(OperationTest, FailuresAndThrowingStepsEndAsFailedWithTheirText) {
  auto failing = std::make_shared<CountdownOperation>(1, CountdownOperation::End::Fail);
  auto throwing = std::make_shared<CountdownOperation>(1, CountdownOperation::End::Throw);
  StartOperation(failing);
  StartOperation(throwing);
  UpdateOperations();
  EXPECT_EQ(failing->Status(), EOperationStatus::Failed);
  EXPECT_EQ(failing->Error(), "step failed");
  EXPECT_EQ(throwing->Status(), EOperationStatus::Failed);
  // The failure need only contain the exception's message, whereas a text given to Fail is kept
  // exactly.
  EXPECT_NE(throwing->Error().find("broken step"), std::string::npos);
}

TEST_F(OperationTest, AbortFailsAtOnceAndRunsCallbacksOnTheNextFrame) {
  auto running = std::make_shared<CountdownOperation>(100);
  auto neverStarted = std::make_shared<CountdownOperation>(100);
  int callbacks = 0;
  // The loop runs over copies of the pointers, but they share the operations, so the callbacks
  // land on the real ones.
  for (auto& op : {running, neverStarted})
    op->AddCompleted([&](AsyncOperationBase& o) {
      ++callbacks;
      EXPECT_EQ(o.Status(), EOperationStatus::Failed);
    });
  StartOperation(running);
  UpdateOperations();
  running->Abort();
  neverStarted->Abort();
  EXPECT_EQ(running->Status(), EOperationStatus::Failed);
  EXPECT_EQ(running->Error(), "user abort");
  EXPECT_EQ(running->aborts, 1);
  EXPECT_EQ(callbacks, 0);  // the caller that aborted is not re-entered
  UpdateOperations();
  // The operation that was never started gets its callback too, so whoever waits on it is not left
  // hanging.
  EXPECT_EQ(callbacks, 2);
  // Still the one update from before the abort: an aborted operation is not advanced again.
  EXPECT_EQ(running->updates, 1);
  running->Abort();  // done: nothing happens
  EXPECT_EQ(running->aborts, 1);
}

// Covers both ways of waiting, on the operation itself and on the task made by ToTask. Taking the
// pointers by value keeps the operations alive while the coroutine is suspended.
Engine::Task<int> AwaitBoth(std::shared_ptr<CountdownOperation> a, std::shared_ptr<CountdownOperation> b) {
  co_await *a;
  co_await b->ToTask();
  co_return a->updates + b->updates;
}

TEST_F(OperationTest, AwaitingResumesWhenDone) {
  auto a = std::make_shared<CountdownOperation>(2);
  auto b = std::make_shared<CountdownOperation>(2, CountdownOperation::End::Fail);
  StartOperation(a);
  auto task = AwaitBoth(a, b);
  UpdateOperations();
  EXPECT_FALSE(task.IsCompleted());
  StartOperation(b);  // started by now, updated from the next frame
  UpdateOperations();
  EXPECT_FALSE(task.IsCompleted());
  // The first operation ended in frame 2, which resumed the task and left it waiting for the
  // second. That one had its first update in frame 2 and its last in this frame, so the sum is 2 +
  // 2.
  UpdateOperations();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 4);  // a failure is a status, not an exception
}

}  // namespace
