#pragma once
// The audio kit (App::Audio): every sound of the game on four channels, each served by a fixed
// pool of players: one music player (BGM) and five players each for Voice, UI and Scene sounds.
// A caller names a sound by its asset path and a channel and gets back the index of the player
// that plays it, which it uses to stop, pause or resume that player:
//
//   int music = App::Audio()->PlaySound("Assets/Marigold/Bundles/Audio/Music/home_bgm.mp3", SoundType::BGM, true);
//   App::Audio()->PauseSound(music, SoundType::BGM);
//
// Each channel has a volume and a mute switch that apply to all its players and persist in local
// storage ("BGM_VOLUME" ... "SCENE_MUTE"). The kit owns the scene object "[Audio]", kept across
// scene loads. App calls Update first in every frame: it advances the sound clock and lets each
// player notice the end of its clip. Clips are loaded once per path through the clip loader and
// kept by the kit. Main thread only.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/SoundType.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace Engine {
class Node;
}

namespace Loom {

// Loads a clip: asset path, resource tag, package name (empty: the resource kit's default
// package). Null when there is none; a failed load leaves nothing under the tag.
using AudioClipLoader = std::function<std::shared_ptr<Engine::AudioClip>(
    const std::string& path, const std::string& tag, const std::string& packageName)>;

// One pooled player: an audio source of its own and the sound it was last asked to play.
class AudioAgent {
 public:
  using CompleteCallback = std::function<void(Engine::AudioSource&)>;
  // The kit's clip cache: (path, package name) -> clip or null.
  using ClipSource = std::function<std::shared_ptr<Engine::AudioClip>(const std::string&, const std::string&)>;

  AudioAgent(Engine::Node* root, SoundType type, ClipSource clips);

  // Loads and starts the clip. A clip that cannot be loaded logs "加载音效失败：" + path and leaves
  // the player stopped; its callback is neither kept nor called.
  void PlaySound(const std::string& path, bool isLoop, float volume, bool isMute, CompleteCallback complete = {},
                 const std::string& packageName = {});
  // Per frame: a Playing player whose source stopped completes (its callback runs), then stopped
  // and completed players become Free.
  void OnUpdate();
  void Stop();
  void Pause();
  void Resume();
  void SetVolume(float volume);
  void SetMute(bool mute);
  // Null once destroyed.
  Engine::AudioSource* GetAudioSource() const { return _source.get(); }
  void Destroy();

  SoundType soundType;
  PlayState playState = PlayState::Free;
  std::string path;

 private:
  Engine::Ref<Engine::Node> _root;
  std::unique_ptr<Engine::AudioSource> _source;
  ClipSource _clips;
  CompleteCallback _complete;
};

class AudioKit {
 public:
  using AgentList = std::vector<std::unique_ptr<AudioAgent>>;

  static constexpr int BGMMaxCount = 1;
  static constexpr int VoiceMaxCount = 5;
  static constexpr int UIMaxCount = 5;
  static constexpr int SceneMaxCount = 5;
  static constexpr float DefaultBGMVolume = 1.0f;
  static constexpr float DefaultVoiceVolume = 1.0f;
  static constexpr float DefaultUIVolume = 1.0f;
  static constexpr float DefaultSceneVolume = 1.0f;
  static constexpr const char* BGMVolumeKey = "BGM_VOLUME";
  static constexpr const char* VoiceVolumeKey = "VOICE_VOLUME";
  static constexpr const char* UIVolumeKey = "UI_VOLUME";
  static constexpr const char* SceneVolumeKey = "SCENE_VOLUME";
  static constexpr const char* BGMMuteKey = "BGM_MUTE";
  static constexpr const char* VoiceMuteKey = "VOICE_MUTE";
  static constexpr const char* UIMuteKey = "UI_MUTE";
  static constexpr const char* SceneMuteKey = "SCENE_MUTE";

  AudioKit();
  ~AudioKit();
  AudioKit(const AudioKit&) = delete;
  AudioKit& operator=(const AudioKit&) = delete;

  // Where every kit takes its clips from (process-wide): the resource kit's maker installs
  // ResKit::LoadAudioClip when it initialises the kit. Without a loader no clip loads.
  static void SetClipLoader(AudioClipLoader loader);

  // Builds "[Audio]" and the 16 players, then restores the volumes and mutes from local storage
  // and stores them again (all eight keys are written, also on a first start).
  void Init();
  // Advances the sound clock by the frame's unscaled time, then every player (BGM, Voice, UI,
  // Scene, each from index 0). Called by App first in every frame.
  void Update();
  // Destroys every player's audio source and empties the channels; "[Audio]" remains.
  void Destroy();

  // Channel volumes and mutes: a setter applies the value to every player of its channel and
  // persists it (volumes as floats, mutes as the ints 1 or 0). No range check.
  float BGMVolume() const { return GetVolByType(SoundType::BGM); }
  float VoiceVolume() const { return GetVolByType(SoundType::Voice); }
  float UIVolume() const { return GetVolByType(SoundType::UI); }
  float SceneVolume() const { return GetVolByType(SoundType::Scene); }
  void SetBGMVolume(float volume) { SetVolume(SoundType::BGM, volume); }
  void SetVoiceVolume(float volume) { SetVolume(SoundType::Voice, volume); }
  void SetUIVolume(float volume) { SetVolume(SoundType::UI, volume); }
  void SetSceneVolume(float volume) { SetVolume(SoundType::Scene, volume); }
  bool BGMMute() const { return GetMuteByType(SoundType::BGM); }
  bool VoiceMute() const { return GetMuteByType(SoundType::Voice); }
  bool UIMute() const { return GetMuteByType(SoundType::UI); }
  bool SceneMute() const { return GetMuteByType(SoundType::Scene); }
  void SetBGMMute(bool mute) { SetMute(SoundType::BGM, mute); }
  void SetVoiceMute(bool mute) { SetMute(SoundType::Voice, mute); }
  void SetUIMute(bool mute) { SetMute(SoundType::UI, mute); }
  void SetSceneMute(bool mute) { SetMute(SoundType::Scene, mute); }

  // Plays the asset on a player of the channel and returns that player's index in its channel.
  // The index names the player, not the sound. A type outside the four logs an error and gives -1.
  int PlaySound(const std::string& path, SoundType type, bool isLoop = false,
                AudioAgent::CompleteCallback onComplete = {}, const std::string& packageName = {});
  // `channel` is the player index PlaySound returned; out of range (negative included) logs a
  // warning and changes nothing.
  void StopSound(int channel, SoundType type);
  void PauseSound(int channel, SoundType type);
  void ResumeSound(int channel, SoundType type);

  // The first Free player of the channel; when none is free, the one furthest into its clip
  // (the lowest index among equals) is stopped and taken, with the warning "强制停止播放器：" +
  // the channel's player count. {null, -1} for a type outside the four.
  std::pair<AudioAgent*, int> PopFreeAgent(SoundType type);
  // Null for a type outside the four.
  AgentList* GetListByType(SoundType type);
  // 1.0 and false for a type outside the four.
  float GetVolByType(SoundType type) const;
  bool GetMuteByType(SoundType type) const;

  Engine::Node* Root() const { return _root.Get(); }

 private:
  struct Channel {
    AgentList players;
    float volume = 1.0f;
    bool mute = false;
  };

  Channel* Find(SoundType type);
  const Channel* Find(SoundType type) const;
  void SetVolume(SoundType type, float volume);
  void SetMute(SoundType type, bool mute);
  AudioAgent* PlayerAt(int index, SoundType type, const char* warning);
  std::shared_ptr<Engine::AudioClip> Clip(const std::string& path, const std::string& packageName);

  Engine::Ref<Engine::Node> _root;
  std::array<Channel, 4> _channels;                                               // by SoundType value
  std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> _clips;  // by asset path
};

}  // namespace Loom
