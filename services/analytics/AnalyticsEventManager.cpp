/*
 * Reports views that come to the top as an analytics event and as the current-scene user property.
 * Initialize subscribes to the UI event and Dispose ends the subscription; in between, the bus
 * drives OnUIViewShowAtTop.
 */
#include "services/analytics/AnalyticsEventManager.h"

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "services/analytics/Analytics.h"

namespace Marigold {

// Kept as a member so that RemoveEvent gets the same delegate that AddEvent got.
AnalyticsEventManager::AnalyticsEventManager()
    : _onShowAtTop([this](const std::string& viewName) { OnUIViewShowAtTop(viewName); }) {}

void AnalyticsEventManager::Initialize() {
  Singleton::Initialize();
  if (auto* bus = Loom::App::Event()) {
    bus->RemoveEvent(Loom::Define::Event::OnUIViewShowAtTop, _onShowAtTop);  // a second call replaces the first
    bus->AddEvent(Loom::Define::Event::OnUIViewShowAtTop, _onShowAtTop);
  }
}

void AnalyticsEventManager::Dispose() {
  Singleton::Dispose();
  if (auto* bus = Loom::App::Event()) bus->RemoveEvent(Loom::Define::Event::OnUIViewShowAtTop, _onShowAtTop);
}

void AnalyticsEventManager::OnUIViewShowAtTop(const std::string& viewName) {
  if (viewName.empty()) return;
  Third::Analytics::Track("open_" + viewName);
  Third::Analytics::SetUserProperty("current_scene", viewName);
}

}  // namespace Marigold
