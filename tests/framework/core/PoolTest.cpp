#include "framework/core/PoolKit.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace {

using Engine::Node;

class EntityPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { prefab = Node::CreateDetached("Patch"); }
  TestSupport::TestRuntime runtime;
  TestSupport::LogCapture logs;
  Loom::PoolKit kit;
  Engine::NodePtr prefab;
  Engine::NodePtr parent = Node::Create("Board");
};

TEST_F(EntityPoolTest, CreatingANameTwiceKeepsTheFirstPool) {
  auto first = kit.CreateEntityPool("PatchTemplate", prefab, 30);
  auto second = kit.CreateEntityPool("PatchTemplate", Node::CreateDetached("Other"), 5, true);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Capacity(), 30);
  EXPECT_EQ(first->CachedCount(), 0u);
  EXPECT_EQ(logs.Count('E', "已存在对象池: PatchTemplate"), 1);
  EXPECT_EQ(kit.CreateEntityPool("", prefab), nullptr);
  EXPECT_EQ(kit.CreateEntityPool("x", nullptr), nullptr);
  EXPECT_EQ(logs.Count('E', "poolName is null"), 2);
}

TEST_F(EntityPoolTest, TheRootIsInactiveAndSurvivesSceneLoads) {
  auto pool = kit.CreateEntityPool("P", prefab, 3, true);
  ASSERT_NE(pool->Root(), nullptr);
  EXPECT_EQ(pool->Root()->Name(), "P [Pool]");
  EXPECT_FALSE(pool->Root()->ActiveSelf());
  EXPECT_EQ(pool->Root()->OwningScene(), &runtime.Runtime().PersistentScene());
  EXPECT_EQ(pool->CachedCount(), 3u);
  EXPECT_EQ(pool->Root()->ChildCount(), 3u);
}

TEST_F(EntityPoolTest, ASpawnedInstanceIsActiveUnderItsParentAtScaleOne) {
  auto pool = kit.CreateEntityPool("P", prefab, 2);
  Node* item = pool->Spawn(parent.get());
  item->Rect().SetLocalScale({0.1f, 0.1f, 1});
  item->SetActive(false);
  EXPECT_TRUE(pool->Recycle(item));
  EXPECT_EQ(item->Parent(), pool->Root());

  Node* again = pool->Spawn(parent.get());
  EXPECT_EQ(again, item);
  EXPECT_EQ(again->Parent(), parent.get());
  EXPECT_TRUE(again->ActiveSelf());
  EXPECT_EQ(again->Rect().LocalScale().x, 1.0f);
  EXPECT_EQ(again->Rect().LocalScale().y, 1.0f);
}

TEST_F(EntityPoolTest, AFullCacheDestroysTheOverflow) {
  auto pool = kit.CreateEntityPool("P", prefab, 1);
  Engine::Ref<Node> a = pool->Spawn(parent.get());
  Engine::Ref<Node> b = pool->Spawn(parent.get());
  EXPECT_TRUE(pool->Recycle(a.Get()));
  EXPECT_FALSE(pool->Recycle(b.Get()));
  EXPECT_FALSE(pool->Recycle(a.Get()));  // already cached while full: stays cached
  runtime.Step();
  EXPECT_FALSE(b);
  ASSERT_TRUE(a);
  EXPECT_EQ(pool->CachedCount(), 1u);
  EXPECT_EQ(a->Parent(), pool->Root());
}

TEST_F(EntityPoolTest, ACachedInstanceDestroyedElsewhereIsReplaced) {
  auto pool = kit.CreateEntityPool("P", prefab, 2);
  Node* item = pool->Spawn(parent.get());
  pool->Recycle(item);
  Engine::Destroy(item);
  runtime.Step();
  Node* fresh = pool->Spawn(parent.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsDestroyed());
  EXPECT_EQ(fresh->Name(), "Patch(Clone)");
  EXPECT_EQ(pool->CachedCount(), 0u);
}

TEST_F(EntityPoolTest, RecycleAllReturnsEveryActiveInstanceAndHooksRun) {
  auto pool = kit.CreateEntityPool("P", prefab, 5);
  int spawned = 0, recycled = 0;
  kit.OnSpawnEntity("P", [&](Node*) { ++spawned; });
  kit.OnRecycleEntity("P", [&](Node*) { ++recycled; });
  for (int i = 0; i < 3; ++i) kit.SpawnEntity("P", parent.get());
  EXPECT_EQ(pool->ActiveCount(), 3u);
  kit.RecycleAllEntity("P");
  EXPECT_EQ(pool->ActiveCount(), 0u);
  EXPECT_EQ(pool->CachedCount(), 3u);
  EXPECT_EQ(spawned, 3);
  EXPECT_EQ(recycled, 3);
  EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(EntityPoolTest, UnknownPoolNamesAreLoggedAndTheObjectDestroyed) {
  EXPECT_EQ(kit.SpawnEntity("none", parent.get()), nullptr);
  Engine::Ref<Node> stray = Node::Create("Stray", parent.get());
  EXPECT_FALSE(kit.RecycleEntity("none", stray.Get()));
  runtime.Step();
  EXPECT_FALSE(stray);
  EXPECT_EQ(logs.Count('E', "不存在对象池: none"), 2);
}

TEST_F(EntityPoolTest, DestroyTakesEveryRootAndCachedInstanceButNotHandedOutOnes) {
  auto p1 = kit.CreateEntityPool("P1", prefab, 2, true);
  auto p2 = kit.CreateEntityPool("P2", prefab, 2);
  Engine::Ref<Node> cached = p1->Root()->Child(0);
  Engine::Ref<Node> out = p2->Spawn(parent.get());
  Engine::Ref<Node> root1 = p1->Root(), root2 = p2->Root();
  kit.Destroy();
  runtime.Step();
  EXPECT_FALSE(root1);
  EXPECT_FALSE(root2);
  EXPECT_FALSE(cached);
  EXPECT_TRUE(out);
  EXPECT_EQ(kit.GetEntityPool("P1"), nullptr);
}

struct Plain {
  int value = 0;
};

TEST(ClassObjectPoolTest, RecycleTakesKnownTypesOnceUpToCapacity) {
  TestSupport::LogCapture logs;
  Loom::PoolKit kit;
  EXPECT_FALSE(kit.RecycleClassObject(std::make_shared<Plain>()));  // never spawned through the pool
  EXPECT_FALSE(kit.RecycleClassObject(std::shared_ptr<Plain>()));
  EXPECT_EQ(logs.Count('E', "回收的对象为空"), 1);

  auto a = kit.SpawnClassObject<Plain>();
  a->value = 4;
  EXPECT_TRUE(kit.RecycleClassObject(a));
  EXPECT_FALSE(kit.RecycleClassObject(a));  // already cached
  EXPECT_EQ(kit.ClassPool().CachedCount<Plain>(), 1u);
  EXPECT_EQ(kit.SpawnClassObject<Plain>(), a);  // reused

  kit.SetCapacityClass<Plain>(1);
  auto b = kit.SpawnClassObject<Plain>();
  EXPECT_TRUE(kit.RecycleClassObject(a));
  EXPECT_FALSE(kit.RecycleClassObject(b));  // full

  int hooks = 0;
  kit.OnSpawnClassObject([&](const std::shared_ptr<void>&) { ++hooks; });
  kit.SpawnClassObject<Plain>();
  kit.SpawnClassObject<Plain>();
  EXPECT_EQ(hooks, 2);
  kit.DestroyAllClassObjectPool();
  EXPECT_FALSE(kit.RecycleClassObject(b));  // its cache is gone
}

TEST(ClassObjectPoolTest, TheDefaultCapacityIsFifty) {
  Loom::PoolKit kit;
  std::vector<std::shared_ptr<Plain>> objects;
  for (int i = 0; i < 51; ++i) objects.push_back(kit.SpawnClassObject<Plain>());
  int accepted = 0;
  for (auto& o : objects) accepted += kit.RecycleClassObject(o) ? 1 : 0;
  EXPECT_EQ(accepted, 50);
}

}  // namespace
