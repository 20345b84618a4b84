#pragma once
// Box colliders with trigger callbacks. Each frame every enabled collider compares its world box
// (the local box through its node's world matrix, as an axis-aligned box) with the others'; when
// either of a pair is a trigger, the components of its node that implement ITriggerListener hear
// OnTriggerEnter when the boxes start to overlap and OnTriggerExit when they stop. A collider
// that goes away ends its overlaps without an exit call.
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Ref.h"

namespace Engine {

class BoxCollider;

class ITriggerListener {
 public:
  virtual ~ITriggerListener() = default;
  virtual void OnTriggerEnter(BoxCollider& other) = 0;
  virtual void OnTriggerExit(BoxCollider& other) = 0;
};

class BoxCollider : public FieldComponent<BoxCollider> {
 public:
  std::string TypeName() const override { return "BoxCollider"; }
  static auto FieldList() {
    return std::tuple{Field("center", &BoxCollider::center), Field("size", &BoxCollider::size),
                      Field("isTrigger", &BoxCollider::isTrigger)};
  }

  Vec3 center{};
  Vec3 size{1, 1, 1};
  bool isTrigger = false;

  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void Update() override;

 private:
  void Notify(BoxCollider& other, bool enter);

  std::vector<Ref<BoxCollider>> _touching;  // the colliders this one overlaps, as last seen
};

}  // namespace Engine
