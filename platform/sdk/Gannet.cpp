/*
 * Records attribution calls in the journal and writes events and ad revenue to a channel log as
 * well. Conversion results travel the other way, through Deliver to the listener that InitSdk
 * stored. InitSdk has to come before StartSdk, because the start decides whether conversion data
 * will be sent.
 */
#include "platform/sdk/Gannet.h"

#include <functional>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {
namespace {

constexpr const char* kSdk = "gannet";

struct State {
  bool debug = false;
  bool started = false;
  // Weak, so the SDK does not keep the listener alive; its owner must hold it for as long as
  // results are wanted.
  std::weak_ptr<IConversionListener> listener;
};

State& Current() { return EpochState<State>(); }

void ToListener(std::function<void(IConversionListener&)> call) {
  Deliver(0, [call = std::move(call)] {
    // The listener is looked up when the delivery runs, so one replaced by a later InitSdk gets
    // the result, and one that has been destroyed is skipped.
    if (auto listener = Current().listener.lock()) call(*listener);
  });
}

}  // namespace

void Gannet::SetIsDebug(bool isDebug) {
  Journal::Record(kSdk, "SetIsDebug", {{"isDebug", isDebug}});
  Current().debug = isDebug;
}

void Gannet::InitSdk(const std::string& devKey, const std::string& appId, std::weak_ptr<IConversionListener> listener) {
  Journal::Record(kSdk, "InitSdk",
                  {{"devKeySet", !devKey.empty()}, {"appId", appId}, {"listener", !listener.expired()}});
  Current().listener = std::move(listener);
}

void Gannet::StartSdk() {
  Journal::Record(kSdk, "StartSdk");
  auto& state = Current();
  // Only the first start counts. If no listener is alive at that moment, the conversion data is
  // not scheduled, and a later start does not make up for it.
  if (state.started) return;
  state.started = true;
  auto conversion = KnobString(kSdk, "conversion_data");
  if (!conversion.empty() && !state.listener.expired()) {
    Deliver(Knob(kSdk, "conversion_delay", 1.0), [conversion] {
      if (auto listener = Current().listener.lock()) listener->onConversionDataSuccess(conversion);
    });
  }
}

std::string Gannet::GetDeviceId() {
  // The maker function is a fallback for KeptValue to call when no id is kept yet, so changing the
  // format here leaves ids already kept as they are.
  return KeptValue("gannet_device_id", [] {
    auto hex = RandomHex(13);
    return FormatInt(1700000000000LL) + "-" + hex;
  });
}

void Gannet::SendEvent(const std::string& name, const nlohmann::ordered_json& values) {
  // The ordered type keeps the keys in the order written here for the channel log; the journal
  // takes a plain json copy, which sorts them.
  nlohmann::ordered_json line{{"event", name}, {"values", values}};
  Journal::Record(kSdk, "SendEvent", nlohmann::json(line));
  AppendToChannel(kSdk, line);
}

void Gannet::LogAdRevenue(const AdRevenueData& revenue, const nlohmann::ordered_json& parameters) {
  nlohmann::ordered_json line{{"ad_revenue", revenue.eventRevenue},
                              {"monetization_network", revenue.monetizationNetwork},
                              {"mediation_network", "orrin"},
                              {"currency", revenue.currencyIso4217Code},
                              {"params", parameters}};
  Journal::Record(kSdk, "LogAdRevenue", nlohmann::json(line));
  AppendToChannel(kSdk, line);
}

void Gannet::Log(const std::string& method, const std::string& text) {
  Journal::Record(kSdk, "Log", {{"method", method}});
  if (Current().debug)
    LogInfo("[Gannet] " + method + " (" + FormatInt(static_cast<long long>(text.size())) + " characters)");
}

// Valid JSON of another type also gives an empty object: "[1]" becomes {}, so callers can look up
// keys without checking the type.
nlohmann::ordered_json Gannet::CallbackStringToDictionary(const std::string& text) {
  auto parsed = Engine::ParseJson<nlohmann::ordered_json>(text);
  return parsed.is_object() ? parsed : nlohmann::ordered_json::object();
}

void Gannet::DeliverConversion(const std::string& conversionData) {
  ToListener([conversionData](IConversionListener& l) { l.onConversionDataSuccess(conversionData); });
}

void Gannet::DeliverConversionFailure(const std::string& error) {
  ToListener([error](IConversionListener& l) { l.onConversionDataFail(error); });
}

void Gannet::DeliverAppOpen(const std::string& attributionData) {
  ToListener([attributionData](IConversionListener& l) { l.onAppOpenAttribution(attributionData); });
}

void Gannet::DeliverAppOpenFailure(const std::string& error) {
  ToListener([error](IConversionListener& l) { l.onAppOpenAttributionFailure(error); });
}

}  // namespace Engine::Sdk
