/*
 * Checks which listeners a signal calls when the list changes during a call, when one throws and
 * when the signal is copied, and then how the runtime uses signals for pause and quit. Listeners
 * record into local variables captured by reference, so each signal is invoked only while those
 * are alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Signal.h"
#include "tests/support/TestRuntime.h"

namespace {

using Engine::Signal;

TEST(SignalTest, ListenersAddedOrRemovedDuringInvokeTakeEffectNextTime) {
  Signal<int> signal;
  std::vector<std::string> heard;
  int second = 0;
  // Captures second by reference because its id is assigned only after this listener is added.
  // Every call also adds one more late listener: the second Invoke hears the one from the first,
  // but not the one it adds itself.
  signal.AddListener([&](int v) {
    heard.push_back("first " + std::to_string(v));
    signal.RemoveListener(second);
    signal.AddListener([&](int w) { heard.push_back("late " + std::to_string(w)); });
  });
  second = signal.AddListener([&](int v) { heard.push_back("second " + std::to_string(v)); });

  signal.Invoke(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1"}));
  heard.clear();
  signal.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "late 2"}));
}

TEST(SignalTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  Signal<> signal;
  int after = 0;
  signal.AddListener([] { throw std::runtime_error("listener broke"); });
  signal.AddListener([&] { ++after; });
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(signal.Invoke());
  // The exception ends inside Invoke, and its text is kept in the log.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("listener broke"), std::string::npos);
  EXPECT_EQ(after, 1);
}

TEST(SignalTest, PersistentListenersSurviveRemoveAllAndAreTheOnlyOnesCopied) {
  Signal<> signal;
  int added = 0, persistent = 0;
  signal.AddListener([&] { ++added; });
  signal.AddPersistentListener([&] { ++persistent; });

  Signal<> copy = signal;
  copy.Invoke();
  EXPECT_EQ(added, 0);
  EXPECT_EQ(persistent, 1);

  signal.RemoveAllListeners();
  signal.Invoke();
  EXPECT_EQ(signal.ListenerCount(), 1u);
  // Both signals share the counter: one call came through the copy and one from here.
  EXPECT_EQ(persistent, 2);
}

TEST(SignalTest, TheRuntimeRaisesPauseChangesAndQuitOnce) {
  TestSupport::TestRuntime rt;
  std::vector<std::string> heard;
  int pause = rt.Runtime().OnPause().AddListener([&](bool paused) { heard.push_back(paused ? "paused" : "resumed"); });
  rt.Runtime().OnQuit().AddListener([&] { heard.push_back("quit"); });

  rt.Runtime().SetPaused(true);
  // Already paused, so nothing is raised; the same goes for the second Quit below.
  rt.Runtime().SetPaused(true);
  rt.Runtime().SetPaused(false);
  rt.Runtime().OnPause().RemoveListener(pause);
  rt.Runtime().SetPaused(true);
  rt.Runtime().Quit();
  rt.Runtime().Quit();
  EXPECT_EQ(heard, (std::vector<std::string>{"paused", "resumed", "quit"}));
}

}  // namespace
