#pragma once
// Starts the in-house analytics library once the attribution SDK is up.
#include "framework/core/Singleton.h"

namespace Marigold {

class LumoMgr : public Loom::Singleton<LumoMgr> {
 public:
  static constexpr const char* FirstInstallTimeKey = "first_install_time_lumo";

  void Initialize() override;
  void Start() {}

 private:
  friend class Loom::Singleton<LumoMgr>;
  LumoMgr() = default;
};

}  // namespace Marigold
