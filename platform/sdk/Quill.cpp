/*
 * Init, the switches and the logging calls are written to the shared journal, and app events and
 * purchases also go to the channel log. Init stores the stage handler at once but completes
 * through a delayed delivery, which turns the initialised flag on. Flag and handler live in
 * per-epoch state, so a test reset forgets both.
 */
#include "platform/sdk/Quill.h"

#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {
namespace {

constexpr const char* kSdk = "quill";

struct State {
  bool initialized = false;
  std::function<void(bool)> onHideStage;
};

State& Current() { return EpochState<State>(); }

}  // namespace

bool Quill::IsInitialized() { return Current().initialized; }

void Quill::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideStage) {
  Journal::Record(kSdk, "Init");
  Current().onHideStage = std::move(onHideStage);
  Deliver(Knob(kSdk, "init_delay", 0.1), [onInitComplete = std::move(onInitComplete)] {
    // Set before the callback runs, so that code inside it already sees IsInitialized() as true.
    Current().initialized = true;
    if (onInitComplete) onInitComplete();
  });
}

void Quill::ActivateApp() { Journal::Record(kSdk, "ActivateApp"); }

void Quill::SetAdvertiserIdCollectionEnabled(bool enabled) {
  Journal::Record(kSdk, "SetAdvertiserIdCollectionEnabled", {{"enabled", enabled}});
}

void Quill::SetAutoLogAppEventsEnabled(bool enabled) {
  Journal::Record(kSdk, "SetAutoLogAppEventsEnabled", {{"enabled", enabled}});
}

void Quill::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                        const nlohmann::ordered_json& parameters) {
  nlohmann::ordered_json line{{"event", name}};
  if (valueToSum) line["valueToSum"] = *valueToSum;
  line["params"] = parameters;
  // The journal copy becomes plain json, which sorts its keys; the channel line keeps the order
  // event, valueToSum, params.
  Journal::Record(kSdk, "LogAppEvent", nlohmann::json(line));
  AppendToChannel(kSdk, line);
}

void Quill::LogPurchase(double amount, const std::string& currency, const nlohmann::ordered_json& parameters) {
  nlohmann::ordered_json line{{"purchase", amount}, {"currency", currency}, {"params", parameters}};
  Journal::Record(kSdk, "LogPurchase", nlohmann::json(line));
  AppendToChannel(kSdk, line);
}

void Quill::SetGameShown(bool isGameShown) {
  // The handler is looked up at delivery, on the next frame, so an Init made in between supplies
  // its own.
  Deliver(0, [isGameShown] {
    if (Current().onHideStage) Current().onHideStage(isGameShown);
  });
}

}  // namespace Engine::Sdk
