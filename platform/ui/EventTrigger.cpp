/*
 * Decides which pointer events a trigger takes and passes them to its listeners. ExecuteEvents
 * asks Accepts while it gathers handlers, and an event that gets through comes back by an On
 * method to Fire.
 */
#include "platform/ui/EventTrigger.h"

namespace Engine {

bool EventTrigger::Has(EventTriggerType type) const {
  auto it = _entries.find(type);
  // A key alone is not enough, since Entry adds an event that has no listeners yet.
  return it != _entries.end() && it->second.ListenerCount() > 0;
}

bool EventTrigger::Accepts(std::type_index h) const {
  if (h == typeid(IPointerEnterHandler)) return Has(EventTriggerType::PointerEnter);
  if (h == typeid(IPointerExitHandler)) return Has(EventTriggerType::PointerExit);
  if (h == typeid(IPointerDownHandler)) return Has(EventTriggerType::PointerDown);
  if (h == typeid(IPointerUpHandler)) return Has(EventTriggerType::PointerUp);
  if (h == typeid(IPointerClickHandler)) return Has(EventTriggerType::PointerClick);
  // A drag goes to whoever handles any part of it, so that begin and end reach it too.
  if (h == typeid(IBeginDragHandler) || h == typeid(IDragHandler) || h == typeid(IEndDragHandler))
    return Has(EventTriggerType::BeginDrag) || Has(EventTriggerType::Drag) || Has(EventTriggerType::EndDrag);
  return false;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& d) {
  auto it = _entries.find(type);
  // A trigger with just Drag listeners is also sent begin and end; they find no entry and do
  // nothing.
  if (it != _entries.end()) it->second.Invoke(d);
}

}  // namespace Engine
