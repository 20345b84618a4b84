// Long clips (music) stream from their bytes instead of being decoded whole; the source behaves
// as with a decoded clip, on the mixer's single stream instead of a channel.
#include <SDL_mixer.h>

#include "platform/audio/AudioSource.h"
#include "tests/platform/audio/AudioFixture.h"

using namespace Engine;
using namespace AudioTesting;

class AudioStreamTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // Both lengths are counted from StreamSeconds, so the clips stay on the streaming side if that
    // limit is changed.
    _music = Tone(AudioClip::StreamSeconds + 2);
    _otherMusic = Tone(AudioClip::StreamSeconds + 4);
    ASSERT_TRUE(_music && _otherMusic);
  }
  std::shared_ptr<AudioClip> _music;
  std::shared_ptr<AudioClip> _otherMusic;
};
INSTANTIATE_TEST_SUITE_P(Outputs, AudioStreamTest, testing::Values(Output::Device, Output::Silent), OutputName);

TEST_P(AudioStreamTest, LongClipsStreamAndShortOnesDecode) {
  EXPECT_TRUE(_music->Streams());
  EXPECT_NEAR(_music->Length(), AudioClip::StreamSeconds + 2, 1e-2);
  auto effect = Tone(1.0);
  EXPECT_FALSE(effect->Streams());
  EXPECT_NEAR(effect->Length(), 1.0, 1e-3);
}

TEST_P(AudioStreamTest, PlayPauseVolumeAndStopActOnTheStream) {
  AudioSource source;
  source.SetClip(_music);
  source.SetLoop(true);
  source.SetVolume(0.5f);
  source.Play();
  // A streaming source reports this marker instead of a mixer channel, so the checks use the
  // Mix_...Music calls rather than Mix_Playing or Mix_Volume.
  EXPECT_EQ(source.Channel(), AudioSystem::MusicChannel);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  source.SetMute(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);

  source.Pause();
  EXPECT_TRUE(Mix_PausedMusic());
  source.UnPause();
  EXPECT_FALSE(Mix_PausedMusic());
  // The application's pause silences the stream but leaves the source counted as playing, unlike
  // its own Pause.
  AudioSystem::SetApplicationPaused(true);
  EXPECT_TRUE(Mix_PausedMusic());
  EXPECT_TRUE(source.IsPlaying());
  AudioSystem::SetApplicationPaused(false);
  EXPECT_FALSE(Mix_PausedMusic());

  // One whole length plus half a second wraps round to 0.5. The length is measured from the clip,
  // hence the tolerance.
  AudioSystem::Update(_music->Length() + 0.5f);  // loops on
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.5f, 1e-3);
  source.Stop();
  EXPECT_EQ(source.Channel(), -1);
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_P(AudioStreamTest, ANewStreamSilencesTheOldOneWhoseClockGoesOn) {
  AudioSource home;
  AudioSource game;
  home.SetClip(_music);
  game.SetClip(_otherMusic);
  home.Play();
  AudioSystem::Update(1.0f);
  // The mixer has a single stream, so the latest Play takes it. The earlier source loses its
  // channel but not its clock, which goes from 1.0 to 2.0 below.
  game.Play();
  EXPECT_EQ(game.Channel(), AudioSystem::MusicChannel);
  EXPECT_EQ(home.Channel(), -1);
  EXPECT_TRUE(home.IsPlaying());
  AudioSystem::Update(1.0f);
  EXPECT_EQ(home.Time(), 2.0f);
  home.Stop();  // no longer holds the stream: the other keeps it
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(game.Channel(), AudioSystem::MusicChannel);
  // The clock of `game` already stands at 1.0, so another whole length carries it past the end,
  // which must also stop the mixer's stream.
  AudioSystem::Update(_otherMusic->Length());  // ends without loop
  EXPECT_FALSE(game.IsPlaying());
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_P(AudioStreamTest, StreamsAgainAfterTheMixerRestarts) {
  AudioSource source;
  source.SetClip(_music);
  source.SetLoop(true);
  source.Play();
  // Closing takes the stream away but not the playing state; after Open the same clip must be able
  // to start a new stream.
  AudioSystem::Close();
  EXPECT_EQ(source.Channel(), -1);
  EXPECT_TRUE(source.IsPlaying());
  AudioSystem::Open();
  source.Play();
  EXPECT_EQ(source.Channel(), AudioSystem::MusicChannel);
  EXPECT_TRUE(Mix_PlayingMusic());
}
