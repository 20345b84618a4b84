#pragma once
// Shared by the audio tests: generated WAV bytes, and a fixture that runs every case twice,
// on the dummy sound device and silently (the device refused), where behaviour must be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/ScopedEnv.h"

namespace AudioTesting {

// A 440 Hz sine as a mono 16-bit PCM WAV file at 8 kHz.
inline std::vector<std::uint8_t> SineWav(double seconds) {
  constexpr std::uint32_t rate = 8000;
  const auto samples = static_cast<std::uint32_t>(std::lround(seconds * rate));
  std::vector<std::uint8_t> out;
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&](const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
  };
  tag("RIFF");
  put(36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const auto sample = static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * std::numbers::pi * 440 * i / rate)));
    put(static_cast<std::uint16_t>(sample), 2);
  }
  return out;
}

enum class Output { Device, Silent };

inline std::string OutputName(const testing::TestParamInfo<Output>& info) {
  return info.param == Output::Device ? "Device" : "Silent";
}

class AudioTest : public testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    Engine::AudioSystem::Close();
    driver.Set(GetParam() == Output::Device ? "dummy" : "no-such-driver");
    ASSERT_EQ(Engine::AudioSystem::Open(), GetParam() == Output::Device);
  }
  void TearDown() override {
    Engine::AudioSystem::SetApplicationPaused(false);
    Engine::AudioSystem::Close();
  }

  static std::shared_ptr<Engine::AudioClip> Tone(double seconds) {
    auto clip = Engine::AudioClip::FromBytes("tone", SineWav(seconds));
    EXPECT_NE(clip, nullptr);
    return clip;
  }

  TestSupport::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

}  // namespace AudioTesting
