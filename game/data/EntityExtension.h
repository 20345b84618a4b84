#pragma once
// Fluent operations on scene objects and components. Most return what they were given, so that
// calls chain: EntityExtension::Show(node)->... The component forms act on the component's node
// and return the component.
#include <concepts>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Node.h"

namespace Marigold {

namespace EntityExtension {

inline Engine::Node* Show(Engine::Node* node) {
  node->SetActive(true);
  return node;
}
inline Engine::Node* Hide(Engine::Node* node) {
  node->SetActive(false);
  return node;
}
template <std::derived_from<Engine::Component> T>
T* Show(T* component) {
  Show(component->GetNode());
  return component;
}
template <std::derived_from<Engine::Component> T>
T* Hide(T* component) {
  Hide(component->GetNode());
  return component;
}

inline Engine::Node* Layer(Engine::Node* node, int layer) {
  node->SetLayer(layer);
  return node;
}
template <std::derived_from<Engine::Component> T>
T* Layer(T* component, int layer) {
  Layer(component->GetNode(), layer);
  return component;
}

// The bit of the node's layer is set in the mask.
inline bool IsInLayerMask(const Engine::Node* node, int layerMask) {
  return ((static_cast<unsigned>(layerMask) >> node->Layer()) & 1u) != 0;
}
template <std::derived_from<Engine::Component> T>
bool IsInLayerMask(const T* component, int layerMask) {
  return IsInLayerMask(component->GetNode(), layerMask);
}

template <std::derived_from<Engine::Component> C>
C* GetOrAddComponent(Engine::Node* node) {
  return node->GetOrAddComponent<C>();
}
template <std::derived_from<Engine::Component> C, std::derived_from<Engine::Component> T>
C* GetOrAddComponent(T* component) {
  return component->GetNode()->template GetOrAddComponent<C>();
}

// Replays the first clip animation among the node's children; a null node does nothing.
void RestartChildAnimation(Engine::Node* node);

// Destroys the component's node (at the end of the frame).
template <std::derived_from<Engine::Component> T>
void DestroyEntity(T* component) {
  Engine::Destroy(component->GetNode());
}
// Destroys the component's node after the delay (scaled game time), unless it is gone by then.
void DestroyNodeAfterDelay(Engine::Node* node, float seconds);
template <std::derived_from<Engine::Component> T>
T* DestroyEntityAfterDelay(T* component, float seconds) {
  DestroyNodeAfterDelay(component->GetNode(), seconds);
  return component;
}
// The same, accepting a missing or destroyed component.
template <std::derived_from<Engine::Component> T>
void DestroyEntityGracefully(T* component) {
  if (component && !component->IsDestroyed() && component->GetNode() && !component->GetNode()->IsDestroyed())
    DestroyEntity(component);
}
template <std::derived_from<Engine::Component> T>
T* DestroyEntityAfterDelayGracefully(T* component, float seconds) {
  if (component && !component->IsDestroyed() && component->GetNode() && !component->GetNode()->IsDestroyed())
    DestroyEntityAfterDelay(component, seconds);
  return component;
}

}  // namespace EntityExtension

namespace LayerMaskUtility {
inline bool IsInLayerMask(const Engine::Node* node, int layerMask) {
  return EntityExtension::IsInLayerMask(node, layerMask);
}
}  // namespace LayerMaskUtility

namespace LayerMaskExtension {
inline bool ContainsEntity(int layerMask, const Engine::Node* node) {
  return EntityExtension::IsInLayerMask(node, layerMask);
}
}  // namespace LayerMaskExtension

// Operations on nodes and components as engine objects.
namespace ObjectExtension {

template <class T, class F>
T* ApplySelfTo(T* object, F&& action) {
  if constexpr (std::is_constructible_v<bool, const F&>) {
    if (!static_cast<bool>(action)) return object;
  }
  action(object);
  return object;
}

template <class T, class U>
T* As(U* object) {
  return dynamic_cast<T*>(object);
}

inline void DestroySelf(Engine::Node* node) { Engine::Destroy(node); }
inline void DestroySelf(Engine::Component* component) { Engine::Destroy(component); }
void DestroyComponentAfterDelay(Engine::Component* component, float seconds);

template <class T>
T* DestroySelfAfterDelay(T* object, float seconds) {
  if constexpr (std::derived_from<T, Engine::Node>)
    EntityExtension::DestroyNodeAfterDelay(object, seconds);
  else
    DestroyComponentAfterDelay(object, seconds);
  return object;
}
template <class T>
T* DestroySelfGracefully(T* object) {
  if (object && !object->IsDestroyed()) DestroySelf(object);
  return object;
}
template <class T>
T* DestroySelfAfterDelayGracefully(T* object, float seconds) {
  if (object && !object->IsDestroyed()) DestroySelfAfterDelay(object, seconds);
  return object;
}

inline Engine::Node* DontDestroyOnLoad(Engine::Node* node) {
  Engine::DontDestroyOnLoad(node);
  return node;
}

// A copy of the node, or of the component's node (answering the copy's matching component).
Engine::NodePtr InstantiateNode(const Engine::Node& original, Engine::Node* parent, bool worldPositionStays);
template <std::derived_from<Engine::Component> T>
T* MatchingComponent(const T& original, const Engine::Node& copy) {
  const auto originals = original.Owner().template GetComponents<T>();
  const auto copies = copy.GetComponents<T>();
  for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
    if (originals[i] == &original) return copies[i];
  return nullptr;
}

inline Engine::NodePtr Instantiate(const Engine::Node& original) { return InstantiateNode(original, nullptr, false); }
// Placed at the world position with the rotation (Euler degrees), under the parent when given.
Engine::NodePtr Instantiate(const Engine::Node& original, Engine::Vec3 position, Engine::Vec3 eulerRotation,
                            Engine::Node* parent = nullptr);
inline Engine::NodePtr InstantiateWithParent(const Engine::Node& original, Engine::Node* parent,
                                             bool worldPositionStays = false) {
  return InstantiateNode(original, parent, worldPositionStays);
}
template <std::derived_from<Engine::Component> T>
T* Instantiate(const T& original) {
  return MatchingComponent(original, *InstantiateNode(original.Owner(), nullptr, false));
}
template <std::derived_from<Engine::Component> T>
T* InstantiateWithParent(const T& original, Engine::Node* parent, bool worldPositionStays = false) {
  return MatchingComponent(original, *InstantiateNode(original.Owner(), parent, worldPositionStays));
}

inline Engine::Node* Name(Engine::Node* node, std::string name) {
  node->SetName(std::move(name));
  return node;
}

}  // namespace ObjectExtension

namespace BehaviourExtension {
template <std::derived_from<Engine::Component> T>
T* Enable(T* component) {
  component->SetEnabled(true);
  return component;
}
template <std::derived_from<Engine::Component> T>
T* Disable(T* component) {
  component->SetEnabled(false);
  return component;
}
}  // namespace BehaviourExtension

}  // namespace Marigold
