/*
 * Drives a state machine whose states are created on first entry and then reused. Changing state
 * hands the current state a callback, and the switch takes place when that callback is called,
 * either inside the leave hook or later. The recorder states log each hook into a global list and
 * can hold their callbacks, so the tests can delay a switch, reorder two of them or outlive the
 * machine.
 */
#include "framework/core/Fsm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Owner {};
using Machine = Loom::Fsm<Owner>;

// The machine creates the state objects itself, so a test cannot pass them a list and they report
// through a global one.
std::vector<std::string> g_calls;

// Records its hooks; with `hold`, keeps every leave callback instead of calling it.
template <char Name>
struct Recorder : Loom::FsmState<Owner> {
  // Each Name is a separate type with a flag of its own. Being static, the flag can be set before
  // the state object exists, and it has to be reset before each test.
  static inline bool hold = false;
  std::vector<std::function<void()>> kept;
  std::string lastArg;
  // The initializer counts constructions per type, which lets a test tell a reused state from one
  // that was built again.
  int constructed = ++Constructions();
  static int& Constructions() {
    static int count = 0;
    return count;
  }
  void OnEnter(const Loom::ObjectArray& args) override {
    // The cast needs an exact std::string and throws for a plain char pointer, which is why Arg
    // wraps its text.
    lastArg = args.empty() ? "" : std::any_cast<std::string>(args[0]);
    g_calls.push_back(std::string(1, Name) + ".enter(" + lastArg + ")");
  }
  void OnUpdate() override { g_calls.push_back(std::string(1, Name) + ".update"); }
  void OnLeave(std::function<void()> callback) override {
    // A null callback means that the machine is being destroyed and no state follows, so there is
    // nothing to hold or call.
    g_calls.push_back(std::string(1, Name) + (callback ? ".leave" : ".leave(null)"));
    if (hold && callback)
      kept.push_back(std::move(callback));
    else if (callback)
      callback();
  }
  void OnDestroy() override { g_calls.push_back(std::string(1, Name) + ".destroy"); }
};
using A = Recorder<'A'>;
using B = Recorder<'B'>;
using D = Recorder<'D'>;

class FsmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    A::hold = B::hold = D::hold = false;
  }
  // The machine keeps the pointer it is given, so the owner is declared first and destroyed last.
  Owner owner;
  Machine fsm{&owner};
};

Loom::ObjectArray Arg(const char* text) { return {std::string(text)}; }

TEST_F(FsmTest, FirstChangeEntersAtOnceAndLeavesNoPreviousType) {
  fsm.ChangeState<A>(Arg("x"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.enter(x)"}));
  EXPECT_EQ(fsm.GetCurrStateType(), std::type_index(typeid(A)));
  EXPECT_FALSE(fsm.GetPrevStateType().has_value());
  EXPECT_EQ(fsm.GetState<A>()->CurrFsm, &fsm);
  EXPECT_EQ(fsm.Owner, &owner);
}

TEST_F(FsmTest, BaseLeaveSwitchesInsideTheCall) {
  fsm.ChangeState<A>();
  fsm.ChangeState<B>(Arg("y"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.enter()", "A.leave", "B.enter(y)"}));
  EXPECT_EQ(fsm.GetCurrStateType(), std::type_index(typeid(B)));
  EXPECT_EQ(fsm.GetPrevStateType(), std::type_index(typeid(A)));
}

TEST_F(FsmTest, HeldLeaveKeepsTheOldStateCurrentUntilTheCallbackRuns) {
  fsm.ChangeState<A>();
  A::hold = true;
  fsm.ChangeState<B>(Arg("y"));
  // With the callback held, updates still go to A. The request for B keeps its argument until the
  // callback runs.
  fsm.Update();
  EXPECT_EQ(fsm.GetCurrStateType(), std::type_index(typeid(A)));
  EXPECT_EQ(g_calls.back(), "A.update");
  ASSERT_EQ(fsm.GetState<A>()->kept.size(), 1u);
  fsm.GetState<A>()->kept[0]();
  EXPECT_EQ(fsm.GetCurrStateType(), std::type_index(typeid(B)));
  EXPECT_EQ(fsm.GetState<B>()->lastArg, "y");
}

TEST_F(FsmTest, TwoRequestsDuringAHeldLeaveLetTheLastCalledCallbackWin) {
  fsm.ChangeState<A>();
  A::hold = true;
  fsm.ChangeState<B>(Arg("b"));
  fsm.ChangeState<D>(Arg("d"));
  auto& kept = fsm.GetState<A>()->kept;
  ASSERT_EQ(kept.size(), 2u);
  // The later request is completed first and enters D, then the older callback switches on to B. A
  // was asked to leave once per request, and running the callbacks adds no further leave of A.
  kept[1]();
  kept[0]();
  EXPECT_EQ(fsm.GetCurrStateType(), std::type_index(typeid(B)));
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.leave"), 2);
}

TEST_F(FsmTest, ReenteringTheCurrentStateReusesTheSameObject) {
  fsm.ChangeState<A>(Arg("1"));
  A* first = fsm.GetState<A>();
  int constructions = A::Constructions();
  fsm.ChangeState<A>(Arg("2"));
  EXPECT_EQ(fsm.GetState<A>(), first);
  EXPECT_EQ(A::Constructions(), constructions);
  // Changing to the current state is not skipped: it leaves and enters again with the new
  // argument.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.enter(1)", "A.leave", "A.enter(2)"}));
}

TEST_F(FsmTest, GetStateIsNullUntilFirstEntered) {
  EXPECT_EQ(fsm.GetState<B>(), nullptr);
  fsm.ChangeState<B>();
  EXPECT_NE(fsm.GetState<B>(), nullptr);
  EXPECT_EQ(fsm.GetState<B>(), fsm.GetState<B>());
}

TEST_F(FsmTest, DataMapGivesDefaultsForMissingKeysAndWrongTypes) {
  fsm.SetData<bool>("is_checkmode", true);
  // Values are stored by type as well as by key, and text given as a literal reads back as
  // std::string.
  fsm.SetData("operator_name", "ann");
  EXPECT_TRUE(fsm.GetData<bool>("is_checkmode"));
  EXPECT_EQ(fsm.GetData<std::string>("operator_name"), "ann");
  EXPECT_FALSE(fsm.GetData<bool>("never"));
  EXPECT_EQ(fsm.GetData<std::string>("never"), "");
  EXPECT_EQ(fsm.GetData<int>("is_checkmode"), 0);  // another type: default, logged
  fsm.SetData<int>("is_checkmode", 3);             // any type replaces
  EXPECT_EQ(fsm.GetData<int>("is_checkmode"), 3);
}

TEST_F(FsmTest, DestroyLeavesWithoutCallbackThenDestroysInAddOrder) {
  fsm.ChangeState<B>();
  fsm.ChangeState<A>();
  // Destroy does not wait for a state that holds its callback. It passes null instead, so the
  // teardown completes in one call.
  A::hold = true;
  fsm.SetData<bool>("k", true);
  g_calls.clear();
  fsm.Destroy();
  // B was entered first, so it is destroyed first, although A is the current state.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.leave(null)", "B.destroy", "A.destroy"}));
  EXPECT_FALSE(fsm.GetData<bool>("k"));
  EXPECT_EQ(fsm.GetState<A>(), nullptr);
  fsm.Update();  // nothing left to update
  EXPECT_EQ(g_calls.size(), 3u);
}

TEST_F(FsmTest, ALeaveCallbackKeptPastDestroyDoesNothing) {
  fsm.ChangeState<A>();
  A::hold = true;
  fsm.ChangeState<B>();
  // The callback is copied out because Destroy removes the state, and the list holding the
  // original goes with it.
  auto callback = fsm.GetState<A>()->kept[0];
  fsm.Destroy();
  callback();
  EXPECT_EQ(fsm.GetState<B>(), nullptr);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "B.enter()"), 0);
}

TEST_F(FsmTest, RuntimeStateTypeCreatesOnFirstUse) {
  // The state is chosen by a value rather than a template argument, and it is still created on its
  // first entry.
  fsm.ChangeState(Machine::StateType::Of<D>(), Arg("r"));
  EXPECT_EQ(fsm.GetState<D>()->lastArg, "r");
}

}  // namespace
