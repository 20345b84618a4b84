/*
 * Exercises an event bus that maps a string id to an ordered list of callbacks sharing one
 * argument signature. A dispatch either calls them at once or, with a trailing true, is queued
 * until Update drains it. Listeners write to one shared list of calls, so most tests compare the
 * exact order of calls. The later tests cover threads, the lifetime of subscribers and callbacks
 * that throw.
 */
#include "framework/core/EventKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainThread.h"
#include "tests/support/LogCapture.h"

namespace {

// The bus logs this same text for a mismatch on subscribing, removing or dispatching, so the tests
// tell the cases apart by count alone.
constexpr const char* kSignatureError = "参数类型或者数量错误！！！";

// A subscriber whose member functions record what they were called with.
struct Listener : Loom::EventOwner {
  // The log is borrowed and shared by several listeners, which puts their calls into a single
  // sequence. It has to outlive them.
  std::vector<std::string>* log;
  std::string name;
  Listener(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
  void OnPing() { log->push_back(name + ".ping"); }
  void OnInt(int value) { log->push_back(name + ".int" + std::to_string(value)); }
  void OnText(const std::string& text) { log->push_back(name + ".text" + text); }
  void OnPair(int a, const std::string& b) { log->push_back(name + ".pair" + std::to_string(a) + b); }
};

class EventKitTest : public ::testing::Test {
 protected:
  TestSupport::LogCapture logs;
  // Members are destroyed in reverse order, so the bus and the list of calls are still alive when
  // the listeners a and b go away.
  Loom::EventKit bus;
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  Listener b{&calls, "b"};
};

TEST_F(EventKitTest, MulticastRunsInOrderAndRemovalTakesOneEqualMember) {
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnInt));
  bus.AddEvent("e", Loom::EventDelegate(&b, &Listener::OnInt));
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnInt));
  bus.DispatchEvent<int>("e", 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.int1", "b.int1", "a.int1"}));

  calls.clear();
  // The list is a, b, a at this point. The result a, b shows that the last equal entry is removed,
  // not the first.
  bus.RemoveEvent("e", Loom::EventDelegate(&a, &Listener::OnInt));  // a fresh, equal delegate
  bus.DispatchEvent<int>("e", 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.int2", "b.int2"}));
}

TEST_F(EventKitTest, TheFirstSubscriptionFixesTheSignature) {
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnInt));
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnPing));     // no arguments: refused
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnText));     // a string: refused
  bus.RemoveEvent("e", Loom::EventDelegate(&a, &Listener::OnText));  // removal is checked too
  // Two refused subscriptions and one refused removal make three errors, and the int callback is
  // still the only one.
  EXPECT_EQ(logs.Count('E', kSignatureError), 3);
  EXPECT_EQ(bus.CallbackCount("e"), 1u);

  // Once the last callback is gone, the id takes another signature.
  bus.RemoveEvent("e", Loom::EventDelegate(&a, &Listener::OnInt));
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnText));
  bus.DispatchEvent<std::string>("e", "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.textx"}));
}

TEST_F(EventKitTest, DispatchWithAnotherArgumentListCallsNothing) {
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnText));
  bus.DispatchEvent<int>("e", 5);
  bus.DispatchEvent("e");
  // The last argument queues this mismatch. The count is taken after Update, so it covers an error
  // logged either at dispatch or at the drain.
  bus.DispatchEvent<int>("e", 5, true);
  bus.Update();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(logs.Count('E', kSignatureError), 3);
  bus.DispatchEvent("nobody");  // no subscriber: nothing, no log
  // The total is still the three signature errors, so an id without subscribers adds no line of
  // any kind.
  EXPECT_EQ(logs.Lines().size(), 3u);
}

TEST_F(EventKitTest, ChangesDuringASynchronousDispatchApplyToLaterDispatches) {
  Loom::EventDelegate<> late([&] { calls.push_back("late"); });
  // The variable has to exist before the lambda that captures it, so it starts with an empty body.
  // The real delegate is then assigned, and by the time it runs the captured name refers to the
  // one that was subscribed.
  Loom::EventDelegate<> self([] {});
  self = Loom::EventDelegate<>([&] {
    calls.push_back("self");
    bus.RemoveEvent("e", self);
    bus.AddEvent("e", late);
  });
  bus.AddEvent("e", self);
  bus.AddEvent("e", Loom::EventDelegate(&b, &Listener::OnPing));
  bus.DispatchEvent("e");
  // The running dispatch works from the list as it was at the start: removing self does not skip
  // b, and late is not called until the next dispatch.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "b.ping"}));
  calls.clear();
  bus.DispatchEvent("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"b.ping", "late"}));
}

TEST_F(EventKitTest, AQueuedDispatchLooksTheIdUpWhenDrained) {
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnInt));
  // The trailing true is the queue flag and not a second argument, because the argument types are
  // fixed by the template list.
  bus.DispatchEvent<int>("e", 1, true);
  EXPECT_TRUE(calls.empty());
  bus.AddEvent("e", Loom::EventDelegate(&b, &Listener::OnInt));  // subscribed before the drain
  bus.Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.int1", "b.int1"}));

  calls.clear();
  bus.DispatchEvent<int>("e", 2, true);
  // The callbacks are looked up at the drain, so removing them empties a dispatch that was already
  // queued.
  bus.RemoveEventAll("e");
  bus.Update();
  EXPECT_TRUE(calls.empty());

  bus.DispatchEvent<int>("e", 3, true);  // no subscriber at dispatch time: nothing is queued
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnInt));
  bus.Update();
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventKitTest, EntriesQueuedDuringTheDrainRunInTheSameDrain) {
  bus.AddEvent("second", Loom::EventDelegate(&b, &Listener::OnPair));
  bus.AddEvent("first", Loom::EventDelegate<>([&] {
                 calls.push_back("first");
                 // This runs inside the drain and adds to the queue being drained. One Update
                 // therefore has to deliver both events.
                 bus.DispatchEvent<int, std::string>("second", 7, "x", true);
               }));
  // With no template arguments the true can only be the queue flag, so the event itself carries no
  // argument.
  bus.DispatchEvent("first", true);
  bus.Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "b.pair7x"}));
}

TEST_F(EventKitTest, ArgumentsAreCopiedAtDispatchTime) {
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnText));
  std::string text = "before";
  bus.DispatchEvent<std::string>("e", text, true);
  // Were the queue to hold a reference, the listener would receive "after".
  text = "after";
  bus.Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.textbefore"}));
}

TEST_F(EventKitTest, QueuedDispatchesFromAnotherThreadRunOnTheDrainingThread) {
  std::atomic<int> sum{0};
  // This needs no lock although a second thread is running: the callback writes it during Update,
  // which is called on the test's own thread.
  std::thread::id ranOn;
  bus.AddEvent("net", Loom::EventDelegate<int>([&](int v) {
                 sum += v;
                 ranOn = std::this_thread::get_id();
               }));
  std::thread worker([&] {
    // The values 1 to 100 add up to 100 * 101 / 2 = 5050, so the sum shows whether a dispatch was
    // lost or delivered twice.
    for (int i = 1; i <= 100; ++i) bus.DispatchEvent<int>("net", i, true);
  });
  // Drain while the worker is still queueing, then once more after it ended.
  while (sum < 5050) {
    bus.Update();
    std::this_thread::yield();
  }
  worker.join();
  bus.Update();
  EXPECT_EQ(sum, 5050);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Only a queued dispatch may come from another thread; debug builds stop a synchronous one.
using EventKitDeathTest = EventKitTest;
TEST_F(EventKitDeathTest, ASynchronousDispatchFromAnotherThreadStopsTheProgramInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled into debug builds only";
#else
  // The threadsafe style starts the test program anew for the death check instead of only forking,
  // which suits a statement that creates a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Engine::MainThread::MarkCurrentAsMain();
  bus.AddEvent("net", Loom::EventDelegate<int>([this](int v) { calls.push_back(std::to_string(v)); }));
  // The queued form is allowed from a worker. Joining before Update makes sure that the event is
  // in the queue when it is drained.
  std::thread([&] { bus.DispatchEvent<int>("net", 1, true); }).join();
  bus.Update();
  EXPECT_EQ(calls, std::vector<std::string>{"1"});
  // The statement runs in a child process, so stopping the program there leaves this test and its
  // bus untouched.
  EXPECT_DEATH(std::thread([&] { bus.DispatchEvent<int>("net", 2); }).join(), "the event bus used off the main thread");
#endif
}

TEST_F(EventKitTest, RemoveEventTargetDropsExactlyTheTargetsSubscriptions) {
  Listener view(&calls, "v");
  bus.AddEvent("one", Loom::EventDelegate(&view, &Listener::OnPing), &view);
  bus.AddEvent("two", Loom::EventDelegate(&view, &Listener::OnInt), &view);
  bus.AddEvent("three", Loom::EventDelegate(&view, &Listener::OnText), &view);
  bus.AddEvent("one", Loom::EventDelegate(&view, &Listener::OnPing));  // same callback, no target
  // The callback belongs to a but is registered under b. Removal goes by the registered target and
  // not by the object the callback is bound to, so this one stays.
  bus.AddEvent("two", Loom::EventDelegate(&a, &Listener::OnInt), &b);  // another target
  bus.RemoveEventTarget(&view);
  EXPECT_EQ(bus.CallbackCount("one"), 1u);
  EXPECT_EQ(bus.CallbackCount("two"), 1u);
  EXPECT_EQ(bus.CallbackCount("three"), 0u);
  bus.RemoveEventTarget(&view);  // nothing left under it
  EXPECT_EQ(bus.CallbackCount("one"), 1u);
}

TEST_F(EventKitTest, ADestroyedOwnerIsDroppedAndNeverMatchedByALaterObject) {
  // The three subscriptions are tied to the object in different ways: as callback and target, as
  // callback alone, and as target of a callback that belongs to a. Destroying it has to drop all
  // three.
  auto view = std::make_unique<Listener>(&calls, "v");
  bus.AddEvent("e", Loom::EventDelegate(view.get(), &Listener::OnPing), view.get());
  bus.AddEvent("f", Loom::EventDelegate(view.get(), &Listener::OnPing));
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnPing), view.get());
  view.reset();
  EXPECT_EQ(bus.CallbackCount("e"), 0u);
  EXPECT_EQ(bus.CallbackCount("f"), 0u);

  // A new object, possibly at the same address, inherits nothing of the old one.
  bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnPing));
  auto next = std::make_unique<Listener>(&calls, "n");
  bus.RemoveEventTarget(next.get());
  bus.RemoveEvent("e", Loom::EventDelegate(next.get(), &Listener::OnPing));
  bus.DispatchEvent("e");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.ping"}));
}

TEST_F(EventKitTest, ASubscriberDestroyedByAnEarlierCallbackOfTheSameDispatchIsNotCalled) {
  // b's own member, a lambda with b's target, and a lambda without one that must still run; each
  // case also as the dispatch of a queued event.
  for (bool queued : {false, true}) {
    SCOPED_TRACE(queued ? "queued" : "synchronous");
    calls.clear();
    auto victim = std::make_unique<Listener>(&calls, "victim");
    Listener* raw = victim.get();
    // The first callback destroys the object that the next two entries depend on. The third entry
    // would call through a dangling pointer if the bus did not check its target just before the
    // call.
    bus.AddEvent("e", Loom::EventDelegate<int>([&](int) { victim.reset(); }));
    bus.AddEvent("e", Loom::EventDelegate(raw, &Listener::OnInt));
    bus.AddEvent("e", Loom::EventDelegate<int>([raw](int v) { raw->OnInt(v); }), raw);
    bus.AddEvent("e", Loom::EventDelegate(&a, &Listener::OnInt));
    bus.DispatchEvent<int>("e", 7, queued);
    // In the synchronous round the queue is empty and this does nothing. In the queued round it
    // performs the dispatch.
    bus.Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.int7"}));
    // The lambda that destroyed the object and a's member remain, while both entries tied to the
    // object are gone.
    EXPECT_EQ(bus.CallbackCount("e"), 2u);
    bus.RemoveEventAll("e");
  }
  // Once the dispatch has ended, a new object is called normally.
  Listener later(&calls, "later");
  bus.AddEvent("e", Loom::EventDelegate(&later, &Listener::OnPing));
  bus.DispatchEvent("e");
  EXPECT_EQ(calls.back(), "later.ping");
}

TEST_F(EventKitTest, LambdaDelegatesAreRemovedThroughACopy) {
  int count = 0;
  Loom::EventDelegate<int> handler([&](int v) { count += v; });
  bus.AddEvent("e", handler);
  bus.AddEvent("e", Loom::EventDelegate<int>([&](int v) { count += 100 * v; }));
  // Lambdas cannot be compared by content, so a delegate equals only its own copies. Both handlers
  // have the same signature; removing the right one leaves 100 * 1 = 100, the wrong one would
  // leave 1.
  auto copy = handler;
  bus.RemoveEvent("e", copy);
  bus.DispatchEvent<int>("e", 1);
  EXPECT_EQ(count, 100);
}

TEST_F(EventKitTest, AThrowingCallbackStopsTheDispatchAndTheDrainKeepsTheRest) {
  bus.AddEvent("boom", Loom::EventDelegate<>([] { throw std::runtime_error("boom"); }));
  bus.AddEvent("boom", Loom::EventDelegate(&a, &Listener::OnPing));
  bus.AddEvent("ok", Loom::EventDelegate(&b, &Listener::OnPing));
  EXPECT_THROW(bus.DispatchEvent("boom"), std::runtime_error);
  EXPECT_TRUE(calls.empty());

  bus.DispatchEvent("boom", true);
  bus.DispatchEvent("ok", true);
  // The entry that throws has already left the queue. The next Update runs only the ping that
  // waited behind it and does not throw again.
  EXPECT_THROW(bus.Update(), std::runtime_error);
  EXPECT_TRUE(calls.empty());
  bus.Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"b.ping"}));
  bus.AddEvent("ok", Loom::EventDelegate(&b, &Listener::OnPing));  // the bus still takes work
  EXPECT_EQ(bus.CallbackCount("ok"), 2u);
}

}  // namespace
