#pragma once
// Screen tracking: whenever a view comes to the top ("UISHOWTOP", raised by the UI
// kit with the view's object name), the event "open_" + the name goes to the default analytics
// channels and the user property "current_scene" becomes the name.
#include <string>

#include "framework/core/EventKit.h"
#include "framework/core/Singleton.h"

namespace Marigold {

class AnalyticsEventManager : public Loom::Singleton<AnalyticsEventManager> {
 public:
  // Base initialisation, then the "UISHOWTOP" subscription.
  void Initialize() override;
  // Base disposal, then the subscription is removed.
  void Dispose() override;
  // Nothing for an empty name.
  void OnUIViewShowAtTop(const std::string& viewName);

 private:
  friend class Loom::Singleton<AnalyticsEventManager>;
  AnalyticsEventManager();

  Loom::EventDelegate<std::string> _onShowAtTop;
};

}  // namespace Marigold
