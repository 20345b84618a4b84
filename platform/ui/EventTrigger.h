/*
 * Keeps one multi-listener event per pointer event kind and offers itself to the event system
 * through the handler interfaces. The On methods forward to Fire with their kind, and the private
 * map is the state that Has, Accepts and Fire all read. Changing the listeners therefore changes
 * at once which events the node takes.
 */
#pragma once
// EventTrigger: callbacks for pointer events on its node, by event kind. It takes only the kinds
// it has callbacks for, so a trigger with down and up entries does not swallow drags meant for a
// scroll view above it.
#include <map>

#include "platform/core/Node.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

// A new kind needs its handler interface on the class, an On method that fires it, and a line in
// Accepts; without that line it is refused.
enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag
};

class EventTrigger : public ClonableComponent<EventTrigger>,
                     public IEventFilter,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  std::string TypeName() const override { return "EventTrigger"; }

  // Creates the event when the kind has none. Later additions of other kinds leave the reference
  // valid, as map nodes don't move.
  UiEvent<PointerEventData&>& Entry(EventTriggerType type) { return _entries[type]; }
  int AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    return _entries[type].AddListener(std::move(fn));
  }
  // Destroys the events themselves, so references taken from Entry are dead afterwards.
  void RemoveAllListeners() { _entries.clear(); }
  bool Has(EventTriggerType type) const;

  bool Accepts(std::type_index handler) const override;
  void OnPointerEnter(PointerEventData& d) override { Fire(EventTriggerType::PointerEnter, d); }
  void OnPointerExit(PointerEventData& d) override { Fire(EventTriggerType::PointerExit, d); }
  void OnPointerDown(PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
  void OnBeginDrag(PointerEventData& d) override { Fire(EventTriggerType::BeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
  void OnEndDrag(PointerEventData& d) override { Fire(EventTriggerType::EndDrag, d); }

 private:
  void Fire(EventTriggerType type, PointerEventData& d);
  std::map<EventTriggerType, UiEvent<PointerEventData&>> _entries;
};

}  // namespace Engine
