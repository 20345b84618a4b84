#pragma once
// Stand-in of the Quill social SDK: initialisation after the knob "stand_ins.quill.init_delay"
// (0.1 s); app events and purchases are appended to the channel log "quill".
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine::Sdk {

class Quill {
 public:
  static constexpr const char* ParameterCurrency = "currency";
  static constexpr const char* ParameterContentType = "content_type";

  static bool IsInitialized();
  // onHideStage(isGameShown) runs when the SDK covers the game or gives it back.
  static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideStage);
  static void ActivateApp();
  static void SetAdvertiserIdCollectionEnabled(bool enabled);
  static void SetAutoLogAppEventsEnabled(bool enabled);
  static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                          const nlohmann::ordered_json& parameters);
  static void LogPurchase(double amount, const std::string& currency, const nlohmann::ordered_json& parameters);

  // Tests: the SDK covers the game (false) or gives it back (true).
  static void SetGameShown(bool isGameShown);
};

}  // namespace Engine::Sdk
