#pragma once
// Pointer events over the UI. Each frame the event system takes the pointer changes of the
// frame, raycasts every hit-testing graphic under each pointer (topmost first) and sends:
// down to the first object up the hit's parents that handles it; up and click to the object
// that was pressed (a click only when the release is over it); drags to the first drag handler
// above the pressed hit, starting past the drag threshold (10 reference pixels), which cancels
// the click of that press. Every handler component on the receiving object runs.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiFrame.h"

namespace Engine {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;  // pixels, y up
  Vec2 delta;     // since the last event of this pointer
  Vec2 pressPosition;
  Vec2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<Node> pointerEnter;     // the object the pointer is over
  Ref<Node> pointerPress;     // the object that took the press
  Ref<Node> rawPointerPress;  // the hit of the press
  Ref<Node> pointerDrag;      // the object that takes the drag
  Ref<Node> lastPress;
  std::vector<Ref<Node>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool pointerHeld = false;  // between down and up
  int clickCount = 0;
  double clickTime = 0;
  bool used = false;
  void Use() { used = true; }
};

struct BaseEventData {
  bool used = false;
  void Use() { used = true; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData&) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData&) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData&) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData&) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData&) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData&) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData&) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData&) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData&) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData&) = 0;
};

// A component that takes only some of the events its interfaces offer (an event trigger
// handles the kinds it has entries for).
class IEventFilter {
 public:
  virtual ~IEventFilter() = default;
  virtual bool Accepts(std::type_index handler) const = 0;
};

namespace ExecuteEvents {

// Enabled, active components of `node` that handle H.
template <class H>
std::vector<std::shared_ptr<Component>> Handlers(const Node* node) {
  std::vector<std::shared_ptr<Component>> out;
  if (!node || node->IsDestroyed() || !node->ActiveInHierarchy()) return out;
  for (const auto& c : node->Components()) {
    if (!c->IsActiveAndEnabled() || !dynamic_cast<H*>(c.get())) continue;
    if (auto* filter = dynamic_cast<IEventFilter*>(c.get()); filter && !filter->Accepts(typeid(H))) continue;
    out.push_back(c);
  }
  return out;
}

template <class H>
bool CanHandle(const Node* node) {
  return !Handlers<H>(node).empty();
}

// The first object from `node` up its parents that handles H.
template <class H>
Node* GetEventHandler(Node* node) {
  for (Node* n = node; n; n = n->Parent())
    if (CanHandle<H>(n)) return n;
  return nullptr;
}

// Runs every H handler of `node`; false when it has none.
template <class H, class Data>
bool Execute(Node* node, Data& data, void (H::*method)(Data&)) {
  auto handlers = Handlers<H>(node);
  for (auto& c : handlers)
    if (!c->IsDestroyed() && c->IsActiveAndEnabled()) (dynamic_cast<H*>(c.get())->*method)(data);
  return !handlers.empty();
}

// Runs the handlers of the first object up from `node` that has any; returns that object.
template <class H, class Data>
Node* ExecuteHierarchy(Node* node, Data& data, void (H::*method)(Data&)) {
  Node* target = GetEventHandler<H>(node);
  if (target) Execute(target, data, method);
  return target;
}

}  // namespace ExecuteEvents

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* Current() { return s_current; }

  // Sends the pointer events of this frame (the UI system calls it after Input::BeginFrame).
  void Process();
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);

  // Every hit-testing graphic under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPosition);
  // Drag threshold in screen pixels (10 reference pixels at this screen's scale).
  float DragThreshold() const;
  // Whether the pointer (any when -1) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  PointerEventData* PointerData(int pointerId);

  Node* CurrentSelected() const { return _selected.Get(); }
  // Deselects the old object and selects the new one (either may be null).
  void SetSelected(Node* node);

 private:
  static EventSystem* s_current;
  void ProcessDown(PointerEventData& data);
  void ProcessMove(PointerEventData& data, bool pressed);
  void ProcessUp(PointerEventData& data);
  void UpdateHover(PointerEventData& data, Node* over);
  void Raycast(PointerEventData& data);
  std::vector<std::unique_ptr<PointerEventData>> _pointers;
  Ref<Node> _selected;
  bool _enabled = true;
  std::uint64_t _frameBuilt = ~0ull;
  UiFrame _frame;
};

}  // namespace Engine
