#pragma once
// Plumbing shared by the stand-ins of the outside SDKs:
// - callbacks delivered on the main thread after a delay on the runtime's unscaled clock, so that
//   tests on the virtual clock see them at exact frames;
// - multicast notifications (the engine's Signal);
// - the knobs of the stand-ins in the settings file ("stand_ins.<sdk>.<name>");
// - an in-memory journal of every call, for tests;
// - the channel logs in the persistent data folder ("analytics/<channel>.jsonl"), one JSON line
//   per event, in which every identifier of the settings' "sdk" section is masked;
// - values made once and kept in the persistent data folder (device ids, tokens).
// ResetForTests() starts every stand-in afresh, as a new process would, and drops pending
// deliveries. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Signal.h"

namespace Engine::Sdk {

// Runs `callback` on the frame loop `delaySeconds` later on the unscaled clock (0 or less: the
// next frame). What it throws is logged.
void Deliver(double delaySeconds, std::function<void()> callback);

// Bumped by ResetForTests: state and deliveries of an older epoch are dropped.
std::uint64_t Epoch();
void ResetForTests();

// A stand-in's state, made anew in every epoch.
template <class T>
T& EpochState() {
  static std::uint64_t epoch = 0;
  static std::optional<T> state;
  if (!state || epoch != Epoch()) {
    state.emplace();
    epoch = Epoch();
  }
  return *state;
}

// The knobs of one stand-in: "stand_ins.<sdk>.<name>" in the settings file.
double Knob(std::string_view sdk, std::string_view name, double fallback);
bool KnobBool(std::string_view sdk, std::string_view name, bool fallback);
std::string KnobString(std::string_view sdk, std::string_view name, std::string_view fallback = "");

// What the stand-ins were asked, oldest first.
struct Call {
  std::string sdk;
  std::string op;
  nlohmann::json args;
  double time = 0;  // unscaled seconds since start-up
};

class Journal {
 public:
  static void Record(std::string_view sdk, std::string_view op, nlohmann::json args = nlohmann::json::object());
  static const std::vector<Call>& Calls();
  static std::vector<Call> Of(std::string_view sdk, std::string_view op);
  static std::size_t Count(std::string_view sdk, std::string_view op);
  static void Clear();
};

// <persistent data>/analytics/<channel>.jsonl
std::filesystem::path ChannelLogPath(std::string_view channel);
// Appends one line; identifiers of the settings' "sdk" section are replaced by "<id>".
void AppendToChannel(std::string_view channel, const nlohmann::ordered_json& line);
// Every line of a channel log that parses (for tests and tools).
std::vector<nlohmann::ordered_json> ReadChannel(std::string_view channel);
// The text with every identifier of the settings' "sdk" section replaced by "<id>".
std::string MaskIdentifiers(std::string text);

// A value made once by `make` and kept in <persistent data>/sdk/<name>; never logged.
std::string KeptValue(std::string_view name, const std::function<std::string()>& make);
// 32 random lower-case hexadecimal digits.
std::string RandomHex(std::size_t digits = 32);

}  // namespace Engine::Sdk
