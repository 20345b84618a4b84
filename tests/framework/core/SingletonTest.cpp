#include "framework/core/Singleton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "framework/core/BaseModel.h"
#include "platform/core/Template.h"
#include "tests/support/TestRuntime.h"

namespace Sample {

struct CountingMgr : Loom::Singleton<CountingMgr> {
  static inline int constructed = 0;
  int initialized = 0;
  CountingMgr() { ++constructed; }
  void Initialize() override { ++initialized; }
};

struct FlakyMgr : Loom::Singleton<FlakyMgr> {
  static inline int attempts = 0;
  FlakyMgr() {
    if (++attempts == 1) throw std::runtime_error("first construction fails");
  }
};

struct RateModel : Marigold::BaseModel<RateModel> {};

struct RatingMgr : Loom::ActorSingleton<RatingMgr> {};

}  // namespace Sample

namespace {

using Sample::RatingMgr;

TEST(SingletonTest, InstanceConstructsOnceAndNeverInitializes) {
  auto& first = Sample::CountingMgr::Instance();
  auto& second = Sample::CountingMgr::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(Sample::CountingMgr::constructed, 1);
  EXPECT_EQ(first.initialized, 0);
  first.Dispose();
  EXPECT_EQ(&Sample::CountingMgr::Instance(), &first);
  EXPECT_EQ(&Sample::RateModel::Instance(), &Sample::RateModel::Instance());
}

TEST(SingletonTest, AThrowingConstructorIsTriedAgainOnTheNextCall) {
  EXPECT_THROW(Sample::FlakyMgr::Instance(), std::runtime_error);
  auto& instance = Sample::FlakyMgr::Instance();
  EXPECT_EQ(&instance, &Sample::FlakyMgr::Instance());
  EXPECT_EQ(Sample::FlakyMgr::attempts, 2);
}

TEST(ActorSingletonTest, CreatesAnObjectNamedAfterTheClassThatSurvivesSceneLoads) {
  TestSupport::TestRuntime runtime;
  RatingMgr* mgr = RatingMgr::Instance();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(mgr->Owner().Name(), "RatingMgr");
  EXPECT_EQ(RatingMgr::Instance(), mgr);
  runtime.Runtime().LoadScene(*Engine::Node::CreateDetached("NextScene"));
  runtime.Step();
  EXPECT_EQ(RatingMgr::Instance(), mgr);
  EXPECT_FALSE(mgr->IsDestroyed());
}

TEST(ActorSingletonTest, ALaterDuplicateDestroysItsOwnObject) {
  TestSupport::TestRuntime runtime;
  RatingMgr* first = RatingMgr::Instance();
  auto node = Engine::Node::Create("Duplicate");
  Engine::Ref<Engine::Node> duplicate = node;
  node->AddComponent<RatingMgr>();
  node.reset();
  runtime.Step();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(RatingMgr::Instance(), first);
}

TEST(ActorSingletonTest, AComponentAlreadyInTheSceneIsFoundAndKept) {
  TestSupport::TestRuntime runtime;
  auto node = Engine::Node::Create("Placed");
  auto* placed = node->AddComponent<RatingMgr>();
  EXPECT_EQ(RatingMgr::Instance(), placed);
  runtime.Step();
  EXPECT_FALSE(placed->IsDestroyed());
  EXPECT_EQ(Engine::Runtime::Current()->FindNode("RatingMgr"), nullptr);  // nothing new was made
}

TEST(ActorSingletonTest, ADestroyedInstanceIsReplacedOnTheNextCall) {
  TestSupport::TestRuntime runtime;
  RatingMgr* first = RatingMgr::Instance();
  Engine::Destroy(&first->Owner());
  runtime.Step();
  RatingMgr* second = RatingMgr::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsDestroyed());
}

}  // namespace
