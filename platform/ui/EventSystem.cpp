/*
 * Turns the frame's pointer events into handler calls on nodes. Process finds or creates the state
 * kept for each pointer id, raycasts at the event's position, and passes the result through hover,
 * press, move or release handling. That state lives in _pointers from one event to the next, and
 * so links a press with its later drag, release and click. Handlers run in the middle of these
 * steps and can change it, so node references are read again after some calls.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"

namespace Engine {
namespace {

// Returns null when either node is null or they share no ancestor; UpdateHover then walks each
// chain up to its root.
Node* CommonAncestor(Node* a, Node* b) {
  for (Node* x = a; x; x = x->Parent())
    if (b && b->IsChildOf(x)) return x;
  return nullptr;
}

double Now() { return Runtime::Current() ? Runtime::Current()->UnscaledTime() : 0.0; }

}  // namespace

EventSystem* EventSystem::s_current = nullptr;

EventSystem::EventSystem() {
  if (s_current) LogWarning("a second event system replaces the current one");
  // The newest instance becomes current. The destructor clears the pointer only if it still names
  // the dying instance, so destroying a replaced one leaves its successor in place.
  s_current = this;
}

EventSystem::~EventSystem() {
  if (s_current == this) s_current = nullptr;
}

void EventSystem::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Presses and drags in progress are forgotten, so each pointer starts with new state once events
  // are processed again.
  if (!enabled) _pointers.clear();
}

PointerEventData* EventSystem::PointerData(int pointerId) {
  for (auto& p : _pointers)
    if (p->pointerId == pointerId) return p.get();
  return nullptr;
}

float EventSystem::DragThreshold() const {
  Vec2 screen = CameraView::CurrentScreen();
  // Ten pixels at 1080x1920, scaled by the tighter axis: a 540x1920 screen gives 5.
  return 10.0f * std::min(screen.x / 1080.0f, screen.y / 1920.0f);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPosition) {
  // Canvases are brought up to date before the frame is built, so the hits match the current
  // layout.
  Canvas::ForceUpdateCanvases();
  _frame.Build();
  return _frame.RaycastAll(screenPosition);
}

// A negative id matches any pointer. The answer comes from each pointer's latest stored raycast,
// not from a new one.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (const auto& p : _pointers)
    if ((pointerId < 0 || p->pointerId == pointerId) && p->pointerCurrentRaycast.IsValid()) return true;
  return false;
}

void EventSystem::SetSelected(Node* node) {
  Node* old = _selected.Get();
  if (old == node) return;
  // Stored before the handlers run, so a handler that selects the same node again returns at the
  // check above instead of recursing.
  _selected = Ref<Node>(node);
  BaseEventData e;
  if (old) ExecuteEvents::Execute(old, e, &IDeselectHandler::OnDeselect);
  if (node) ExecuteEvents::Execute(node, e, &ISelectHandler::OnSelect);
}

void EventSystem::Raycast(PointerEventData& data) {
  auto hits = RaycastAll(data.position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::UpdateHover(PointerEventData& data, Node* over) {
  Node* old = data.pointerEnter.Get();
  if (old == over) return;
  // Nodes shared by both chains get neither call: moving from A/B/C to A/B/D exits C and enters D.
  // Exits all run before enters, each from the innermost node outwards.
  Node* common = CommonAncestor(old, over);
  for (Node* n = old; n && n != common; n = n->Parent()) {
    ExecuteEvents::Execute(n, data, &IPointerExitHandler::OnPointerExit);
    std::erase_if(data.hovered, [n](const Ref<Node>& h) { return h.Get() == n || !h; });
  }
  data.pointerEnter = Ref<Node>(over);
  for (Node* n = over; n && n != common; n = n->Parent()) {
    ExecuteEvents::Execute(n, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.push_back(Ref<Node>(n));
  }
}

void EventSystem::ProcessDown(PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.used = false;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  Node* hit = data.pointerCurrentRaycast.Get();
  // Pressing outside the selected object clears the selection, while pressing inside it does not.
  // Nothing is selected here; that is left to the handlers.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != CurrentSelected()) SetSelected(nullptr);
  Node* pressed = ExecuteEvents::ExecuteHierarchy(hit, data, &IPointerDownHandler::OnPointerDown);
  // A node that handles only clicks still has to count as pressed, or ProcessUp would find nothing
  // to click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  double now = Now();
  // The gap is measured from the previous press, so presses on one node at 0, 0.2 and 0.4 seconds
  // count 1, 2 and 3, even though the first and third are 0.4 apart.
  if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < 0.3)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = Ref<Node>(pressed);
  data.rawPointerPress = Ref<Node>(hit);
  // Looked up separately from the press, so a button inside a draggable list can be pressed while
  // the list is the drag target.
  data.pointerDrag = Ref<Node>(ExecuteEvents::GetEventHandler<IDragHandler>(hit));
  // Runs before any movement is judged, so the handler can clear useDragThreshold and have the
  // drag begin on the next move.
  if (Node* drag = data.pointerDrag.Get())
    ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessMove(PointerEventData& data, bool pressed) {
  if (!pressed) return;
  Node* drag = data.pointerDrag.Get();
  if (!drag) return;
  if (!data.dragging &&
      (!data.useDragThreshold || Vec2::Distance(data.pressPosition, data.position) >= DragThreshold())) {
    ExecuteEvents::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
    // The drag takes the press: no click for it, and a pressed object that is not the dragged
    // one is released now.
    data.eligibleForClick = false;
    if (Node* press = data.pointerPress.Get(); press && press != drag) {
      ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
    }
  }
  // The move that starts a drag also delivers its first OnDrag. The target is read again because
  // OnBeginDrag may have changed it.
  if (data.dragging && (drag = data.pointerDrag.Get())) ExecuteEvents::Execute(drag, data, &IDragHandler::OnDrag);
}

void EventSystem::ProcessUp(PointerEventData& data) {
  Node* press = data.pointerPress.Get();
  if (press) ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
  // A click needs the release to be over the same click handler that was pressed, and no drag to
  // have started. The order is up, click, end of drag.
  Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.Get());
  press = data.pointerPress.Get();
  if (press && press == clickHandler && data.eligibleForClick)
    ExecuteEvents::Execute(press, data, &IPointerClickHandler::OnPointerClick);
  if (Node* drag = data.pointerDrag.Get(); drag && data.dragging)
    ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
  // Kept for the click count of the next press. It is null if a drag released the press early, so
  // that press starts again at 1.
  data.lastPress = Ref<Node>(press);
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  data.dragging = false;
}

void EventSystem::Process() {
  if (!_enabled) return;
  const auto events = Input::PointerEvents();  // handlers may inject more for the next frame
  if (!events.empty()) Canvas::ForceUpdateCanvases();
  for (const auto& ev : events) {
    PointerEventData* state = PointerData(ev.id);
    if (!state) {
      _pointers.push_back(std::make_unique<PointerEventData>());
      state = _pointers.back().get();
      state->pointerId = ev.id;
      // A new pointer starts at the event's position, which makes its first delta zero.
      state->position = ev.position;
    }
    state->delta = ev.position - state->position;
    state->position = ev.position;
    // Rebuilt for each event, because handlers of an earlier event in the same batch may have
    // changed what can be hit.
    _frame.Build();
    auto hits = _frame.RaycastAll(ev.position);
    state->pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    Node* over = state->pointerCurrentRaycast.Get();
    switch (ev.kind) {
      case PointerEvent::Kind::Down:
        // Hover is updated first, so a node receives its enter call before the press, also for a
        // finger that was not over anything until now.
        UpdateHover(*state, over);
        ProcessDown(*state);
        state->pointerHeld = true;
        break;
      case PointerEvent::Kind::Move:
        UpdateHover(*state, over);
        ProcessMove(*state, state->pointerHeld);
        break;
      case PointerEvent::Kind::Up:
        ProcessUp(*state);
        state->pointerHeld = false;
        // A lifted finger leaves what it was over; the mouse stays where it is.
        UpdateHover(*state, ev.id == 0 ? over : nullptr);
        break;
    }
  }
}

}  // namespace Engine
