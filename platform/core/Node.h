#pragma once
// The scene tree: named nodes that own their children and components. The tree holds nodes by
// shared_ptr; everything else holds Ref<T> (a weak reference), so a destroyed node reads as null.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Cancellation.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace Engine {

class Node;
class Component;
class Scene;
using NodePtr = std::shared_ptr<Node>;

// Position, size and orientation of a node relative to its parent's rectangle.
class RectTransform {
 public:
  explicit RectTransform(Node& owner) : _node(&owner) {}

  Vec2 AnchorMin() const { return _anchorMin; }
  Vec2 AnchorMax() const { return _anchorMax; }
  Vec2 Pivot() const { return _pivot; }
  Vec2 AnchoredPosition() const { return {_anchoredPosition.x, _anchoredPosition.y}; }
  Vec3 AnchoredPosition3D() const { return _anchoredPosition; }
  Vec2 SizeDelta() const { return _sizeDelta; }
  Vec3 LocalScale() const { return _localScale; }
  Vec3 LocalEulerAngles() const { return _localEuler; }

  void SetAnchorMin(Vec2 v) { Assign(_anchorMin, v); }
  void SetAnchorMax(Vec2 v) { Assign(_anchorMax, v); }
  void SetAnchors(Vec2 min, Vec2 max) {
    Assign(_anchorMin, min);
    Assign(_anchorMax, max);
  }
  void SetPivot(Vec2 v) { Assign(_pivot, v); }
  void SetAnchoredPosition(Vec2 v) { Assign(_anchoredPosition, {v.x, v.y, _anchoredPosition.z}); }
  void SetAnchoredPosition3D(Vec3 v) { Assign(_anchoredPosition, v); }
  void SetSizeDelta(Vec2 v) { Assign(_sizeDelta, v); }
  void SetLocalScale(Vec3 v) { Assign(_localScale, v); }
  void SetLocalEulerAngles(Vec3 v) { Assign(_localEuler, v); }
  // Sets the size along one axis, keeping the anchors (the size delta absorbs the difference).
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Stretches to fill the parent.
  void SetStretch();

  // The resolved rectangle in local space, relative to the pivot.
  Rect GetRect() const;
  Vec2 Size() const { return GetRect().Size(); }
  // Position of the pivot in the parent's space.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 p);

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vec3 Position() const { return LocalToWorld().TranslationPart(); }
  void SetPosition(Vec3 world);
  Vec3 LossyScale() const;
  // World rotation about z in degrees (the sum along the chain of parents).
  float WorldRotationZ() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }

  // The cached world matrix of this node and of every node under it is made again on next use.
  // Setters call it only when a value really changes; the tree calls it when a node moves.
  void MarkWorldDirty();

 private:
  friend class Node;
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    MarkWorldDirty();
  }
  Node* _node;
  Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
  Vec3 _anchoredPosition{};
  Vec2 _sizeDelta{100, 100};
  Vec3 _localScale{1, 1, 1};
  Vec3 _localEuler{};
  // A dirty node's descendants are all dirty too, so marking stops at the first dirty one.
  mutable Mat4 _cachedWorld;
  mutable bool _worldDirty = true;
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  // A node under `parent`; without a parent it becomes a root of the active scene
  // (or a detached node when no runtime exists).
  static NodePtr Create(std::string name, Node* parent = nullptr);
  // A node outside every scene: templates are built this way, and no hooks run on them.
  static NodePtr CreateDetached(std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }
  std::string Path() const;  // "Root/UIRoot/Child", from the top of the tree

  // Hierarchy.
  Node* Parent() const { return _parent; }
  const std::vector<NodePtr>& Children() const { return _children; }
  std::size_t ChildCount() const { return _children.size(); }
  Node* Child(std::size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
  // Moves this node under `parent` (null: to the root of the active scene). With
  // worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Node* parent, bool worldPositionStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(_parent ? _parent->_children.size() : 0)); }
  // Child by relative path ("root/btn_close"), inactive ones included; null when missing.
  Node* Find(std::string_view path) const;
  Node* Root();
  bool IsChildOf(const Node* ancestor) const;

  // Activity.
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  RectTransform& Rect() { return _rect; }
  const RectTransform& Rect() const { return _rect; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetOrAddComponent();
  template <class T>
  std::vector<T*> GetComponents() const;
  // Pre-order search, this node first; inactive nodes included unless told otherwise.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const;
  template <class T>
  T* GetComponentInParent() const;
  Component* AddComponentPtr(std::shared_ptr<Component> component);
  // Removes at once (disable and destroy hooks run now).
  bool RemoveComponent(Component* component);
  const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

  // Lifetime.
  bool IsDestroyed() const { return _destroyed; }
  bool IsLive() const { return _scene != nullptr; }
  Scene* OwningScene() const { return _scene; }
  // Cancelled when this node is destroyed.
  CancellationToken DestroyToken();
  NodePtr SharedFromThis() { return shared_from_this(); }
  Ref<Node> AsRef() { return Ref<Node>(shared_from_this()); }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Component;
  friend class RectTransform;
  friend void DestroyImmediate(Node*);
  friend void Destroy(Node*);
  friend void DontDestroyOnLoad(Node*);
  friend NodePtr Instantiate(const Node&, Node*, bool);
  explicit Node(std::string name) : _name(std::move(name)), _rect(*this) {}

  void AttachTo(Node* parent, Scene* scene);
  NodePtr DetachFromParent();
  void UpdateActiveInHierarchy(bool parentActive);
  void SetSceneRecursive(Scene* scene);
  void ActivateComponents();
  void DeactivateComponents();
  void DestroyNow();

  std::string _name;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroyed = false;
  bool _destroyPending = false;
  Node* _parent = nullptr;
  Scene* _scene = nullptr;
  std::vector<NodePtr> _children;
  std::vector<std::shared_ptr<Component>> _components;
  RectTransform _rect;
  std::shared_ptr<CancellationSource> _destroySource;
};

// Deep copy of a node: its components (with references inside the copy remapped to the copy) and
// children. Creation and enable hooks of the copy run inside the call. The copy is named after
// the original plus "(Clone)". Without a parent it becomes a root of the active scene.
NodePtr Instantiate(const Node& original, Node* parent = nullptr, bool worldPositionStays = false);
// Destroyed at the end of the frame (at once for a node outside every scene).
void Destroy(Node* node);
void Destroy(Component* component);
void DestroyImmediate(Node* node);
// Keeps a root node alive when the scene changes.
void DontDestroyOnLoad(Node* node);

}  // namespace Engine

#include "platform/core/Component.h"

namespace Engine {

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  auto component = std::make_shared<T>(std::forward<Args>(args)...);
  return static_cast<T*>(AddComponentPtr(std::move(component)));
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : _components)
    if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroyed()) return p;
  return nullptr;
}

template <class T>
T* Node::GetOrAddComponent() {
  if (auto* existing = GetComponent<T>()) return existing;
  return AddComponent<T>();
}

template <class T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : _components)
    if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroyed()) out.push_back(p);
  return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy && IsLive()) return nullptr;
  if (auto* self = GetComponent<T>()) return self;
  for (const auto& child : _children) {
    if (!includeInactive && !child->_activeSelf) continue;
    if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto visit = [&](auto& self, const Node& n) -> void {
    if (!includeInactive && !n._activeSelf) return;
    for (auto* c : n.GetComponents<T>()) out.push_back(c);
    for (const auto& child : n._children) self(self, *child);
  };
  visit(visit, *this);
  return out;
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->_parent)
    if (auto* c = n->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace Engine
