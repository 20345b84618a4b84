#pragma once
// The scene component that starts the attribution SDK (and, after it, the in-house analytics)
// and receives its conversion results. Its fields come from the settings ("sdk.gannet.*"):
// dev_key, app_id, is_debug, get_conversion_data. Templates name it "GannetObjectScript".
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/Gannet.h"
#include "services/analytics/Params.h"

namespace Third {

class GannetObjectScript : public Engine::ClonableComponent<GannetObjectScript>,
                           public Engine::Sdk::IConversionListener {
 public:
  static constexpr const char* GannetBackInfo = "GANNET_BACK_INFO";

  std::string androidKey;
  std::string iosKey;
  std::string appID;
  bool isDebug = false;
  bool getConversionData = true;

  // Every attribution record received in this process.
  static std::vector<Params>& conversionDataList();
  // The live component, null until one is created.
  static GannetObjectScript* Instance();
  static void RegisterComponentType();

  std::string TypeName() const override { return "GannetObjectScript"; }
  void Awake() override;
  void Initialize();

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

 private:
  static Engine::Ref<GannetObjectScript>& Live();
};

}  // namespace Third
