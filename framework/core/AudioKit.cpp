/*
 * Plays sounds on four channels whose players are built once by Init and then reused. PlaySound
 * takes a player from PopFreeAgent, and that player fetches its clip through the kit's cache and
 * starts its own source. From then on Update drives it each frame until OnUpdate finds the source
 * finished, runs the callback and marks the player Free for the next sound. Volume and mute live
 * in the channel and are passed along at each start, so a reused player takes the current
 * settings. Init must run before any sound is played, and after Destroy the channels are empty.
 */
#include "framework/core/AudioKit.h"

#include <exception>
#include <limits>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Runtime.h"

namespace Loom {
namespace {

// Allocated on first use and never deleted, so the loader stays valid while other static objects
// are torn down.
AudioClipLoader& Loader() {
  static AudioClipLoader* loader = new AudioClipLoader();
  return *loader;
}

// The order in which the players are built, driven and destroyed.
constexpr SoundType kChannelOrder[] = {SoundType::BGM, SoundType::Voice, SoundType::UI, SoundType::Scene};

// Pool size of a channel; 0 for any other value, so a loop over it would build nothing.
int MaxCount(SoundType type) {
  switch (type) {
    case SoundType::BGM: return AudioKit::BGMMaxCount;
    case SoundType::Voice: return AudioKit::VoiceMaxCount;
    case SoundType::UI: return AudioKit::UIMaxCount;
    case SoundType::Scene: return AudioKit::SceneMaxCount;
  }
  return 0;
}

// Storage keys of one channel and the volume used when none is stored. Mutes need no default here,
// as Init reads a missing one as 0.
struct ChannelKeys {
  const char* volume;
  const char* mute;
  float defaultVolume;
};

ChannelKeys KeysOf(SoundType type) {
  switch (type) {
    case SoundType::BGM: return {AudioKit::BGMVolumeKey, AudioKit::BGMMuteKey, AudioKit::DefaultBGMVolume};
    case SoundType::Voice: return {AudioKit::VoiceVolumeKey, AudioKit::VoiceMuteKey, AudioKit::DefaultVoiceVolume};
    case SoundType::UI: return {AudioKit::UIVolumeKey, AudioKit::UIMuteKey, AudioKit::DefaultUIVolume};
    case SoundType::Scene: return {AudioKit::SceneVolumeKey, AudioKit::SceneMuteKey, AudioKit::DefaultSceneVolume};
  }
  return {nullptr, nullptr, 1.0f};
}

// Sends the game's trips to the background to the sound system, which pauses every channel and
// stops the clocks, so that sounds do not read as finished meanwhile.
class AudioPauseRelay : public Engine::Component {
 public:
  void OnApplicationPause(bool pause) override { Engine::AudioSystem::SetApplicationPaused(pause); }
};

}  // namespace

// ---- AudioAgent ---------------------------------------------------------------------------------

AudioAgent::AudioAgent(Engine::Node* root, SoundType type, ClipSource clips)
    : soundType(type), _root(root), _source(std::make_unique<Engine::AudioSource>()), _clips(std::move(clips)) {}

// The clip is fetched before the source is touched, so a failed load leaves the source, its
// settings and the earlier callback as they were. The Stop state then turns Free in the next
// OnUpdate, without a callback.
void AudioAgent::PlaySound(const std::string& soundPath, bool isLoop, float volume, bool isMute,
                           CompleteCallback complete, const std::string& packageName) {
  path = soundPath;
  playState = PlayState::Playing;
  auto clip = _clips ? _clips(soundPath, packageName) : nullptr;
  if (!clip) {
    LogKit::E("加载音效失败：" + soundPath);
    playState = PlayState::Stop;
    return;
  }
  if (!_source) return;
  _source->SetClip(std::move(clip));
  _source->SetLoop(isLoop);
  _source->SetVolume(volume);
  _source->SetMute(isMute);
  _source->Play();
  _complete = std::move(complete);
}

// Moves the player along Playing, Complete, Free within one call. A paused player is not Playing,
// so its silent source is not taken for a finished one.
void AudioAgent::OnUpdate() {
  if (!_source) return;
  if (playState == PlayState::Playing && !_source->IsPlaying()) {
    playState = PlayState::Complete;
    // With no callback to run, nothing can restart the player here, so it becomes Free at once.
    if (!_complete) {
      playState = PlayState::Free;
      return;
    }
    // A copy: the callback may start a new sound here and replace itself.
    auto callback = _complete;
    // A standard exception from the callback is logged here, so this player still becomes Free and
    // the ones after it still get their update.
    try {
      callback(*_source);
    } catch (const std::exception& e) {
      LogKit::Exception(e);
    }
  }
  // Tests the state afresh, because the callback may have changed it: a sound started there has
  // set Playing and must keep the player, while a Stop or an untouched Complete frees it.
  if (playState == PlayState::Stop || playState == PlayState::Complete) playState = PlayState::Free;
}

// The state changes to Stop, so OnUpdate does not see a Playing player with a silent source and
// the completion callback is not run.
void AudioAgent::Stop() {
  playState = PlayState::Stop;
  if (_source) _source->Stop();
}

void AudioAgent::Pause() {
  playState = PlayState::Pause;
  if (_source) _source->Pause();
}

void AudioAgent::Resume() {
  playState = PlayState::Playing;
  if (_source) _source->UnPause();
}

void AudioAgent::SetVolume(float volume) {
  if (_source) _source->SetVolume(volume);
}

void AudioAgent::SetMute(bool mute) {
  if (_source) _source->SetMute(mute);
}

// With the source gone the other methods skip their source calls, and OnUpdate returns early, so
// no callback runs any more.
void AudioAgent::Destroy() { _source.reset(); }

// ---- AudioKit -----------------------------------------------------------------------------------

AudioKit::AudioKit() = default;
// Defined here, where Engine::Node is a complete type; the header only declares it.
AudioKit::~AudioKit() = default;

// Affects later loads only: clips a kit has already cached are still served from its cache.
void AudioKit::SetClipLoader(AudioClipLoader loader) { Loader() = std::move(loader); }

// The players must exist before the volumes and mutes are restored, since the setters pass the
// values on to the players present at that moment.
void AudioKit::Init() {
  auto root = Engine::Node::Create("[Audio]");
  Engine::DontDestroyOnLoad(root.get());
  root->AddComponent<AudioPauseRelay>();
  _root = Engine::Ref<Engine::Node>(root);

  // Captures the kit itself, so the players must not outlive it; the kit owns them and cannot be
  // copied.
  auto clips = [this](const std::string& path, const std::string& packageName) { return Clip(path, packageName); };
  for (SoundType type : kChannelOrder)
    for (int i = 0; i < MaxCount(type); ++i)
      Find(type)->players.push_back(std::make_unique<AudioAgent>(root.get(), type, clips));

  auto* storage = App::LocalStorage();
  std::array<float, 4> volumes{};
  std::array<bool, 4> mutes{};
  for (std::size_t i = 0; i < 4; ++i) {
    auto keys = KeysOf(kChannelOrder[i]);
    volumes[i] = storage ? storage->GetData(keys.volume, keys.defaultVolume) : keys.defaultVolume;
  }
  for (std::size_t i = 0; i < 4; ++i) SetVolume(kChannelOrder[i], volumes[i]);
  // Only a stored 1 mutes; a missing key, 0 or 2 all read as not muted.
  for (std::size_t i = 0; i < 4; ++i) mutes[i] = storage && storage->GetData(KeysOf(kChannelOrder[i]).mute, 0) == 1;
  for (std::size_t i = 0; i < 4; ++i) SetMute(kChannelOrder[i], mutes[i]);
}

void AudioKit::Update() {
  // The clock moves before the players are asked, so a clip that ends in this frame can complete
  // in it. Without a runtime the clock stands still but the players are still updated.
  if (auto* runtime = Engine::Runtime::Current()) Engine::AudioSystem::Update(runtime->UnscaledDeltaTime());
  for (SoundType type : kChannelOrder)
    for (auto& player : Find(type)->players) player->OnUpdate();
}

// Later PlaySound calls find empty lists and return -1. Volumes, mutes and cached clips are kept.
void AudioKit::Destroy() {
  for (SoundType type : kChannelOrder) {
    auto& players = Find(type)->players;
    for (auto& player : players) player->Destroy();
    players.clear();
  }
}

// The enum value is the array index, so the four types must have the values 0 to 3. A negative
// value converts to a huge index and gives null like any other value out of range.
AudioKit::Channel* AudioKit::Find(SoundType type) {
  auto index = static_cast<std::size_t>(type);
  return index < _channels.size() ? &_channels[index] : nullptr;
}

const AudioKit::Channel* AudioKit::Find(SoundType type) const {
  auto index = static_cast<std::size_t>(type);
  return index < _channels.size() ? &_channels[index] : nullptr;
}

AudioKit::AgentList* AudioKit::GetListByType(SoundType type) {
  auto* channel = Find(type);
  return channel ? &channel->players : nullptr;
}

float AudioKit::GetVolByType(SoundType type) const {
  const auto* channel = Find(type);
  return channel ? channel->volume : 1.0f;
}

bool AudioKit::GetMuteByType(SoundType type) const {
  const auto* channel = Find(type);
  return channel ? channel->mute : false;
}

// Expects one of the four types, since the channel is used without a null check; Init and the
// public setters pass only those.
void AudioKit::SetVolume(SoundType type, float volume) {
  auto& channel = *Find(type);
  channel.volume = volume;
  for (auto& player : channel.players) player->SetVolume(volume);
  if (auto* storage = App::LocalStorage()) storage->SetData(KeysOf(type).volume, volume);
}

void AudioKit::SetMute(SoundType type, bool mute) {
  auto& channel = *Find(type);
  channel.mute = mute;
  for (auto& player : channel.players) player->SetMute(mute);
  if (auto* storage = App::LocalStorage()) storage->SetData(KeysOf(type).mute, mute ? 1 : 0);
}

// The index is returned even when the clip fails to load, so a result of 0 or more tells which
// player was chosen, not that a sound is running.
int AudioKit::PlaySound(const std::string& path, SoundType type, bool isLoop, AudioAgent::CompleteCallback onComplete,
                        const std::string& packageName) {
  auto [player, index] = PopFreeAgent(type);
  if (!player) {
    LogKit::E("不存在该SoundType：" + std::to_string(static_cast<int>(type)));
    return -1;
  }
  player->PlaySound(path, isLoop, GetVolByType(type), GetMuteByType(type), std::move(onComplete), packageName);
  return index;
}

std::pair<AudioAgent*, int> AudioKit::PopFreeAgent(SoundType type) {
  auto* players = GetListByType(type);
  if (!players || players->empty()) return {nullptr, -1};
  // Starts below any real clip time, so even a player at 0.0 replaces it and furthestIndex always
  // comes from a compared player.
  float furthest = static_cast<float>(std::numeric_limits<int>::min());
  int furthestIndex = 0;
  for (int i = 0; i < static_cast<int>(players->size()); ++i) {
    AudioAgent& player = *(*players)[i];
    auto* source = player.GetAudioSource();
    float time = source ? source->Time() : 0.0f;
    // Strictly greater, so the first of equals wins: with no free player and times 1.0, 4.0, 4.0,
    // 2.0, 0.5, index 1 is taken.
    if (time > furthest) {
      furthest = time;
      furthestIndex = i;
    }
    if (player.playState == PlayState::Free) return {&player, i};
  }
  // Paused players can be taken too. The interrupted sound's callback is not run, because Stop
  // leaves the Playing state.
  AudioAgent& taken = *(*players)[furthestIndex];
  taken.Stop();
  LogKit::W("强制停止播放器：" + std::to_string(players->size()));
  return {&taken, furthestIndex};
}

// Tells an unknown type (error) from a bad index (warning). After Destroy the lists are empty, so
// every index is out of range.
AudioAgent* AudioKit::PlayerAt(int index, SoundType type, const char* warning) {
  auto* players = GetListByType(type);
  if (!players) {
    LogKit::E("不存在该SoundType：" + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  if (index < 0 || index >= static_cast<int>(players->size())) {
    LogKit::W(warning + std::to_string(index));
    return nullptr;
  }
  return (*players)[index].get();
}

void AudioKit::StopSound(int channel, SoundType type) {
  auto* player = PlayerAt(channel, type, "不存在该channel：");
  if (player && player->playState != PlayState::Stop) player->Stop();
}

void AudioKit::PauseSound(int channel, SoundType type) {
  auto* player = PlayerAt(channel, type, "该音频不处于活动状态：");
  // Pausing a Free player would strand it in Pause, which OnUpdate never turns back into Free.
  if (player && player->playState == PlayState::Playing) player->Pause();
}

void AudioKit::ResumeSound(int channel, SoundType type) {
  auto* player = PlayerAt(channel, type, "该音频不处于活动状态：");
  // Resuming a finished player would mark it Playing with a silent source, and the next OnUpdate
  // would run its old callback again.
  if (player && player->playState == PlayState::Pause) player->Resume();
}

// One clip per path: the resource kit is asked once, and a clip that loaded is kept for good.
std::shared_ptr<Engine::AudioClip> AudioKit::Clip(const std::string& path, const std::string& packageName) {
  // The key is the path alone, so packageName matters only for the load that fills the entry. A
  // null result is not stored, and the next request asks the loader again.
  if (auto found = _clips.find(path); found != _clips.end()) return found->second;
  auto& loader = Loader();
  auto clip = loader ? loader(path, path, packageName) : nullptr;
  if (clip) _clips.emplace(path, clip);
  return clip;
}

}  // namespace Loom
