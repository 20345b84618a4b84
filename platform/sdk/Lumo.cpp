/*
 * Records each analytics call in the journal, and writes pushed events and attributions to the
 * channel log too. Start only sets a flag: pushes made before it are still written, marked with
 * "started" false. Missing optional texts are kept as JSON null, which tells them apart from empty
 * strings.
 */
#include "platform/sdk/Lumo.h"

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {
namespace {

constexpr const char* kSdk = "lumo";

struct State {
  bool started = false;
};

State& Current() { return EpochState<State>(); }

// Both branches name the JSON type because the conditional needs a common type for a string and a
// null.
nlohmann::ordered_json Text(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

void Lumo::Init(int appId, const std::optional<std::string>& afId) {
  Journal::Record(kSdk, "init", {{"appId", appId}, {"afId", afId ? nlohmann::json(*afId) : nlohmann::json(nullptr)}});
}

void Lumo::Start() {
  Journal::Record(kSdk, "start");
  Current().started = true;
}

void Lumo::SetInstallTime(bool firstInstall, long long installTime) {
  Journal::Record(kSdk, "setInstallTime", {{"firstInstall", firstInstall}, {"installTime", installTime}});
}

void Lumo::SetNetworkUrl(const std::optional<std::string>& url) {
  Journal::Record(kSdk, "setNetworkUrl", {{"url", url ? nlohmann::json(*url) : nlohmann::json(nullptr)}});
}

void Lumo::EnableLog(bool enabled) { Journal::Record(kSdk, "enableLog", {{"enabled", enabled}}); }

// The two records differ on purpose of use: the journal keeps the properties as the text that came
// in, while the channel line holds the parsed value.
void Lumo::PushEvent(const std::string& eventName, const std::optional<std::string>& properties) {
  nlohmann::ordered_json line{{"event", eventName}, {"started", Current().started}};
  if (properties) {
    auto parsed = Engine::ParseJson<nlohmann::ordered_json>(*properties);
    // The text {"a":1} is stored as an object, while a text that does not parse, such as abc, is
    // stored as the string "abc". Any valid JSON is accepted here, so "5" becomes the number 5.
    line["properties"] = parsed.is_discarded() ? nlohmann::ordered_json(*properties) : parsed;
  } else {
    line["properties"] = nullptr;
  }
  Journal::Record(kSdk, "pushEvent", {{"eventName", eventName}, {"properties", nlohmann::json(Text(properties))}});
  AppendToChannel(kSdk, line);
}

void Lumo::PushAttribution(const std::optional<std::string>& conversion, const std::optional<std::string>& campaign,
                           const std::optional<std::string>& mediaSource, const std::optional<std::string>& adGroup,
                           const std::optional<std::string>& adName, const std::optional<std::string>& other) {
  nlohmann::ordered_json line{{"attribution",
                               {{"conversion", Text(conversion)},
                                {"campaign", Text(campaign)},
                                {"mediaSource", Text(mediaSource)},
                                {"adGroup", Text(adGroup)},
                                {"adName", Text(adName)},
                                {"other", Text(other)}}},
                              {"started", Current().started}};
  // The journal gets only the inner attribution object; the "started" flag goes to the channel
  // line alone.
  Journal::Record(kSdk, "pushAttribution", nlohmann::json(line["attribution"]));
  AppendToChannel(kSdk, line);
}

void Lumo::Flush() { Journal::Record(kSdk, "flush"); }

std::string Lumo::GetVersion() { return KnobString(kSdk, "version", "1.0.0-stand-in"); }

bool Lumo::IsStarted() { return Current().started; }

}  // namespace Engine::Sdk
