#pragma once
// The facade of the in-house analytics library. Its operations forward, in their argument order,
// to the library's bridge; event properties cross it as one compact JSON text written by
// AnalysisCustomSDK::Json.
#include <optional>
#include <string>

#include "services/analytics/Params.h"

namespace AnalysisCustomSDK {

class AnalysisCustom {
 public:
  static void Init(int appId, const std::string& afId);
  static void Start();
  static void SetInstallTime(bool firstInstall, long long installTime);
  static void SetNetworkHost(const std::string& url);
  static void EnableLog(bool value);
  // Null properties cross the bridge as null.
  static void PushEvent(const std::string& eventName, const Third::Params* properties);
  // "conversion", "campaign", "mediaSource", "adGroup" and "adName" go as texts ("" when absent,
  // null when not a text), then the whole map as JSON.
  static void PushAttribution(const Third::Params& properties);
  static void Flush();
  static std::string GetVersion();
  static std::string Serilize(const Third::Params& properties);
};

// The bridge's own JSON writer, kept beside nlohmann on purpose: the text that crosses the bridge
// is fixed to the letter (keys in the map's order, "\u" escapes for every character outside 32..126,
// DEL included, a float written as its own shortest text), and nlohmann's dump gives none of
// those three.
struct Json {
  // Compact JSON: strings escape '"', '\\', \b \f \n \r \t, keep 32..126 and write every other
  // character as \u and four lower-case hexadecimal digits (UTF-16 units); NaN and infinities,
  // which JSON cannot hold, are written as null.
  static std::string Serialize(const Third::Value& value);
  static std::string Serialize(const Third::Params& properties);
};

}  // namespace AnalysisCustomSDK
