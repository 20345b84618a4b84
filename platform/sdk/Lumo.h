#pragma once
// Stand-in of the Lumo in-house analytics library, with the operations of its bridge in their
// argument order. Pushed events and attributions are appended to the channel log "lumo", with
// whether the library had been started; the properties arrive as one JSON text (kept as an
// object when it parses, else as the text).
#include <optional>
#include <string>

namespace Engine::Sdk {

class Lumo {
 public:
  static void Init(int appId, const std::optional<std::string>& afId);
  static void Start();
  static void SetInstallTime(bool firstInstall, long long installTime);
  static void SetNetworkUrl(const std::optional<std::string>& url);
  static void EnableLog(bool enabled);
  static void PushEvent(const std::string& eventName, const std::optional<std::string>& properties);
  static void PushAttribution(const std::optional<std::string>& conversion, const std::optional<std::string>& campaign,
                              const std::optional<std::string>& mediaSource, const std::optional<std::string>& adGroup,
                              const std::optional<std::string>& adName, const std::optional<std::string>& other);
  static void Flush();
  static std::string GetVersion();

  static bool IsStarted();
};

}  // namespace Engine::Sdk
