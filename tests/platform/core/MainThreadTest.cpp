// Debug builds stop a program that uses main-thread-only parts from another thread.
#include "platform/core/MainThread.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Node.h"
#include "platform/core/Prefs.h"

namespace {

using Engine::MainThread::AssertMain;

TEST(MainThreadTest, TheCheckPassesOnTheMainThread) {
  // Marked first, as the check needs to know which thread counts as main.
  Engine::MainThread::MarkCurrentAsMain();
  AssertMain("the node tree");  // returns
  EXPECT_TRUE(Engine::MainThread::IsMain());
}

TEST(MainThreadDeathTest, MainThreadOnlyPartsStopTheProgramOnAnotherThreadInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled into debug builds only";
#else
  // This style runs the test program afresh for each death statement instead of only forking it,
  // which suits statements that start threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto offMain = [](auto use) {
    Engine::MainThread::MarkCurrentAsMain();
    std::thread([&] { use(); }).join();
  };
  EXPECT_DEATH(offMain([] { Engine::Prefs::GetInt("k", 0); }), "the preference store used off the main thread");
  // A null node is enough here, because the thread check has to come before Destroy looks at its
  // argument.
  EXPECT_DEATH(offMain([] { Engine::Destroy(static_cast<Engine::Node*>(nullptr)); }),
               "the node tree used off the main thread");
#endif
}

}  // namespace
