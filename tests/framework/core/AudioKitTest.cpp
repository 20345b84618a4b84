// The audio kit as App makes and drives it: channel volumes and mutes in local storage, the choice
// of player on every channel, completion, pause and stop by player index, and the failures.
#include "framework/core/AudioKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/core/App.h"
#include "framework/res/ResKit.h"
#include "platform/core/Prefs.h"
#include "platform/core/Runtime.h"
#include "tests/support/DefaultPackageApp.h"

namespace AudioTest {
namespace {

using Loom::App;
using Loom::AudioKit;
using Loom::PlayState;
using Loom::SoundType;

// The same path string serves as load key, cache key and the path stored on the player, and the
// clip's name is compared with it too, so it must be spelled exactly as in the package.
const std::string kLong = "Assets/Marigold/Bundles/Audio/Music/home_bgm.mp3";
const std::string kOtherMusic = "Assets/Marigold/Bundles/Audio/Music/game_bgm.mp3";
const std::string kShort = "Assets/Marigold/Bundles/Audio/Sound/put.mp3";
const std::string kMissing = "Assets/Marigold/Bundles/Audio/Sound/no_such_sound.mp3";

// The audio kit loads its clips through the resource kit, from the default package.
class AudioKitTest : public TestSupport::DefaultPackageApp {
 protected:
  // The clip loader is set through a static function and is not part of one App, so it is cleared
  // after the last test rather than left in place for the suites that follow.
  static void TearDownTestSuite() { AudioKit::SetClipLoader(nullptr); }
  AudioKit& Audio() { return *App::Audio(); }
  // Neither the list nor the index is checked here. The type must be one of the four channels and
  // the index below that channel's size: 1 for BGM, 5 for the others.
  Loom::AudioAgent& Player(SoundType type, int index) { return *(*Audio().GetListByType(type))[index]; }
  // Frames at 60 per second that the clip on the player lasts.
  int FramesOfClip(const Loom::AudioAgent& player) {
    // The length is rounded up, so a clip of 0.51 seconds (30.6 frames) gives 31. An ASSERT cannot
    // be used in a function that returns a value, so a player without a clip is reported as a
    // failure and gives 0.
    auto clip = player.GetAudioSource()->Clip();
    EXPECT_NE(clip, nullptr);
    return clip ? static_cast<int>(std::ceil(clip->Length() * 60)) : 0;
  }
};

TEST_F(AudioKitTest, AFirstStartHasFullVolumesAndNoMutesAndWritesAllEightKeys) {
  ASSERT_NE(App::Audio(), nullptr);
  ASSERT_NE(Audio().Root(), nullptr);
  EXPECT_EQ(Audio().Root()->Name(), "[Audio]");
  // The audio object belongs to the persistent scene, not to the scene that happens to be active.
  EXPECT_EQ(Audio().Root()->OwningScene(), &runtime.Runtime().PersistentScene());
  EXPECT_EQ(Audio().GetListByType(SoundType::BGM)->size(), 1u);
  EXPECT_EQ(Audio().GetListByType(SoundType::Voice)->size(), 5u);
  EXPECT_EQ(Audio().GetListByType(SoundType::UI)->size(), 5u);
  EXPECT_EQ(Audio().GetListByType(SoundType::Scene)->size(), 5u);

  auto* storage = App::LocalStorage();
  for (const char* key : {"BGM_VOLUME", "VOICE_VOLUME", "UI_VOLUME", "SCENE_VOLUME"}) {
    EXPECT_TRUE(storage->HasKey(key)) << key;
    // The fallback of -1 differs from the expected value, so a key that is absent or unreadable
    // fails here instead of passing through its default.
    EXPECT_EQ(storage->GetData(key, -1.0f), 1.0f) << key;
  }
  for (const char* key : {"BGM_MUTE", "VOICE_MUTE", "UI_MUTE", "SCENE_MUTE"}) {
    EXPECT_TRUE(storage->HasKey(key)) << key;
    EXPECT_EQ(storage->GetData(key, -1), 0) << key;
  }
  EXPECT_FALSE(Audio().BGMMute() || Audio().VoiceMute() || Audio().UIMute() || Audio().SceneMute());
}

// Three channels get values of their own while the rest stay at their defaults, so a setter that
// touched a neighbouring channel would show up.
TEST_F(AudioKitTest, VolumesAndMutesApplyToTheirChannelAndPersistAcrossARestart) {
  Audio().SetUIVolume(0.25f);
  Audio().SetSceneVolume(0.5f);
  Audio().SetBGMMute(true);
  for (auto& player : *Audio().GetListByType(SoundType::UI)) EXPECT_EQ(player->GetAudioSource()->Volume(), 0.25f);
  EXPECT_EQ(Player(SoundType::Voice, 0).GetAudioSource()->Volume(), 1.0f);
  EXPECT_TRUE(Player(SoundType::BGM, 0).GetAudioSource()->Mute());
  EXPECT_FALSE(Player(SoundType::UI, 0).GetAudioSource()->Mute());
  // Local storage puts an underscore before its keys in Prefs. Reading Prefs directly shows that
  // the setters have already written the value through, before any restart.
  EXPECT_EQ(Engine::Prefs::GetFloat("_UI_VOLUME", -1), 0.25f);
  EXPECT_EQ(Engine::Prefs::GetInt("_BGM_MUTE", -1), 1);

  // Audio() and Player() look the kit up on each call, so the checks below reach the new kit. A
  // player reference taken before this line must not be used after it.
  Restart();
  EXPECT_EQ(Audio().UIVolume(), 0.25f);
  EXPECT_EQ(Audio().SceneVolume(), 0.5f);
  EXPECT_EQ(Audio().BGMVolume(), 1.0f);
  EXPECT_TRUE(Audio().BGMMute());
  EXPECT_FALSE(Audio().UIMute());
  // Index 4 is the last of the five players, so the stored volume has reached the whole channel
  // and not just its first player.
  EXPECT_EQ(Player(SoundType::UI, 4).GetAudioSource()->Volume(), 0.25f);
  EXPECT_TRUE(Player(SoundType::BGM, 0).GetAudioSource()->Mute());

  // Only a stored 1 mutes; the value is stored again as 0.
  App::LocalStorage()->SetData("BGM_MUTE", 2);
  Restart();
  EXPECT_FALSE(Audio().BGMMute());
  EXPECT_EQ(App::LocalStorage()->GetData("BGM_MUTE", -1), 0);
}

TEST_F(AudioKitTest, EachChannelHandsOutItsFreePlayersThenTakesTheOneFurthestIntoItsClip) {
  for (SoundType type : {SoundType::Voice, SoundType::UI, SoundType::Scene}) {
    SCOPED_TRACE(static_cast<int>(type));
    // The warning text is the same for all three channels, so the counts have to start from zero
    // for each one.
    logs.Clear();
    // Five in one frame take the five players; a sixth finds none free and, all being at the same
    // place, takes the first.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Audio().PlaySound(kLong, type), i);
    EXPECT_EQ(Audio().PlaySound(kLong, type), 0);
    // The number in the warning matches the size of the channel: 5 here, and 1 for the single
    // music player in the next test.
    EXPECT_EQ(logs.Count('W', "强制停止播放器：5"), 1);

    // Player 2 plays longest: free 0 and 1, start them again, and ask once more.
    runtime.Step(10);
    Audio().StopSound(0, type);
    Audio().StopSound(1, type);
    EXPECT_EQ(Player(type, 0).playState, PlayState::Stop);
    // StopSound leaves a player in Stop, and only the next frame turns it to Free. Without this
    // step players 0 and 1 would not yet be free for the two calls below.
    runtime.Step();
    EXPECT_EQ(Player(type, 0).playState, PlayState::Free);
    EXPECT_EQ(Audio().PlaySound(kLong, type), 0);
    EXPECT_EQ(Audio().PlaySound(kLong, type), 1);
    runtime.Step();
    // Players 2, 3 and 4 are now about 12 frames in (10 + 1 + 1), while 0 and 1 are one frame in.
    // None is free, so one of the three leaders is taken, and the tie goes to the lowest index, 2.
    EXPECT_EQ(Audio().PlaySound(kShort, type), 2);
    EXPECT_EQ(Player(type, 2).path, kShort);
    EXPECT_EQ(Player(type, 2).playState, PlayState::Playing);
    EXPECT_EQ(logs.Count('W', "强制停止播放器：5"), 2);
    for (int i = 0; i < 5; ++i) Audio().StopSound(i, type);
    runtime.Step();
  }
}

TEST_F(AudioKitTest, ANewMusicStopsTheOldOneOnTheSingleMusicPlayer) {
  EXPECT_EQ(Audio().PlaySound(kLong, SoundType::BGM, true), 0);
  runtime.Step(5);
  // The second call returns index 0 again: music has one player, so a new track has to take over
  // the one that is still playing.
  EXPECT_EQ(Audio().PlaySound(kOtherMusic, SoundType::BGM, true), 0);
  EXPECT_EQ(logs.Count('W', "强制停止播放器：1"), 1);
  auto& music = Player(SoundType::BGM, 0);
  EXPECT_EQ(music.path, kOtherMusic);
  EXPECT_EQ(music.GetAudioSource()->Clip()->Name(), kOtherMusic);
  EXPECT_TRUE(music.GetAudioSource()->IsPlaying());
  EXPECT_TRUE(music.GetAudioSource()->Loop());
}

TEST_F(AudioKitTest, APathIsLoadedOnceHoweverOftenItPlays) {
  // Eight plays are more than the channel's five players, so at least one player is used a second
  // time, and still only one handle is cached. Players 0 and 1 share the very same clip object.
  for (int i = 0; i < 8; ++i) {
    Audio().PlaySound(kShort, SoundType::UI);
    runtime.Step();
  }
  EXPECT_EQ(App::Res()->CachedHandleCount(kShort), 1u);
  EXPECT_EQ(Player(SoundType::UI, 0).GetAudioSource()->Clip(), Player(SoundType::UI, 1).GetAudioSource()->Clip());
}

TEST_F(AudioKitTest, ASoundTypeOutsideTheFourIsRefused) {
  // The value 7 names no channel. Each of the four calls that play, stop, pause or resume logs one
  // error, hence 1 and then 4, and the getters answer with neutral values: null, -1, full volume,
  // not muted.
  const auto bad = static_cast<SoundType>(7);
  EXPECT_EQ(Audio().PlaySound(kShort, bad), -1);
  EXPECT_EQ(logs.Count('E', "SoundType"), 1);
  Audio().StopSound(0, bad);
  Audio().PauseSound(0, bad);
  Audio().ResumeSound(0, bad);
  EXPECT_EQ(logs.Count('E', "SoundType"), 4);
  EXPECT_EQ(Audio().GetListByType(bad), nullptr);
  EXPECT_EQ(Audio().PopFreeAgent(bad).second, -1);
  EXPECT_EQ(Audio().GetVolByType(bad), 1.0f);
  EXPECT_FALSE(Audio().GetMuteByType(bad));
  // No handle was cached, so the type is refused before the clip is loaded.
  EXPECT_EQ(App::Res()->CachedHandleCount(kShort), 0u);
}

TEST_F(AudioKitTest, AMissingClipLogsAndStopsThePlayerWithoutItsCallback) {
  int calls = 0;
  // The call still returns the index of the player it picked, 0, and not -1. A caller learns of
  // the failed load from the log and the player's state, not from the return value.
  EXPECT_EQ(Audio().PlaySound(kMissing, SoundType::UI, false, [&](Engine::AudioSource&) { ++calls; }), 0);
  EXPECT_EQ(logs.Count('E', "加载音效失败：" + kMissing), 1);
  EXPECT_EQ(Player(SoundType::UI, 0).playState, PlayState::Stop);
  EXPECT_EQ(App::Res()->CachedHandleCount(kMissing), 0u);
  runtime.Step();
  EXPECT_EQ(Player(SoundType::UI, 0).playState, PlayState::Free);
  // Half a second of further frames shows that the callback is not merely late.
  runtime.Step(30);
  EXPECT_EQ(calls, 0);
}

TEST_F(AudioKitTest, ASoundsCallbackRunsOnceWhenItEndsAndALoopNeverEnds) {
  std::vector<std::uint64_t> endedAt;
  Audio().PlaySound(kShort, SoundType::UI, false, [&](Engine::AudioSource& source) {
    EXPECT_FALSE(source.IsPlaying());
    endedAt.push_back(runtime.Runtime().FrameCount());
  });
  int loops = 0;
  // The looping copy runs on another channel, so it shares the clip but not the player whose end
  // is being timed.
  Audio().PlaySound(kShort, SoundType::Scene, true, [&](Engine::AudioSource&) { ++loops; });
  const int frames = FramesOfClip(Player(SoundType::UI, 0));
  ASSERT_GT(frames, 1);

  const auto start = runtime.Runtime().FrameCount();
  // The loop stops in the frame in which the callback runs. The bound of frames + 2 keeps the test
  // from hanging if the callback never comes.
  for (int i = 0; i < frames + 2 && endedAt.empty(); ++i) {
    EXPECT_EQ(Player(SoundType::UI, 0).playState, PlayState::Playing);
    runtime.Step();
  }
  ASSERT_EQ(endedAt.size(), 1u);
  // The end may fall one frame either side of the rounded length, since the clip need not last a
  // whole number of frames.
  EXPECT_NEAR(static_cast<double>(endedAt[0] - start), frames, 1.0);
  // A sound that ends by itself is Free in the same frame as its callback, whereas one ended by
  // StopSound stays in Stop until the next frame.
  EXPECT_EQ(Player(SoundType::UI, 0).playState, PlayState::Free);
  // Three more clip lengths would give the loop several chances to report an end, and the finished
  // sound a chance to report its end twice.
  runtime.Step(3 * frames);
  EXPECT_EQ(endedAt.size(), 1u);
  EXPECT_EQ(loops, 0);
  EXPECT_EQ(Player(SoundType::Scene, 0).playState, PlayState::Playing);
}

TEST_F(AudioKitTest, StopPauseAndResumeActOnAPlayerByIndex) {
  // Indexes on both sides of the valid range 0 to 4 are tried. Stop has its own warning, while
  // pause and resume share another one.
  Audio().StopSound(5, SoundType::UI);
  Audio().StopSound(-1, SoundType::UI);
  EXPECT_EQ(logs.Count('W', "不存在该channel：5"), 1);
  EXPECT_EQ(logs.Count('W', "不存在该channel：-1"), 1);
  Audio().PauseSound(7, SoundType::UI);
  Audio().ResumeSound(7, SoundType::UI);
  EXPECT_EQ(logs.Count('W', "该音频不处于活动状态：7"), 2);

  auto& player = Player(SoundType::UI, 0);
  // Pausing a free player and resuming a playing one leave the state as it was, so callers need
  // not check the state first.
  Audio().PauseSound(0, SoundType::UI);
  EXPECT_EQ(player.playState, PlayState::Free);
  Audio().PlaySound(kShort, SoundType::UI);
  Audio().ResumeSound(0, SoundType::UI);
  EXPECT_EQ(player.playState, PlayState::Playing);

  // A paused sound stays paused however long it waits.
  Audio().PauseSound(0, SoundType::UI);
  EXPECT_EQ(player.playState, PlayState::Pause);
  // Twice the clip's length would have ended the sound if its time had gone on running during the
  // pause.
  runtime.Step(2 * FramesOfClip(player));
  EXPECT_EQ(player.playState, PlayState::Pause);
  Audio().ResumeSound(0, SoundType::UI);
  EXPECT_EQ(player.playState, PlayState::Playing);
  EXPECT_TRUE(player.GetAudioSource()->IsPlaying());

  Audio().StopSound(0, SoundType::UI);
  EXPECT_EQ(player.playState, PlayState::Stop);
  EXPECT_FALSE(player.GetAudioSource()->IsPlaying());
  runtime.Step();
  EXPECT_EQ(player.playState, PlayState::Free);
}

TEST_F(AudioKitTest, SoundsDoNotEndWhileTheGameIsInTheBackground) {
  Audio().PlaySound(kShort, SoundType::UI);
  const int frames = FramesOfClip(Player(SoundType::UI, 0));
  runtime.Runtime().SetPaused(true);
  // The runtime is still stepped while paused, for twice the clip's length, so a player that
  // counted frames by itself would end here.
  runtime.Step(2 * frames);
  EXPECT_EQ(Player(SoundType::UI, 0).playState, PlayState::Playing);
  runtime.Runtime().SetPaused(false);
  // Once resumed, the clip needs at most its own length, plus the same two spare frames as in the
  // callback test.
  runtime.Step(frames + 2);
  EXPECT_EQ(Player(SoundType::UI, 0).playState, PlayState::Free);
}

TEST_F(AudioKitTest, TeardownDestroysThePlayersAndLeavesTheAudioObject) {
  Audio().PlaySound(kLong, SoundType::BGM, true);
  // The reference is taken before the app's node is destroyed, so the audio object can still be
  // examined afterwards.
  Engine::Ref<Engine::Node> root(Audio().Root());
  Engine::DestroyImmediate(App::Instance()->GetNode());
  // The kit still answers after the app's node is gone, and its four lists are empty rather than
  // null.
  for (SoundType type : {SoundType::BGM, SoundType::Voice, SoundType::UI, SoundType::Scene})
    EXPECT_TRUE(Audio().GetListByType(type)->empty());
  EXPECT_NE(root.Get(), nullptr);
}

}  // namespace
}  // namespace AudioTest
