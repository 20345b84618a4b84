#pragma once
// What the hub's start-up and the "custom_revenue" record ask of the remote-configured custom
// events. Their manager registers itself here; until it does, both calls are skipped with a log.
#include <memory>
#include <vector>

#include "services/analytics/AnalyticsConfigs.h"

namespace Third {

class ICustomEventService {
 public:
  virtual ~ICustomEventService() = default;
  virtual void Initialize() = 0;
  // Reloads the revenue totals of the fetched revenue rules.
  virtual void InitRevenueMap(const std::vector<Marigold::CustomEventConfigData>& rules) = 0;
};

struct CustomEventService {
  static void Set(std::shared_ptr<ICustomEventService> service) { Slot() = std::move(service); }
  static ICustomEventService* Get() { return Slot().get(); }

 private:
  static std::shared_ptr<ICustomEventService>& Slot() {
    static std::shared_ptr<ICustomEventService> service;
    return service;
  }
};

}  // namespace Third
