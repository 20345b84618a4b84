/*
 * Checks the music and effect helpers against a real audio kit whose clips are generated in
 * memory, so no sound files are needed. Each test starts or changes a sound through the helpers,
 * moves time on with StepSeconds where a fade is involved, and then reads the kit's volume, the
 * agent's state or the stored volume. Fades last five seconds, which is why the steps stop at 2.5
 * or 4.5 seconds to look inside one and pass 5 to see it finished.
 */
#include "game/data/AudioExtension.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/AudioKit.h"
#include "game/data/Define.h"
#include "tests/game/data/GameFixture.h"

namespace {

namespace Audio = Marigold::AudioExtension;
using Loom::PlayState;
using Loom::SoundType;

// One second of a quiet tone as a WAV file.
std::vector<std::uint8_t> ToneWav() {
  constexpr std::uint32_t rate = 8000, samples = rate;
  std::vector<std::uint8_t> out;
  // Writes the low byte first, as WAV requires: put(0x1F40, 2) appends 0x40, then 0x1F.
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&](const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
  };
  // The RIFF size leaves out its own tag and size field: 36 header bytes plus 8000 samples of 2
  // bytes give 16036, in a file of 16044 bytes.
  tag("RIFF"), put(36 + samples * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
  put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2), tag("data"), put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i)
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(2 * std::numbers::pi * 440 * i / rate))),
        2);
  return out;
}

class AudioExtensionTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    // The loader is static, so it is set before the base class starts the application and cleared
    // again after the base teardown.
    Loom::AudioKit::SetClipLoader([](const std::string& path, const std::string&, const std::string&) {
      return Engine::AudioClip::FromBytes(path, ToneWav());
    });
    GameFixture::SetUp();
  }
  void TearDown() override {
    GameFixture::TearDown();
    Loom::AudioKit::SetClipLoader(nullptr);
  }
  Loom::AudioKit* Kit() { return Loom::App::Audio(); }
  Loom::AudioAgent& Music() { return *Kit()->GetListByType(SoundType::BGM)->at(0); }
  // The default of -1 tells a volume that was never stored from a stored 0.
  float StoredVolume() { return Storage().GetData("BGM_VOLUME", -1.0f); }
};

TEST_F(AudioExtensionTest, AFadedPauseInterruptedByAPlainResumeNeverPauses) {
  Audio::PlayBGM(Kit(), Marigold::AudioPath::MAIN_BGM);
  EXPECT_EQ(Music().path, Marigold::AudioPath::MAIN_BGM);
  EXPECT_EQ(Music().playState, PlayState::Playing);
  Audio::PauseBGM(Kit(), true);
  runtime.StepSeconds(2.5);
  EXPECT_LT(Kit()->BGMVolume(), 1.0f);
  Audio::ResumeBGM(Kit(), false);
  EXPECT_FLOAT_EQ(Kit()->BGMVolume(), 1.0f);
  // Runs past the moment the interrupted fade would have ended, when a surviving one would have
  // paused the music.
  runtime.StepSeconds(5);
  EXPECT_EQ(Music().playState, PlayState::Playing) << "the killed fade never paused the music";
  EXPECT_FLOAT_EQ(Kit()->BGMVolume(), 1.0f);
}

TEST_F(AudioExtensionTest, APausedTrackResumesWithItsVolumeRisingOverFiveSeconds) {
  Audio::PlayBGM(Kit(), Marigold::AudioPath::GAME_BGM);
  Audio::PauseBGM(Kit(), false);
  EXPECT_EQ(Music().playState, PlayState::Pause);
  Audio::ResumeBGM(Kit(), true);
  EXPECT_EQ(Music().playState, PlayState::Playing);
  EXPECT_FLOAT_EQ(Kit()->BGMVolume(), 0.0f);
  runtime.StepSeconds(2.5);
  EXPECT_GT(Kit()->BGMVolume(), 0.1f);
  EXPECT_LT(Kit()->BGMVolume(), 1.0f);
  runtime.StepSeconds(2.6);
  EXPECT_FLOAT_EQ(Kit()->BGMVolume(), 1.0f);
}

TEST_F(AudioExtensionTest, ASecondFadedTrackKillsTheFirstFadeAndRisesFromZero) {
  Audio::PlayBGM(Kit(), Marigold::AudioPath::MAIN_BGM, true);
  runtime.StepSeconds(1);
  Audio::PlayBGM(Kit(), Marigold::AudioPath::GAME_BGM, true);
  EXPECT_FLOAT_EQ(Kit()->BGMVolume(), 0.0f);
  EXPECT_EQ(Music().path, Marigold::AudioPath::GAME_BGM);
  // The first fade had a second's head start and would reach full volume 4 seconds after the
  // second began, so a value below 1 at 4.5 seconds rules it out.
  runtime.StepSeconds(4.5);
  EXPECT_LT(Kit()->BGMVolume(), 1.0f) << "the second fade takes its own five seconds";
  runtime.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(Kit()->BGMVolume(), 1.0f);
}

TEST_F(AudioExtensionTest, AFadedPauseEndsPausedWithTheStoredVolumeAtZeroUntilTheNextTrack) {
  Audio::PlayBGM(Kit(), Marigold::AudioPath::MAIN_BGM);
  Audio::PauseBGM(Kit(), true);
  runtime.StepSeconds(5.1);
  EXPECT_EQ(Music().playState, PlayState::Pause);
  EXPECT_FLOAT_EQ(StoredVolume(), 0.0f);
  // Starting a track without a fade must also undo the 0 that the faded pause left in storage.
  Audio::PlayBGM(Kit(), Marigold::AudioPath::MAIN_BGM);
  EXPECT_FLOAT_EQ(StoredVolume(), 1.0f);
  EXPECT_EQ(Music().playState, PlayState::Playing);
}

TEST_F(AudioExtensionTest, EffectsPlayOnceOnTheInterfaceChannel) {
  Audio::PlayEffect(Kit(), Marigold::AudioPath::BTN_CLICK);
  auto& ui = *Kit()->GetListByType(SoundType::UI)->at(0);
  EXPECT_EQ(ui.path, Marigold::AudioPath::BTN_CLICK);
  EXPECT_FALSE(ui.GetAudioSource()->Loop());
  Audio::PlayEffect(nullptr, Marigold::AudioPath::BTN_CLICK);  // no kit: nothing
}

}  // namespace
