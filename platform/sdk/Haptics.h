#pragma once
// Stand-in of the phone's haptics package: it takes a kind of haptic and plays it, and never
// reports back. Every request is written to the journal under "haptics": "Prepare", "Release" and
// "Play" {"kind": "MediumImpact"}. With the knob "stand_ins.haptics.fail" true, Play throws, as a
// device whose haptic engine is gone would. Main thread only.
#include <stdexcept>
#include <vector>

namespace Engine::Sdk {

class Haptics {
 public:
  static constexpr const char* kSdk = "haptics";

  enum class Kind { Selection = 0, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

  // Readies the haptic engine; Release gives it back.
  static void Prepare();
  static void Release();
  static bool IsPrepared();
  // Throws std::runtime_error when the knob says the device fails.
  static void Play(Kind kind);

  static const char* Name(Kind kind);
  // The kinds played since the journal was last cleared, oldest first.
  static std::vector<Kind> Played();
};

}  // namespace Engine::Sdk
