#pragma once
// Behaviour attached to a node. Hooks run in this order: Awake (first time the component is in a
// scene and its node active), OnEnable, Start (before its first Update), Update, LateUpdate,
// OnDisable, OnDestroy. Enable and disable fire only on a real change.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Node;
class CloneContext;
class TemplateContext;
template <class T>
class Ref;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  Node* GetNode() const { return _node; }
  Node& Owner() const { return *_node; }
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy of a live scene.
  bool IsActiveAndEnabled() const { return _active; }
  bool IsDestroyed() const { return _destroyed; }
  std::shared_ptr<Component> SharedFromThis() { return shared_from_this(); }
  // The registered type name ("Image", "Button", ...); empty for unregistered types.
  virtual std::string TypeName() const { return {}; }

  // Template support. A component lists its template fields once, as a FieldComponent
  // (platform/core/FieldList.h), and that list drives these three; write them by hand only for
  // what a list cannot say.
  // Reads the fields a template sets. References to other nodes of the same template are child
  // paths, resolved through the context once the whole tree exists.
  virtual void Load(const nlohmann::json& data, TemplateContext& context);
  // A copy for Instantiate; the default refuses (the component is skipped with a log).
  virtual std::shared_ptr<Component> Clone() const { return nullptr; }
  // Remaps references into the original tree to the copy.
  virtual void OnCloned(const CloneContext&) {}

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  // The rect of the node changed size (layout components listen).
  virtual void OnRectTransformChanged() {}

 protected:
  Component() = default;
  Component(const Component& other) : std::enable_shared_from_this<Component>(), _enabled(other._enabled) {}

 private:
  friend class Node;
  friend class Runtime;
  void RefreshActive();
  void RunDestroy();

  Node* _node = nullptr;
  bool _enabled = true;
  bool _active = false;
  bool _awoken = false;
  bool _started = false;
  bool _destroyed = false;
  bool _destroyPending = false;
  int _updateSlot = -1;
};

// Components without template fields can derive from this to get Clone() as a plain copy.
template <class Derived, class Base = Component>
class ClonableComponent : public Base {
 public:
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

// Maps nodes and components of an original tree to their copies during Instantiate.
class CloneContext {
 public:
  Node* Map(Node* original) const;
  Component* Map(Component* original) const;
  template <class T>
  void Remap(Ref<T>& ref) const;

 private:
  friend std::shared_ptr<Node> Instantiate(const Node&, Node*, bool);
  std::unordered_map<const Node*, Node*> _nodes;
  std::unordered_map<const Component*, Component*> _components;
};

}  // namespace Engine

#include "platform/core/Ref.h"

namespace Engine {
template <class T>
void CloneContext::Remap(Ref<T>& ref) const {
  T* target = ref.Get();
  if (!target) return;
  if constexpr (std::is_base_of_v<Node, T>) {
    if (auto* mapped = Map(static_cast<Node*>(target))) ref = Ref<T>(static_cast<T*>(mapped));
  } else {
    if (auto* mapped = Map(static_cast<Component*>(target))) ref = Ref<T>(static_cast<T*>(mapped));
  }
}
}  // namespace Engine
