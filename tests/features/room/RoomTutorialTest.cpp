/*
 * Drives the tutorial runner with scripted steps and watches which steps it asks the handler for,
 * which step is current and which after-actions have run. Dialog and highlight steps pass on at
 * once, a wait step passes on after its time, and the other types used here hold until
 * RunNextTutorial is called. The run ends when the handler is asked for a step past the script.
 */
#include <gtest/gtest.h>

#include "features/room/RoomDefine.h"
#include "features/room/RoomTutorialMgr.h"
#include "tests/features/room/RoomFixture.h"

using namespace RevadadIvi::Room;

namespace {

// For a wait step paramInt is the time in milliseconds, so 800 holds for 0.8 seconds.
RoomTutorialConfigPtr Step(int step, const char* type, int paramInt = 0) {
  auto config = std::make_shared<RoomTutorialConfig>();
  config->step = step;
  config->type = type;
  config->paramInt = paramInt;
  return config;
}

class RoomTutorialTest : public RoomTests::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    RoomMgr::Instance().InitializeWithHandler(handler);
  }
  RoomTutorialMgr& Tutorial() { return RoomTutorialMgr::Instance(); }
  // Counts the runs of each step's after-action.
  void CountAfterActions() {
    for (auto& config : handler->script) {
      // The number is copied into the callback because the loop variable is gone by the time the
      // callback runs.
      int step = config->step;
      config->afterAction = std::make_shared<std::function<void()>>([this, step] { afterRuns.push_back(step); });
    }
  }

  std::shared_ptr<RoomTests::FakeRoomHandler> handler = std::make_shared<RoomTests::FakeRoomHandler>();
  std::vector<int> afterRuns;
};

TEST_F(RoomTutorialTest, AScriptRunsStepByStepToItsEnd) {
  namespace C = Define::Constant;
  handler->script = {Step(1, C::TutorialDialog), Step(2, C::TutorialClickBtn),  Step(3, C::TutorialWait, 800),
                     Step(4, C::TutorialDialog), Step(5, C::TutorialHighLight), Step(6, C::TutorialDragTo)};
  CountAfterActions();
  Tutorial().StartTutorial();
  EXPECT_TRUE(Tutorial().IsTutorialing());
  // The dialog advances at once; the button step waits.
  EXPECT_EQ(Tutorial().CurrentStep(), 2);
  // The dialog starts step 2 from inside its own run, so the inner step's after-action comes
  // first.
  EXPECT_EQ(afterRuns, (std::vector<int>{2, 1}));

  Tutorial().RunNextTutorial(false);  // the player taps the button
  EXPECT_EQ(Tutorial().CurrentStep(), 3);
  // 0.7 seconds is short of the 800 ms wait; the next 0.2 brings the total to 0.9 and passes it.
  runtime.StepSeconds(0.7);
  EXPECT_EQ(Tutorial().CurrentStep(), 3);
  runtime.StepSeconds(0.2);
  EXPECT_EQ(Tutorial().CurrentStep(), 6) << "4 dialog and 5 highlight advance at once";

  Tutorial().RunNextTutorial(false);  // the drag is done
  EXPECT_FALSE(Tutorial().IsTutorialing());
  // Step 7 does not exist; asking for it is how the end is found.
  EXPECT_EQ(handler->askedSteps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  std::sort(afterRuns.begin(), afterRuns.end());
  EXPECT_EQ(afterRuns, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(RoomTutorialTest, DisposeDuringAWaitStopsTheRun) {
  handler->script = {Step(1, Define::Constant::TutorialWait, 500), Step(2, Define::Constant::TutorialDialog)};
  Tutorial().StartTutorial();
  runtime.StepSeconds(0.2);
  // The wait has 0.3 seconds left here, so the full second that follows would reach step 2 if it
  // were still running.
  Tutorial().Dispose();
  runtime.StepSeconds(1.0);
  EXPECT_EQ(handler->askedSteps, std::vector<int>{1});
  EXPECT_FALSE(Tutorial().IsTutorialing());

  // A new start begins at step 1 again.
  handler->askedSteps.clear();
  Tutorial().StartTutorial();
  runtime.StepSeconds(0.6);
  EXPECT_EQ(handler->askedSteps, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(Tutorial().IsTutorialing());
}

TEST_F(RoomTutorialTest, UnknownAndClickDialogStepsWait) {
  // A type the runner does not know holds like a click step instead of being skipped.
  handler->script = {Step(1, "mystery"), Step(2, Define::Constant::TutorialClickDialog)};
  Tutorial().StartTutorial();
  runtime.StepSeconds(1.0);
  EXPECT_EQ(handler->askedSteps, std::vector<int>{1});
  Tutorial().RunNextTutorial(false);
  runtime.StepSeconds(1.0);
  EXPECT_EQ(handler->askedSteps, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Tutorial().IsTutorialing());
}

}  // namespace
