/*
 * Keeps layout, activity and component hooks in step while a tree of nodes changes. Attaching a
 * node updates the parent's or scene's list, marks cached world matrices dirty and recomputes
 * activity downwards; Component::RefreshActive then runs the hooks that the new state calls for.
 * Hooks can change the tree again, so the walks that run them iterate over copies of the lists.
 * Instantiate builds a detached copy first and attaches it last. Destroy queues live objects on
 * the runtime, while DestroyNow takes a subtree apart in passes.
 */
#include "platform/core/Node.h"

#include "platform/core/MainThread.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Engine {
namespace {

// Runs a hook, logging what it throws so that one faulty component cannot stop the frame.
template <class F>
void Guarded(Component& c, const char* hook, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogError(std::string(hook) + " of a component on '" + (c.GetNode() ? c.GetNode()->Path() : "?") +
             "' threw: " + e.what());
  }
}

Scene* SceneForNewRoot() {
  auto* runtime = Runtime::Current();
  // Null without a runtime; callers then leave the node outside every scene.
  return runtime ? &runtime->ActiveScene() : nullptr;
}

}  // namespace

// ---- RectTransform ---------------------------------------------------------------------------

void RectTransform::MarkWorldDirty() {
  if (_worldDirty) return;
  _worldDirty = true;
  // Children are marked too because their matrices are built on this node's; a size change here
  // also shifts their anchors.
  for (const auto& child : _node->_children) child->_rect.MarkWorldDirty();
}

Rect RectTransform::GetRect() const {
  Vec2 size = _sizeDelta;
  // Only anchors apart stretch with the parent; the walk up to the root is skipped otherwise.
  if (_node->_parent && _anchorMin != _anchorMax) {
    Vec2 parentSize = _node->_parent->_rect.GetRect().Size();
    // Anchors at 0 and 1 in a parent 200 wide, with a size delta of -20, give a width of 180.
    size += (_anchorMax - _anchorMin).Scale(parentSize);
  }
  // The pivot is the local origin: at pivot 0.5, a width of 180 starts at x = -90.
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec3 RectTransform::LocalPosition() const {
  if (!_node->_parent) return _anchoredPosition;
  Rect parent = _node->_parent->_rect.GetRect();
  // The reference point lies between the anchors in proportion to the pivot, and is then scaled
  // into the parent's rectangle. With both anchors at 0 in a parent of 200 by 100 whose pivot is
  // its centre, base is (-100, -50).
  Vec2 anchorRef{Lerp(_anchorMin.x, _anchorMax.x, _pivot.x), Lerp(_anchorMin.y, _anchorMax.y, _pivot.y)};
  Vec2 base = parent.Min() + anchorRef.Scale(parent.Size());
  return {base.x + _anchoredPosition.x, base.y + _anchoredPosition.y, _anchoredPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
  Vec3 current = LocalPosition();
  Assign(_anchoredPosition, _anchoredPosition + (p - current));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vec2 parentSize = _node->_parent ? _node->_parent->_rect.GetRect().Size() : Vec2{};
  Vec2 sizeDelta = _sizeDelta;
  // Axis 0 is x and any other value is y. This inverts GetRect: for size 150 with anchors 0 and 1
  // in a parent 200 wide, the delta is 150 - 200 = -50.
  if (axis == 0)
    sizeDelta.x = size - (_anchorMax.x - _anchorMin.x) * parentSize.x;
  else
    sizeDelta.y = size - (_anchorMax.y - _anchorMin.y) * parentSize.y;
  Assign(_sizeDelta, sizeDelta);
}

void RectTransform::SetStretch() {
  Assign(_anchorMin, {0, 0});
  Assign(_anchorMax, {1, 1});
  Assign(_sizeDelta, {0, 0});
  Assign(_anchoredPosition, {});
}

Mat4 RectTransform::LocalToWorld() const {
  if (!_worldDirty) return _cachedWorld;
  Mat4 local = Mat4::TRS(LocalPosition(), _localEuler, _localScale);
  // Asking the parent first cleans every ancestor before this node is marked clean, which keeps
  // the rule that everything below a dirty node is dirty.
  _cachedWorld = _node->_parent ? _node->_parent->_rect.LocalToWorld() * local : local;
  _worldDirty = false;
  return _cachedWorld;
}

void RectTransform::SetPosition(Vec3 world) {
  Vec3 local = _node->_parent ? _node->_parent->_rect.WorldToLocal().MultiplyPoint(world) : world;
  SetLocalPosition(local);
}

Vec3 RectTransform::LossyScale() const {
  Vec3 s = _localScale;
  for (Node* p = _node->_parent; p; p = p->_parent) s = s.Scale(p->_rect._localScale);
  return s;
}

float RectTransform::WorldRotationZ() const {
  float z = _localEuler.z;
  for (Node* p = _node->_parent; p; p = p->_parent) z += p->_rect._localEuler.z;
  return z;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = GetRect();
  Mat4 m = LocalToWorld();
  out[0] = m.MultiplyPoint({r.XMin(), r.YMin(), 0});
  out[1] = m.MultiplyPoint({r.XMin(), r.YMax(), 0});
  out[2] = m.MultiplyPoint({r.XMax(), r.YMax(), 0});
  out[3] = m.MultiplyPoint({r.XMax(), r.YMin(), 0});
}

// ---- Node ------------------------------------------------------------------------------------

NodePtr Node::Create(std::string name, Node* parent) {
  NodePtr node(new Node(std::move(name)));
  if (parent)
    node->AttachTo(parent, parent->_scene);
  else if (Scene* scene = SceneForNewRoot())
    node->AttachTo(nullptr, scene);
  return node;
}

NodePtr Node::CreateDetached(std::string name) {
  NodePtr node(new Node(std::move(name)));
  node->_activeInHierarchy = node->_activeSelf;
  return node;
}

Node::~Node() = default;

std::string Node::Path() const {
  std::string path = _name;
  for (const Node* p = _parent; p; p = p->_parent) path = p->_name + "/" + path;
  return path;
}

// Only adds: a node that already has a place must go through DetachFromParent first, or it would
// be listed twice.
void Node::AttachTo(Node* parent, Scene* scene) {
  ENGINE_ASSERT_MAIN_THREAD("the node tree");
  NodePtr self = shared_from_this();
  _parent = parent;
  if (parent)
    parent->_children.push_back(self);
  else if (scene)
    scene->_roots.push_back(self);
  // The scene is set before activity is updated, because RefreshActive counts a node as active
  // only when it has one.
  SetSceneRecursive(scene);
  _rect.MarkWorldDirty();
  UpdateActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

// Leaves _scene as it was, which SetParent uses to keep a node moved to the root in the same
// scene. The returned pointer keeps the node alive, as the erased list entry may have been its
// last owner.
NodePtr Node::DetachFromParent() {
  NodePtr self = shared_from_this();
  auto remove = [&](std::vector<NodePtr>& list) {
    auto it = std::find(list.begin(), list.end(), self);
    if (it != list.end()) list.erase(it);
  };
  if (_parent)
    remove(_parent->_children);
  else if (_scene)
    remove(_scene->_roots);
  _parent = nullptr;
  _rect.MarkWorldDirty();
  return self;
}

void Node::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& child : _children) child->SetSceneRecursive(scene);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  _activeInHierarchy = parentActive && _activeSelf;
  // Copies guard against hooks that change the tree while we walk it.
  auto components = _components;
  // Runs a node's own hooks before its children's; entries that a hook has moved elsewhere are
  // skipped.
  for (auto& c : components)
    if (c->_node == this) c->RefreshActive();
  auto children = _children;
  // The member is read again for each child, so a hook that switched this node off is taken into
  // account.
  for (auto& child : children)
    if (child->_parent == this) child->UpdateActiveInHierarchy(_activeInHierarchy);
}

void Node::SetActive(bool active) {
  if (_activeSelf == active || _destroyed) return;
  if (_scene) ENGINE_ASSERT_MAIN_THREAD("the node tree");  // its enable and disable hooks run
  _activeSelf = active;
  // Under an inactive parent only the node's own flag changes, and no hooks run.
  UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* p = this; p; p = p->_parent)
    if (p == ancestor) return true;
  return false;
}

Node* Node::Root() {
  Node* n = this;
  while (n->_parent) n = n->_parent;
  return n;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  ENGINE_ASSERT_MAIN_THREAD("the node tree");
  // A detached node that is passed null goes on, to become a root; Instantiate counts on this.
  if (parent == _parent && (parent || _scene)) return;
  // IsChildOf counts the node itself, so parenting a node to itself is refused along with longer
  // cycles.
  if (parent && parent->IsChildOf(this)) {
    LogError("SetParent: '" + parent->Path() + "' lies under '" + Path() + "'");
    return;
  }
  // Taken before detaching, while the old chain of parents can still be walked.
  Vec3 worldPos = _rect.Position();
  Vec3 worldScale = _rect.LossyScale();
  float worldRotZ = _rect.WorldRotationZ();
  NodePtr keep = DetachFromParent();
  // Under a detached parent the scene becomes null, and AttachTo then disables the components that
  // were active.
  Scene* scene = parent ? parent->_scene : (_scene ? _scene : SceneForNewRoot());
  AttachTo(parent, scene);
  if (!worldPositionStays) return;
  Vec3 parentScale = parent ? parent->_rect.LossyScale() : Vec3::One();
  // A parent scale near zero cannot be divided out, so the world scale is then used as the local
  // one. Otherwise a world scale of 6 under a parent of 3 gives 2.
  auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
  _rect.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
  Vec3 euler = _rect._localEuler;
  euler.z = worldRotZ - (parent ? parent->_rect.WorldRotationZ() : 0.0f);
  _rect.SetLocalEulerAngles(euler);
  _rect.SetPosition(worldPos);
}

int Node::SiblingIndex() const {
  const std::vector<NodePtr>* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  std::vector<NodePtr>* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
  if (!list) return;
  int current = SiblingIndex();
  NodePtr self = (*list)[current];
  list->erase(list->begin() + current);
  // Clamped after the removal: among three siblings, index 3 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, self);
}

Node* Node::Find(std::string_view path) const {
  const Node* node = this;
  while (!path.empty() && node) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" equals "a/b", and an empty path returns the node itself.
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& child : node->_children)
      if (child->_name == part && !child->_destroyed) {
        next = child.get();
        break;
      }
    node = next;
  }
  return const_cast<Node*>(node);
}

Component* Node::AddComponentPtr(std::shared_ptr<Component> component) {
  if (!component || _destroyed) return nullptr;
  if (_scene) ENGINE_ASSERT_MAIN_THREAD("the node tree");  // a detached tree may be built anywhere
  component->_node = this;
  _components.push_back(component);
  component->RefreshActive();
  return component.get();
}

bool Node::RemoveComponent(Component* component) {
  auto it = std::find_if(_components.begin(), _components.end(), [&](const auto& c) { return c.get() == component; });
  if (it == _components.end()) return false;
  // Keeps the component alive through its hooks, which run when the list no longer holds it.
  std::shared_ptr<Component> keep = *it;
  _components.erase(it);
  keep->RunDestroy();
  return true;
}

CancellationToken Node::DestroyToken() {
  if (!_destroySource) {
    _destroySource = std::make_shared<CancellationSource>();
    // A token first asked for after destruction starts out cancelled.
    if (_destroyed) _destroySource->Cancel();
  }
  return _destroySource->Token();
}

void Node::DeactivateComponents() {
  auto components = _components;
  for (auto& c : components) {
    if (c->_active) {
      // Cleared before the hook, so a nested call does not disable the component twice.
      c->_active = false;
      if (auto* r = Runtime::Current()) r->UnregisterUpdate(c.get());
      Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  auto children = _children;
  for (auto& child : children) child->DeactivateComponents();
}

// Works in passes: detach, disable the whole subtree, run OnDestroy from the top down, then drop
// the links. OnDisable hooks therefore run before this call marks any node destroyed, and
// OnDestroy hooks can still reach their node.
void Node::DestroyNow() {
  if (_destroyed) return;
  NodePtr keep = shared_from_this();
  if (_parent || _scene) DetachFromParent();
  DeactivateComponents();
  auto destroyTree = [](auto& self, Node& n) -> void {
    n._destroyed = true;
    auto components = n._components;
    for (auto& c : components) {
      bool awoken = c->_awoken;
      // An OnDestroy higher up may have switched this part of the tree back on.
      if (c->_active) {
        c->_active = false;
        if (auto* r = Runtime::Current()) r->UnregisterUpdate(c.get());
      }
      c->_destroyed = true;
      // A component whose Awake never ran gets no OnDestroy.
      if (awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    auto children = n._children;
    for (auto& child : children) self(self, *child);
    if (n._destroySource) n._destroySource->Cancel();
    n._scene = nullptr;
  };
  destroyTree(destroyTree, *this);
  // Break the ownership chain so that the whole subtree is released with the last reference.
  auto release = [](auto& self, Node& n) -> void {
    for (auto& child : n._children) {
      // References held elsewhere may outlive the tree, so the back pointers are cleared.
      child->_parent = nullptr;
      self(self, *child);
    }
    n._children.clear();
    for (auto& c : n._components) c->_node = nullptr;
    n._components.clear();
  };
  release(release, *this);
}

// ---- Component -------------------------------------------------------------------------------

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  RefreshActive();
}

// Compares the state the component should have with the one it has and runs the hooks for the
// difference, so a repeated call does nothing. Awake runs once, when the node is first active in a
// scene, even if the component is disabled.
void Component::RefreshActive() {
  if (_destroyed || !_node) return;
  bool nodeActive = _node->IsLive() && _node->_activeInHierarchy;
  if (nodeActive && !_awoken) {
    _awoken = true;
    Guarded(*this, "Awake", [&] { Awake(); });
    // Awake may have destroyed the component or changed the tree, so activity is worked out again.
    if (_destroyed || !_node) return;
    nodeActive = _node->IsLive() && _node->_activeInHierarchy;
  }
  bool want = nodeActive && _enabled;
  if (want == _active) return;
  // Stored before the hook, so an OnEnable that calls SetEnabled(false) enters here again with the
  // right state and gets its OnDisable.
  _active = want;
  auto* runtime = Runtime::Current();
  if (want) {
    if (runtime) runtime->RegisterUpdate(this);
    Guarded(*this, "OnEnable", [&] { OnEnable(); });
  } else {
    if (runtime) runtime->UnregisterUpdate(this);
    Guarded(*this, "OnDisable", [&] { OnDisable(); });
  }
}

void Component::RunDestroy() {
  if (_destroyed) return;
  if (_active) {
    _active = false;
    if (auto* r = Runtime::Current()) r->UnregisterUpdate(this);
    Guarded(*this, "OnDisable", [&] { OnDisable(); });
  }
  _destroyed = true;
  if (_awoken) Guarded(*this, "OnDestroy", [&] { OnDestroy(); });
  // Cleared last: the hooks and the error log still use the node.
  _node = nullptr;
}

// ---- Instantiate and destroy -----------------------------------------------------------------

Node* CloneContext::Map(Node* original) const {
  auto it = _nodes.find(original);
  // Null when the original was not copied, because it lies outside the tree or was skipped.
  return it == _nodes.end() ? nullptr : it->second;
}

Component* CloneContext::Map(Component* original) const {
  auto it = _components.find(original);
  return it == _components.end() ? nullptr : it->second;
}

namespace {
NodePtr CloneTree(const Node& src, CloneContext& ctx, std::unordered_map<const Node*, Node*>& nodes,
                  std::unordered_map<const Component*, Component*>& comps,
                  std::vector<std::shared_ptr<Component>>& cloned) {
  NodePtr copy = Node::CreateDetached(src.Name());
  copy->SetLayer(src.Layer());
  copy->SetActive(src.ActiveSelf());
  const RectTransform& r = src.Rect();
  RectTransform& c = copy->Rect();
  c.SetAnchors(r.AnchorMin(), r.AnchorMax());
  c.SetPivot(r.Pivot());
  c.SetAnchoredPosition3D(r.AnchoredPosition3D());
  c.SetSizeDelta(r.SizeDelta());
  c.SetLocalScale(r.LocalScale());
  c.SetLocalEulerAngles(r.LocalEulerAngles());
  nodes[&src] = copy.get();
  for (const auto& component : src.Components()) {
    if (component->IsDestroyed()) continue;
    auto clone = component->Clone();
    if (!clone) {
      LogWarning("Instantiate: a component on '" + src.Path() + "' cannot be copied; skipped");
      continue;
    }
    comps[component.get()] = clone.get();
    cloned.push_back(clone);
    copy->AddComponentPtr(clone);  // detached: no hooks yet
  }
  for (const auto& child : src.Children()) {
    if (child->IsDestroyed()) continue;
    NodePtr childCopy = CloneTree(*child, ctx, nodes, comps, cloned);
    childCopy->SetParent(copy.get(), false);
  }
  return copy;
}
}  // namespace

NodePtr Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
  CloneContext ctx;
  std::vector<std::shared_ptr<Component>> cloned;
  NodePtr copy = CloneTree(original, ctx, ctx._nodes, ctx._components, cloned);
  // Runs after the whole tree is copied, so references to later siblings can be resolved too, and
  // before attaching, which is when Awake can first run.
  for (auto& c : cloned) c->OnCloned(ctx);
  copy->SetName(original.Name() + "(Clone)");
  Scene* scene = parent ? parent->OwningScene() : SceneForNewRoot();
  if (parent || scene) {
    if (worldPositionStays)
      copy->SetParent(parent, true);
    else {
      copy->_activeInHierarchy = false;
      copy->AttachTo(parent, scene);
    }
  }
  return copy;
}

void Destroy(Node* node) {
  ENGINE_ASSERT_MAIN_THREAD("the node tree");
  // The pending flag keeps a node from being queued twice.
  if (!node || node->_destroyed || node->_destroyPending) return;
  auto* runtime = Runtime::Current();
  if (!node->IsLive() || !runtime) {
    node->DestroyNow();
    return;
  }
  node->_destroyPending = true;
  runtime->QueueDestroy(node->shared_from_this());
}

void Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  ENGINE_ASSERT_MAIN_THREAD("the node tree");
  auto* runtime = Runtime::Current();
  Node* node = component->GetNode();
  // Without a scene or a runtime there is no queue to wait for, so removal is immediate.
  if (!node || !node->IsLive() || !runtime) {
    if (node) node->RemoveComponent(component);
    return;
  }
  runtime->QueueDestroy(component->SharedFromThis());
}

void DestroyImmediate(Node* node) {
  if (node) node->DestroyNow();
}

void DontDestroyOnLoad(Node* node) {
  auto* runtime = Runtime::Current();
  if (!node || !runtime || !node->IsLive()) return;
  if (node->Parent()) {
    LogWarning("DontDestroyOnLoad only works on root nodes: '" + node->Path() + "'");
    return;
  }
  Scene& persistent = runtime->PersistentScene();
  if (node->OwningScene() == &persistent) return;
  auto& roots = node->OwningScene()->_roots;
  NodePtr keep = node->shared_from_this();
  roots.erase(std::find(roots.begin(), roots.end(), keep));
  persistent._roots.push_back(keep);
  // Only the scene changes; activity is untouched, so no hooks run.
  node->SetSceneRecursive(&persistent);
}

}  // namespace Engine
