#pragma once
// ScrollRect: drags its content inside a viewport, horizontally and/or vertically. Released, the
// content keeps moving (inertia, slowed by the deceleration rate per second) and, past its
// bounds, springs back (elastic) or stops at them (clamped). Runs on unscaled frame time.
// Disabling it ends a drag and stops the motion.
#include "platform/core/Node.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiEvent.h"
#include "platform/core/FieldList.h"

namespace Engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public FieldComponent<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  std::string TypeName() const override { return "ScrollRect"; }
  static auto FieldList() {
    return std::tuple{Field("content", &ScrollRect::_content),
                      Field("viewport", &ScrollRect::_viewport),
                      Field("horizontal", &ScrollRect::horizontal),
                      Field("vertical", &ScrollRect::vertical),
                      Field("movementType", &ScrollRect::movementType, Names("Unrestricted", "Elastic", "Clamped")),
                      Field("elasticity", &ScrollRect::elasticity),
                      Field("inertia", &ScrollRect::inertia),
                      Field("decelerationRate", &ScrollRect::decelerationRate),
                      Kept(&ScrollRect::_onValueChanged)};
  }
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  Node* Content() const { return _content.Get(); }
  void SetContent(Node* n) { _content = Ref<Node>(n); }
  // The rect that shows the content (the scroll rect's own when unset).
  Node* Viewport() const { return _viewport ? _viewport.Get() : GetNode(); }
  void SetViewport(Node* n) { _viewport = Ref<Node>(n); }
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  Vec2 Velocity() const { return _velocity; }
  void SetVelocity(Vec2 v) { _velocity = v; }
  void StopMovement() { _velocity = {}; }
  bool IsDragging() const { return _dragging; }
  // 0 at the left / bottom end, 1 at the right / top end.
  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 v);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
  // Called with the normalised position whenever the content moves.
  UiEvent<Vec2>& OnValueChanged() { return _onValueChanged; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
  };
  void UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedAxis(float value, int axis);
  bool LocalPointer(const PointerEventData& data, Vec2& local) const;
  void NotifyIfMoved();

  Ref<Node> _content, _viewport;
  Vec2 _velocity;
  bool _dragging = false;
  Vec2 _pointerStart, _contentStart;
  Bounds _view, _contentBounds;
  Vec2 _prevPosition;
  Bounds _prevContentBounds, _prevView;
  bool _hasPrev = false;
  UiEvent<Vec2> _onValueChanged;
};

// Moves `current` towards `target` like a critically damped spring reaching it in about
// `smoothTime` seconds; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

}  // namespace Engine
