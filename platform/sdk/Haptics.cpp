/*
 * Journals haptic requests and rebuilds the list of played kinds from those journal entries, so no
 * separate history is kept.
 */
#include "platform/sdk/Haptics.h"

#include <array>
#include <string>

#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {
namespace {

// Indexed by the value of Kind, so the order must match the enum. Played also turns names back
// into kinds by position.
constexpr std::array<const char*, 7> kNames = {"Selection",   "Success",      "Warning",    "Failure",
                                               "LightImpact", "MediumImpact", "HeavyImpact"};

struct State {
  bool prepared = false;
};

}  // namespace

void Haptics::Prepare() {
  EpochState<State>().prepared = true;
  Journal::Record(kSdk, "Prepare");
}

void Haptics::Release() {
  EpochState<State>().prepared = false;
  Journal::Record(kSdk, "Release");
}

bool Haptics::IsPrepared() { return EpochState<State>().prepared; }

void Haptics::Play(Kind kind) {
  // Throws before the journal entry is written, so a failed play does not show up in Played.
  if (KnobBool(kSdk, "fail", false)) throw std::runtime_error("the haptic engine is not available");
  Journal::Record(kSdk, "Play", {{"kind", Name(kind)}});
}

const char* Haptics::Name(Kind kind) {
  // A negative value becomes a huge index in the unsigned cast, so the single upper bound check
  // covers both ends.
  auto index = static_cast<std::size_t>(kind);
  return index < kNames.size() ? kNames[index] : "Unknown";
}

std::vector<Haptics::Kind> Haptics::Played() {
  std::vector<Kind> kinds;
  for (const auto& call : Journal::Of(kSdk, "Play")) {
    auto name = call.args.value("kind", std::string());
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if (name == kNames[i]) kinds.push_back(static_cast<Kind>(i));
  }
  return kinds;
}

}  // namespace Engine::Sdk
