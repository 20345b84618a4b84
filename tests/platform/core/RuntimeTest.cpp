#include "platform/core/Runtime.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Node.h"
#include "platform/core/Prefs.h"
#include "platform/core/Task.h"
#include "tests/support/Kill.h"
#include "tests/support/TestRuntime.h"

using namespace Engine;

namespace {

// Runs an action in its Update, once.
class SetInUpdate : public Component {
 public:
  std::function<void()> action;
  void Update() override {
    if (action) std::exchange(action, nullptr)();
  }
};

Task<void> SetAfterAFrame(std::string key) {
  co_await NextFrame();
  Prefs::SetString(key, "task");
}

// A value set anywhere in a frame is in the file when the frame ends, with no Save() by anyone:
// a kill right after the frame loses none of it.
TEST(RuntimePrefsTest, AValueSetDuringAFrameIsOnDiskAfterIt) {
  TestSupport::TestRuntime rt;
  rt.Step();

  NodePtr node = Node::Create("setter");
  node->AddComponent<SetInUpdate>()->action = [] { Prefs::SetInt("from.update", 7); };
  SetAfterAFrame("from.task").Forget();
  const int hook = rt.Runtime().AddHook(FramePhase::EndOfFrame, [] {
    if (!Prefs::HasKey("from.hook")) Prefs::SetFloat("from.hook", 0.5f);
  });
  rt.Step();
  rt.Runtime().RemoveHook(hook);

  TestSupport::Kill();
  EXPECT_EQ(Prefs::GetInt("from.update"), 7);
  EXPECT_EQ(Prefs::GetString("from.task"), "task");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("from.hook"), 0.5f);
}

TEST(RuntimePrefsTest, AKeyDeletedDuringAFrameIsGoneFromDiskAfterIt) {
  TestSupport::TestRuntime rt;
  Prefs::SetInt("kept", 1);
  Prefs::SetInt("deleted", 2);
  rt.Step();
  Prefs::DeleteKey("deleted");
  rt.Step();
  TestSupport::Kill();
  EXPECT_FALSE(Prefs::HasKey("deleted"));
  EXPECT_EQ(Prefs::GetInt("kept"), 1);
}

// Counts frames and asks the runtime to stop after a number of them.
class QuitAfter : public Component {
 public:
  int frames = 0;
  int seen = 0;
  void Update() override {
    if (++seen == frames) Runtime::Current()->Quit();
  }
};

TEST(RuntimeClockTest, RunOnAVirtualClockAdvancesOneFramePeriodPerFrame) {
  for (int fps : {60, 30}) {
    Runtime runtime({.virtualClock = true, .targetFrameRate = fps});
    NodePtr node = Node::Create("quitter");
    node->AddComponent<QuitAfter>()->frames = 90;
    runtime.Run();
    EXPECT_EQ(runtime.FrameCount(), 90u) << fps;
    EXPECT_NEAR(runtime.UnscaledTime(), 90.0 / fps, 1e-4) << fps;
  }
}

// The frame that quits still updates and ends, but draws nothing: the window is closing.
TEST(RuntimeClockTest, TheFrameThatQuitsIsNotDrawn) {
  Runtime runtime({.virtualClock = true});
  NodePtr node = Node::Create("quitter");
  node->AddComponent<QuitAfter>()->frames = 3;
  int drawn = 0, ended = 0;
  runtime.AddHook(FramePhase::Render, [&] { ++drawn; });
  runtime.AddHook(FramePhase::EndOfFrame, [&] { ++ended; });
  runtime.Run();
  EXPECT_EQ(runtime.FrameCount(), 3u);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(ended, 3);
}

}  // namespace
