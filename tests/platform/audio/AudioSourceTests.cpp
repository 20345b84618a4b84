/*
 * Drives AudioSource through play, pause, loop, stop and volume, and compares its own state with
 * what SDL_mixer reports for its channel. Time moves only through AudioSystem::Update, so no test
 * waits for real sound and the expected times are exact. The source's clock and its mixer channel
 * are separate things: a source can count as playing while its channel is paused or while it has
 * none. Each test starts from a freshly opened system with a half-second clip and a four-second
 * clip at hand.
 */
#include <SDL_mixer.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "platform/audio/AudioSource.h"
#include "tests/platform/audio/AudioFixture.h"

using namespace Engine;
using namespace AudioTesting;

class AudioSourceTest : public AudioTest {
 protected:
  void SetUp() override {
    // The base goes first, so the output chosen by the parameter is in place before the clips are
    // made.
    AudioTest::SetUp();
    _halfSecond = Tone(0.5);
    _long = Tone(4.0);
  }
  // Times below are sums of binary fractions, so they compare exactly.
  std::shared_ptr<AudioClip> _halfSecond;
  // Longer than any clock runs in these tests, so a source with this clip does not end by itself.
  std::shared_ptr<AudioClip> _long;
};
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, testing::Values(Output::Device, Output::Silent), OutputName);

TEST_P(AudioSourceTest, PlayPauseUnPauseStop) {
  AudioSource source;
  source.SetClip(_long);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GE(source.Channel(), 0);
  AudioSystem::Update(0.25f);
  EXPECT_EQ(source.Time(), 0.25f);

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Mix_Paused(source.Channel()));
  AudioSystem::Update(0.25f);
  EXPECT_EQ(source.Time(), 0.25f);  // a paused clock stands still

  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FALSE(Mix_Paused(source.Channel()));
  AudioSystem::Update(0.125f);
  EXPECT_EQ(source.Time(), 0.375f);

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(source.Channel(), -1);
  source.UnPause();  // a stopped source stays stopped
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PlayRestartsAndPauseNeedsAStartedSource) {
  AudioSource source;
  source.Play();  // no clip: nothing happens
  EXPECT_FALSE(source.IsPlaying());

  source.SetClip(_long);
  // Pause followed by UnPause must not work as a hidden Play on a source that was never started.
  source.Pause();
  source.UnPause();
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  AudioSystem::Update(0.5f);
  source.Pause();
  source.Play();  // from the beginning, also when paused
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);

  AudioSystem::Update(0.5f);
  source.SetClip(_halfSecond);  // a new clip stops the old one
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
}

TEST_P(AudioSourceTest, ClipEndsAfterItsLength) {
  AudioSource source;
  source.SetClip(_halfSecond);
  source.Play();
  AudioSystem::Update(0.375f);
  EXPECT_TRUE(source.IsPlaying());
  // 0.375 + 0.125 is exactly the clip's 0.5 s: reaching the end already counts as ended, which
  // rewinds the clock and gives up the channel.
  AudioSystem::Update(0.125f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(source.Channel(), -1);

  source.Play();
  AudioSystem::Update(10.0f);  // one long frame
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, LoopKeepsPlayingUntilLoopIsSwitchedOff) {
  AudioSource source;
  source.SetClip(_halfSecond);
  source.SetLoop(true);
  source.Play();
  // Each step adds 0.375 and wraps at 0.5: 0.375, 0.75 becomes 0.25, 0.625 becomes 0.125, 0.5
  // becomes 0, then 0.375 again. Landing exactly on the end starts the next pass at 0.
  for (float expected : {0.375f, 0.25f, 0.125f, 0.0f, 0.375f}) {
    AudioSystem::Update(0.375f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), expected);
  }
  // The clock stands at 0.375, so the two steps below bring it to 0.4375, still playing, and then
  // to 0.5, the end.
  source.SetLoop(false);  // the current pass still finishes
  AudioSystem::Update(0.0625f);
  EXPECT_TRUE(source.IsPlaying());
  AudioSystem::Update(0.0625f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, SixteenSourcesPlayAtOnce) {
  std::array<AudioSource, 16> sources;
  // A set drops duplicates, so its size matches the number of sources only if no two of them share
  // a channel.
  std::set<int> channels;
  for (auto& source : sources) {
    source.SetClip(_long);
    source.SetLoop(true);
    source.Play();
    channels.insert(source.Channel());
  }
  AudioSystem::Update(1.0f);
  EXPECT_EQ(channels.size(), sources.size());
  for (auto& source : sources) {
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 1.0f);
    ASSERT_GE(source.Channel(), 0);
    EXPECT_TRUE(Mix_Playing(source.Channel()));
  }
}

TEST_P(AudioSourceTest, SourcesBeyondTheChannelsPlaySilentlyAndChannelsComeBack) {
  // One source more than there are channels: the last one to play finds none free, yet its clock
  // must run like the others'.
  std::array<AudioSource, AudioSystem::ChannelCount + 1> sources;
  for (auto& source : sources) {
    source.SetClip(_long);
    source.Play();
  }
  AudioSource& extra = sources.back();
  EXPECT_EQ(extra.Channel(), -1);
  AudioSystem::Update(0.5f);
  EXPECT_TRUE(extra.IsPlaying());
  EXPECT_EQ(extra.Time(), 0.5f);

  sources.front().Stop();
  // The extra source has to be played again to take up the channel that was just freed.
  extra.Play();
  EXPECT_GE(extra.Channel(), 0);

  // A destroyed source gives its channel back.
  for (int i = 0; i < 3 * AudioSystem::ChannelCount; ++i) {
    // Only the first pass frees a channel here; later stops change nothing. Every further pass
    // therefore depends on the previous `passing` having returned its channel when it was
    // destroyed.
    sources[1].Stop();
    AudioSource passing;
    passing.SetClip(_long);
    passing.Play();
    EXPECT_GE(passing.Channel(), 0) << i;
  }
}

TEST_P(AudioSourceTest, BackgroundPauseKeepsPlayingSourcesPlaying) {
  AudioSource music;
  AudioSource paused;
  AudioSource shortSound;
  for (AudioSource* source : {&music, &paused, &shortSound}) {
    source->SetClip(source == &shortSound ? _halfSecond : _long);
    source->SetLoop(source != &shortSound);
    source->Play();
  }
  paused.Pause();

  AudioSystem::SetApplicationPaused(true);
  AudioSource startedInBackground;
  startedInBackground.SetClip(_long);
  startedInBackground.SetLoop(true);
  startedInBackground.Play();
  // Ten seconds is far beyond the half-second clip, so shortSound still playing at 0 shows that
  // its clock did not move.
  AudioSystem::Update(10.0f);  // frames of a backgrounded game move no clock
  for (AudioSource* source : {&music, &shortSound, &startedInBackground}) {
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
  }
  for (AudioSource* source : {&music, &paused, &startedInBackground}) EXPECT_TRUE(Mix_Paused(source->Channel()));
  // A channel can be held by the source's own pause and by the application's; lifting one leaves
  // the other. The source is then paused again, so that the resume below has one that must stay
  // silent.
  paused.UnPause();  // still silent until the game comes back
  EXPECT_TRUE(Mix_Paused(paused.Channel()));
  paused.Pause();

  AudioSystem::SetApplicationPaused(false);
  EXPECT_FALSE(Mix_Paused(music.Channel()));
  EXPECT_FALSE(Mix_Paused(startedInBackground.Channel()));
  EXPECT_TRUE(Mix_Paused(paused.Channel()));
  EXPECT_FALSE(paused.IsPlaying());
  // The short clip's clock was still at 0, so this half second is exactly its full length and ends
  // it.
  AudioSystem::Update(0.5f);
  EXPECT_EQ(music.Time(), 0.5f);
  EXPECT_FALSE(shortSound.IsPlaying());
}

TEST_P(AudioSourceTest, VolumeClampsAndMuteSilences) {
  // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
  // would let it through; it must be kept as 0.
  const struct {
    float set;
    float kept;
  } cases[] = {
      {0.5f, 0.5f}, {0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const auto& c : cases) {
    AudioSource source;
    source.SetClip(_long);
    source.SetVolume(c.set);  // before Play: applied when the channel starts
    source.Play();
    // The mixer counts from 0 to MIX_MAX_VOLUME, which is 128: 0.5 becomes 64 and 0.25 becomes 32.
    // Passing -1 to Mix_Volume below reads the volume without changing it.
    const int mixerVolume = static_cast<int>(std::lround(c.kept * MIX_MAX_VOLUME));
    EXPECT_EQ(source.Volume(), c.kept) << c.set;
    EXPECT_EQ(Mix_Volume(source.Channel(), -1), mixerVolume) << c.set;

    source.SetMute(true);
    EXPECT_EQ(Mix_Volume(source.Channel(), -1), 0) << c.set;
    // A volume set while muted is remembered but must not reach the channel until the mute is
    // lifted.
    source.SetVolume(c.set);
    EXPECT_EQ(Mix_Volume(source.Channel(), -1), 0) << c.set;
    source.SetMute(false);
    EXPECT_EQ(Mix_Volume(source.Channel(), -1), mixerVolume) << c.set;
  }
}
