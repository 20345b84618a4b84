#pragma once
// Remote-configuration records of the content: the level catalogue's generation by server
// environment ("release_gateway", "qa_gateway", "debug_gateway") and the content hosts ("cdn").
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/LocalStorageKit.h"
#include "game/data/Define.h"
#include "platform/core/Task.h"
#include "services/remote/RemoteConfigBase.h"

namespace Marigold {

class GatewayConfig : public Third::RemoteConfigBase<GatewayConfig> {
 public:
  // The server environment the debug menu stores (1 Release, 2 Qa, 3 Debug; default 1).
  static constexpr const char* GatewayModeKey = Loom::LocalStorageKit::kGatewayModeKey;

  GatewayConfig();
  std::string mainline_db_generation;                 // default: the settings asset's "MainlineGeneration"
  std::optional<std::string> language_db_generation;  // only logged

  // By the stored server environment; "" for an unknown one.
  std::string GetKey() const override;
  void ResetData();
  // A generation becomes a file name: one that is not a safe name is not used.
  void CheckValues() override;

 protected:
  void FetchComplete(bool success) override;

 private:
  void ReloadConfigPackage();
  static Engine::Task<void> ReloadMainline(std::string generation);
  // One catalogue reload at a time in the process.
  static inline bool _isReloadingMainline = false;
};

class CDNConfig : public Third::RemoteConfigBase<CDNConfig> {
 public:
  CDNConfig();
  std::string cdn;          // default: the current content host
  std::string cdnFallback;  // default: the current fallback host

  std::string GetKey() const override { return Define::RemoteConfig::CDN; }
  // A host other than the current one is taken only as an absolute https address.
  void CheckValues() override;

 protected:
  void FetchComplete(bool success) override;
};

THIRD_JSON_FIELDS(GatewayConfig, enable, mainline_db_generation, language_db_generation)
THIRD_JSON_FIELDS(CDNConfig, enable, cdn, cdnFallback)

}  // namespace Marigold
