/*
 * Checks how WAV bytes become a clip: its measured length, the refusal of bytes without sound, and
 * its use after the mixer was closed. The bytes come from SineWav and go through
 * AudioClip::FromBytes. Each test runs once with the dummy device and once with the device
 * refused, so decoding must not depend on an open device.
 */
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include "platform/audio/AudioSource.h"
#include "tests/platform/audio/AudioFixture.h"

using namespace Engine;
using namespace AudioTesting;

class AudioClipTest : public AudioTest {};
INSTANTIATE_TEST_SUITE_P(Outputs, AudioClipTest, testing::Values(Output::Device, Output::Silent), OutputName);

TEST_P(AudioClipTest, DecodesWavAndMeasuresItsLength) {
  for (double seconds : {0.5, 1.0, 2.25}) {
    auto clip = AudioClip::FromBytes("tone-" + std::to_string(seconds), SineWav(seconds));
    ASSERT_NE(clip, nullptr) << seconds;
    EXPECT_EQ(clip->Name(), "tone-" + std::to_string(seconds));
    EXPECT_NEAR(clip->Length(), seconds, 1e-3);
  }
}

TEST_P(AudioClipTest, RefusesBytesThatHoldNoSoundWithAnErrorLog) {
  const auto wav = SineWav(0.5);
  auto withFormat = [&](std::uint8_t code) {
    auto bytes = wav;
    // Offset 20 is the low byte of the format code: 12 bytes of RIFF header, then 4 for the "fmt "
    // tag and 4 for the chunk size.
    bytes[20] = code;
    return bytes;
  };
  const std::string text = "this is not a sound";
  // The last case has a complete, valid header and a data size of 0, so a well-formed file without
  // samples is refused too.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {text.begin(), text.end()}},
      {"RIFF header only", {wav.begin(), wav.begin() + 12}},
      {"unsupported sample format", withFormat(0x55)},
      {"no samples", SineWav(0)},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    auto clip = AudioClip::FromBytes("bad", c.bytes);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(clip, nullptr) << c.what;
    EXPECT_THAT(log, testing::HasSubstr("cannot decode clip \"bad\"")) << c.what;
  }
}

TEST_P(AudioClipTest, OpensTheAudioSystemOnFirstUse) {
  // SetUp has already tried to open the system; closing it leaves the opening to FromBytes.
  AudioSystem::Close();
  auto clip = AudioClip::FromBytes("tone", SineWav(0.5));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(AudioSystem::IsOpen(), GetParam() == Output::Device);
}

TEST_P(AudioClipTest, PlaysAgainAfterTheMixerRestarts) {
  auto clip = Tone(1.0);
  AudioSource source;
  source.SetClip(clip);
  source.SetLoop(true);
  source.Play();
  AudioSystem::Close();
  EXPECT_EQ(source.Channel(), -1);
  EXPECT_TRUE(source.IsPlaying());  // the clock goes on without a mixer
  AudioSystem::Update(0.25f);
  EXPECT_FLOAT_EQ(source.Time(), 0.25f);

  // The source kept its clip through the restart, so a second Play is enough and nothing is
  // decoded anew by the test.
  AudioSystem::Open();
  source.Play();
  ASSERT_GE(source.Channel(), 0);
  EXPECT_TRUE(Mix_Playing(source.Channel()));
  EXPECT_NEAR(clip->Length(), 1.0, 1e-3);
}
