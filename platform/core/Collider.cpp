/*
 * Keeps a static list of enabled colliders and lets each one find its own overlaps by testing
 * against that list. OnEnable and OnDisable maintain the list, and Update compares the partners
 * found now with those in _touching to call the listeners on its own node. The other node's
 * listeners are called by the other collider's Update, so each side keeps its own record of the
 * pair.
 */
#include "platform/core/Collider.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace Engine {
namespace {

// The enabled colliders; a collider whose node went away without disabling it reads as null.
std::vector<Ref<BoxCollider>>& Live() {
  static std::vector<Ref<BoxCollider>> colliders;
  return colliders;
}

bool Holds(const std::vector<Ref<BoxCollider>>& list, const BoxCollider* collider) {
  return std::any_of(list.begin(), list.end(), [collider](const Ref<BoxCollider>& r) { return r.Get() == collider; });
}

}  // namespace

Bounds BoxCollider::WorldBounds() const {
  // All eight corners are needed, since rotation can make any of them the outermost: a unit box
  // turned 45 degrees about one axis becomes about 1.41 wide on the other two.
  const Vec3 h = size * 0.5f;
  const Vec3 corners[8] = {center + Vec3{-h.x, -h.y, -h.z}, center + Vec3{h.x, -h.y, -h.z},
                           center + Vec3{-h.x, h.y, -h.z},  center + Vec3{h.x, h.y, -h.z},
                           center + Vec3{-h.x, -h.y, h.z},  center + Vec3{h.x, -h.y, h.z},
                           center + Vec3{-h.x, h.y, h.z},   center + Vec3{h.x, h.y, h.z}};
  return Bounds::Around(Owner().Rect().LocalToWorld(), corners);
}

void BoxCollider::OnEnable() {
  _touching.clear();
  if (!Holds(Live(), this)) Live().emplace_back(this);
}

void BoxCollider::OnDisable() {
  auto& live = Live();
  // Drops entries whose collider is gone along with this one.
  live.erase(std::remove_if(live.begin(), live.end(),
                            [this](const Ref<BoxCollider>& r) { return !r.Get() || r.Get() == this; }),
             live.end());
  _touching.clear();
}

void BoxCollider::Update() {
  const Bounds mine = WorldBounds();
  std::vector<Ref<BoxCollider>> now;
  for (const auto& ref : std::vector<Ref<BoxCollider>>(Live())) {
    BoxCollider* other = ref.Get();
    if (!other || other == this || !(isTrigger || other->isTrigger)) continue;
    if (mine.Intersects(other->WorldBounds())) now.push_back(ref);
  }
  const auto before = std::move(_touching);
  // Stored before the listeners run, so a listener that disables this collider leaves _touching
  // cleared; the loops use the local lists, exits first.
  _touching = now;
  for (const auto& ref : before)
    if (BoxCollider* other = ref.Get(); other && !Holds(now, other)) Notify(*other, false);
  for (const auto& ref : now)
    if (BoxCollider* other = ref.Get(); other && !Holds(before, other)) Notify(*other, true);
}

void BoxCollider::Notify(BoxCollider& other, bool enter) {
  for (auto* listener : Owner().GetComponents<ITriggerListener>()) {
    if (enter)
      listener->OnTriggerEnter(other);
    else
      listener->OnTriggerExit(other);
  }
}

}  // namespace Engine
