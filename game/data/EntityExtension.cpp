/*
 * Replays child animations, copies nodes, and destroys nodes or components after a delay. Both
 * delayed forms start the same coroutine and do not await it, so they return at once. The
 * coroutine keeps Engine::Ref handles instead of raw pointers and resolves its target again after
 * the wait.
 */
#include "game/data/EntityExtension.h"

#include "platform/core/Task.h"
#include "platform/ui/Effects.h"

namespace Marigold {

namespace {

// Waits on the scaled clock; a target destroyed meanwhile ends the wait without doing anything.
// With a component, only that component is destroyed.
Engine::Task<void> DestroyLater(Engine::Ref<Engine::Node> node, Engine::Ref<Engine::Component> component,
                                bool componentOnly, float seconds) {
  Engine::Node* host = node.Get();
  if (!host) co_return;
  try {
    // The wait is bound to the host node even when only a component is to go, since destroying the
    // node takes the component with it.
    co_await Engine::Delay(seconds, false, host->DestroyToken());
  } catch (const Engine::OperationCanceled&) {
    co_return;
  }
  if (componentOnly) {
    // The component may have been removed alone while its node lived on, which the token does not
    // report, so it is looked up again.
    if (auto* live = component.Get()) Engine::Destroy(live);
  } else if (auto* live = node.Get()) {
    Engine::Destroy(live);
  }
}

}  // namespace

void EntityExtension::RestartChildAnimation(Engine::Node* node) {
  if (!node) return;
  for (const Engine::NodePtr& child : node->Children())
    if (auto* clip = child->GetComponent<Engine::ClipAnimation>()) {
      clip->Stop();
      clip->Play();
      return;
    }
}

void EntityExtension::DestroyNodeAfterDelay(Engine::Node* node, float seconds) {
  DestroyLater(Engine::Ref<Engine::Node>(node), {}, false, seconds).Forget();
}

void ObjectExtension::DestroyComponentAfterDelay(Engine::Component* component, float seconds) {
  // The component is dereferenced here and must not be null; a null node, by contrast, simply ends
  // the coroutine.
  DestroyLater(Engine::Ref<Engine::Node>(component->GetNode()), Engine::Ref<Engine::Component>(component), true,
               seconds)
      .Forget();
}

Engine::NodePtr ObjectExtension::InstantiateNode(const Engine::Node& original, Engine::Node* parent,
                                                 bool worldPositionStays) {
  return Engine::Instantiate(original, parent, worldPositionStays);
}

Engine::NodePtr ObjectExtension::Instantiate(const Engine::Node& original, Engine::Vec3 position,
                                             Engine::Vec3 eulerRotation, Engine::Node* parent) {
  auto copy = Engine::Instantiate(original, parent, false);
  // The position is in world space and is set after parenting; the rotation is relative to the
  // parent.
  copy->Rect().SetPosition(position);
  copy->Rect().SetLocalEulerAngles(eulerRotation);
  return copy;
}

}  // namespace Marigold
