/*
 * Runs the node tree through a TestRuntime, in which each Step is one frame. Recorder components
 * write their hook calls to g_log, and the tests compare that log with the exact order expected.
 * Other tests cover cloning, searches, deferred destruction, sibling order, rectangle layout and
 * scene loads. Many of them drop their own pointers before a Step, so that only the tree's
 * ownership decides whether a node lives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "tests/support/TestRuntime.h"

using namespace Engine;

namespace {

// Shared by all recorders, so the order of calls across different nodes shows as well. The fixture
// empties it before each test.
std::vector<std::string> g_log;

class Recorder : public ClonableComponent<Recorder> {
 public:
  std::string tag = "r";
  Ref<Node> other;
  void Awake() override { g_log.push_back(tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
  void Start() override { g_log.push_back(tag + ".Start"); }
  void Update() override { g_log.push_back(tag + ".Update"); }
  void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
  // Without this the copy's reference would go on pointing into the template it was cloned from.
  void OnCloned(const CloneContext& ctx) override { ctx.Remap(other); }
};

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  // gtest builds a new fixture for each test, so no nodes carry over from one test to the next.
  TestSupport::TestRuntime rt;
};

TEST_F(NodeTest, HooksRunInOrderAndOnlyOnRealChanges) {
  auto node = Node::Create("n");
  auto* r = node->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent, while Start waits for the first frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  r->SetEnabled(true);  // no change: nothing fires
  rt.Step();
  rt.Step();
  // Start comes once, ahead of the first Update. The second frame adds only Update and LateUpdate.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.Update",
                                             "r.LateUpdate"}));
  g_log.clear();
  node->SetActive(false);
  node->SetActive(false);
  rt.Step();  // inactive: no updates
  node->SetActive(true);
  rt.Step();
  // The repeated SetActive(false) adds no second OnDisable, and neither Awake nor Start runs again
  // when the node comes back.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));
  g_log.clear();
  Destroy(node.get());
  EXPECT_TRUE(g_log.empty());  // deferred to the end of the frame
  rt.Step();
  // A node marked for destruction still gets its updates in that frame. The closing hooks follow
  // after LateUpdate, with OnDisable ahead of OnDestroy.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(NodeTest, ComponentOnInactiveNodeAwakesWhenActivated) {
  auto parent = Node::Create("p");
  parent->SetActive(false);
  auto child = Node::Create("c", parent.get());
  child->AddComponent<Recorder>();
  EXPECT_TRUE(g_log.empty());
  // The child's own flag stays on. It is the inactive parent that holds back its hooks, and Awake
  // with them, until the whole chain is active.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(NodeTest, DetachedTreesRunNoHooksUntilInstantiated) {
  auto templ = Node::CreateDetached("Panel");
  auto* r = templ->AddComponent<Recorder>();
  // The pointer to "root" is a temporary that ends with this statement, so from then on its parent
  // alone keeps that node alive.
  auto target = Node::Create("btn_close", Node::Create("root", templ.get()).get());
  r->other = target->AsRef();
  EXPECT_TRUE(g_log.empty());

  auto copy = Instantiate(*templ);
  EXPECT_EQ(copy->Name(), "Panel(Clone)");
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // inside the call
  auto* copied = copy->GetComponent<Recorder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, r);
  EXPECT_EQ(copied->other.Get(), copy->Find("root/btn_close"));  // remapped into the copy
  EXPECT_EQ(r->other.Get(), target.get());
}

TEST_F(NodeTest, FindByPathIncludesInactiveChildren) {
  auto root = Node::Create("view");
  auto inner = Node::Create("root", root.get());
  auto button = Node::Create("btn_close", inner.get());
  inner->SetActive(false);
  // A path given to a node starts below that node, while the runtime's FindNode starts with the
  // name of the root itself.
  EXPECT_EQ(root->Find("root/btn_close"), button.get());
  EXPECT_EQ(root->Find("root/missing"), nullptr);
  EXPECT_EQ(rt.Runtime().FindNode("view/root/btn_close"), button.get());
  EXPECT_EQ(button->Path(), "view/root/btn_close");
}

TEST_F(NodeTest, ComponentSearchIsPreOrderSelfFirstInactiveIncluded) {
  auto a = Node::Create("a");
  auto b = Node::Create("b", a.get());
  auto c = Node::Create("c", b.get());
  auto d = Node::Create("d", a.get());
  for (auto* n : {a.get(), b.get(), c.get(), d.get()}) n->AddComponent<Recorder>()->tag = n->Name();
  b->SetActive(false);
  std::vector<std::string> order;
  for (auto* r : a->GetComponentsInChildren<Recorder>()) order.push_back(r->tag);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
  order.clear();
  for (auto* r : a->GetComponentsInChildren<Recorder>(false)) order.push_back(r->tag);
  // c is switched on itself but sits under the inactive b, so the search for active nodes drops
  // both.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "d"}));
  // The search upwards begins at the node itself, and it finds c although c is inactive through b.
  EXPECT_EQ(c->GetComponentInParent<Recorder>()->tag, "c");
}

TEST_F(NodeTest, GetOrAddAndRemoveAtOnce) {
  auto n = Node::Create("n");
  auto* first = n->GetOrAddComponent<Recorder>();
  EXPECT_EQ(n->GetOrAddComponent<Recorder>(), first);
  g_log.clear();
  EXPECT_TRUE(n->RemoveComponent(first));
  // No Step is needed: unlike Destroy, RemoveComponent runs the closing hooks within the call.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
}

TEST_F(NodeTest, DestroyedNodeReadsAsNullAndCancelsItsToken) {
  auto n = Node::Create("n");
  auto child = Node::Create("child", n.get());
  Ref<Node> ref = child->AsRef();
  auto token = child->DestroyToken();
  std::weak_ptr<Node> weak = child;
  // A strong pointer left here would keep the object alive, and weak could not expire.
  child.reset();
  // Only the parent is destroyed. The checks on the child show that its subtree goes with it,
  // references and token included.
  Destroy(n.get());
  EXPECT_TRUE(ref);  // still there until the end of the frame
  n.reset();
  rt.Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(token.IsCancellationRequested());
}

TEST_F(NodeTest, SiblingOrderAndReparentKeepingWorldPosition) {
  auto parent = Node::Create("p");
  auto a = Node::Create("a", parent.get());
  auto b = Node::Create("b", parent.get());
  auto c = Node::Create("c", parent.get());
  c->SetAsFirstSibling();
  EXPECT_EQ(parent->Child(0), c.get());
  EXPECT_EQ(a->SiblingIndex(), 1);
  // The order goes from a, b, c to c, a, b and then to b, c, a.
  b->SetSiblingIndex(0);
  EXPECT_EQ(parent->Child(0), b.get());

  auto other = Node::Create("other");
  other->Rect().SetAnchoredPosition({100, 50});
  other->Rect().SetLocalScale({2, 2, 1});
  a->Rect().SetAnchoredPosition({10, 20});
  Vec3 before = a->Rect().Position();
  // True keeps the place in the world. The new parent sits at (100, 50) with scale 2, so a at (10,
  // 20) ends up at (-45, -15) inside it with a local scale of one half.
  a->SetParent(other.get(), true);
  Vec3 after = a->Rect().Position();
  EXPECT_NEAR(before.x, after.x, 1e-3);
  EXPECT_NEAR(before.y, after.y, 1e-3);
  EXPECT_NEAR(a->Rect().LossyScale().x, 1.0f, 1e-5);
  // A node cannot go under its own child.
  other->SetParent(a.get());
  // The refused call leaves the node a root. Accepted, it would close a loop, and a walk up the
  // Parent chain would not end.
  EXPECT_EQ(other->Parent(), nullptr);
}

TEST_F(NodeTest, RectResolvesAgainstParentAnchors) {
  auto canvas = Node::Create("canvas");
  canvas->Rect().SetSizeDelta({1080, 1920});
  auto panel = Node::Create("panel", canvas.get());
  panel->Rect().SetAnchors({0, 0}, {1, 0});  // stretched along the bottom
  panel->Rect().SetPivot({0.5f, 0});
  panel->Rect().SetSizeDelta({-40, 200});
  panel->Rect().SetAnchoredPosition({0, 30});
  // On a stretched axis the size delta is added to the span between the anchors: 1080 - 40 = 1040
  // wide. Both y anchors are 0, so the height is the delta itself.
  Rect r = panel->Rect().GetRect();
  EXPECT_FLOAT_EQ(r.width, 1040);
  EXPECT_FLOAT_EQ(r.height, 200);
  Vec3 corners[4];
  // Corner 0 is the bottom left and corner 2 the top right. The canvas spans -540 to 540, and the
  // panel is 20 short on either side.
  panel->Rect().GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[0].x, -520);  // canvas pivot at its centre
  EXPECT_FLOAT_EQ(corners[0].y, -960 + 30);
  EXPECT_FLOAT_EQ(corners[2].x, 520);
  EXPECT_FLOAT_EQ(corners[2].y, -960 + 230);

  // A stretching child follows every resize up the chain; a child anchored at a point keeps its size.
  auto bar = Node::Create("bar", panel.get());
  bar->Rect().SetAnchors({0, 0.5f}, {1, 0.5f});
  bar->Rect().SetSizeDelta({-10, 8});
  auto dot = Node::Create("dot", bar.get());
  dot->Rect().SetSizeDelta({6, 4});
  canvas->Rect().SetSizeDelta({540, 960});
  // The panel is now 540 - 40 = 500 wide and the bar 500 - 10 = 490. Rectangles are measured from
  // the pivot, here the centre, so x is -245.
  EXPECT_EQ(bar->Rect().GetRect(), (Rect{-245, -4, 490, 8}));
  EXPECT_EQ(dot->Rect().GetRect(), (Rect{-3, -2, 6, 4}));
  canvas->Rect().SetSizeDelta({1080, 1920});

  panel->Rect().SetLocalScale({-1, 1, 1});  // mirrored
  panel->Rect().GetWorldCorners(corners);
  // Corners keep their local order, so under a mirrored scale the bottom left one lies on the
  // right.
  EXPECT_FLOAT_EQ(corners[0].x, 520);
  EXPECT_FLOAT_EQ(panel->Rect().LossyScale().x, -1);

  auto spun = Node::Create("spun", canvas.get());
  spun->Rect().SetLocalEulerAngles({0, 0, 90});
  auto tip = Node::Create("tip", spun.get());
  tip->Rect().SetAnchoredPosition({100, 0});
  // A positive angle turns counter-clockwise: (100, 0) under a quarter turn lands on (0, 100).
  EXPECT_NEAR(tip->Rect().Position().x, 0, 1e-3);
  EXPECT_NEAR(tip->Rect().Position().y, 100, 1e-3);
}

// The world position computed without any cache, from the local values up the chain.
Vec3 UncachedPosition(const Node& node) {
  Mat4 world = Mat4::Identity();
  for (const Node* n = &node; n; n = n->Parent()) {
    const RectTransform& r = n->Rect();
    // Each parent's matrix goes on the left, so a point passes through the node's own transform
    // first and the root's last.
    world = Mat4::TRS(r.LocalPosition(), r.LocalEulerAngles(), r.LocalScale()) * world;
  }
  return world.TranslationPart();
}

// World matrices are cached per node: every change that moves a node must reach the matrices
// read before it, down the whole subtree, and a moved sibling leaves the others' caches valid.
TEST_F(NodeTest, CachedWorldPositionsFollowEveryChangeAboveThem) {
  auto canvas = Node::Create("canvas");
  canvas->Rect().SetSizeDelta({1000, 1000});
  auto panel = Node::Create("panel", canvas.get());
  panel->Rect().SetStretch();
  auto leaf = Node::Create("leaf", panel.get());
  // Anchored to a corner, the leaf moves whenever the panel's size changes, though none of its own
  // values do.
  leaf->Rect().SetAnchors({1, 1}, {1, 1});  // the panel's top-right corner
  auto sibling = Node::Create("sibling", canvas.get());
  auto other = Node::Create("other");
  other->Rect().SetAnchoredPosition({300, 0});

  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps build on one another and run in this order. The empty first one fills the caches,
  // and the reads after each step fill them again, so the next change always meets matrices that
  // were already read.
  const Step steps[] = {
      {"nothing yet", [] {}},
      {"root size",
       [&] {
         canvas->Rect().SetSizeDelta({800, 600});
       }},
      {"root moves",
       [&] {
         canvas->Rect().SetAnchoredPosition({10, 20});
       }},
      {"root scales",
       [&] {
         canvas->Rect().SetLocalScale({2, 2, 1});
       }},
      {"root turns",
       [&] {
         canvas->Rect().SetLocalEulerAngles({0, 0, 30});
       }},
      {"middle shrinks",
       [&] {
         panel->Rect().SetSizeDelta({-200, -200});
       }},
      {"middle pivot",
       [&] {
         panel->Rect().SetPivot({0, 0});
       }},
      {"sibling moves",
       [&] {
         sibling->Rect().SetAnchoredPosition({9, 9});
       }},
      {"leaf reparented in place", [&] { leaf->SetParent(other.get(), true); }},
      {"new parent moves",
       [&] {
         other->Rect().SetAnchoredPosition({400, 0});
       }},
      {"back under the panel", [&] { leaf->SetParent(panel.get(), false); }},
      {"middle stretched again", [&] { panel->Rect().SetStretch(); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    for (const Node* n : {canvas.get(), panel.get(), leaf.get(), sibling.get(), other.get()}) {
      SCOPED_TRACE(n->Name());
      // All nodes are read after each step, not just the one that changed, so a cache wrongly kept
      // shows up and so does one wrongly altered.
      Vec3 cached = n->Rect().Position(), expected = UncachedPosition(*n);
      EXPECT_NEAR(cached.x, expected.x, 1e-2);
      EXPECT_NEAR(cached.y, expected.y, 1e-2);
    }
  }
}

TEST_F(NodeTest, KeptNodesSurviveSceneLoadsAndFirstActiveQuery) {
  auto kept = Node::Create("App");
  kept->AddComponent<Recorder>()->tag = "kept";
  DontDestroyOnLoad(kept.get());
  auto lost = Node::Create("Temp");
  Ref<Node> lostRef = lost->AsRef();
  // With this pointer gone, only the scene holds the node, and the load must release it.
  lost.reset();

  auto sceneTemplate = Node::CreateDetached("Level");
  auto inactive = Node::Create("hidden", sceneTemplate.get());
  inactive->SetActive(false);
  inactive->AddComponent<Recorder>()->tag = "hidden";
  rt.Runtime().LoadScene(*sceneTemplate);
  // No Step came before this, so LoadScene itself clears out the old nodes.
  EXPECT_FALSE(lostRef);
  EXPECT_FALSE(kept->IsDestroyed());
  // The scene root keeps the template's name, where Instantiate would add "(Clone)".
  EXPECT_NE(rt.Runtime().FindNode("Level/hidden"), nullptr);
  auto* found = rt.Runtime().FindFirstActive<Recorder>();
  ASSERT_NE(found, nullptr);
  // The recorder on "hidden" is passed over because its node is inactive.
  EXPECT_EQ(found->tag, "kept");
}

TEST_F(NodeTest, ComponentDestroyedDuringUpdateIsSafe) {
  struct SelfDestroyer : Component {
    // The node goes while its own component is still running. Since destruction waits for the end
    // of the frame, the update loop can carry on to the Recorder added after this one.
    void Update() override { Engine::Destroy(GetNode()); }
  };
  auto n = Node::Create("n");
  n->AddComponent<SelfDestroyer>();
  n->AddComponent<Recorder>();
  Ref<Node> ref = n->AsRef();
  n.reset();
  rt.Step();
  EXPECT_FALSE(ref);
}

}  // namespace
