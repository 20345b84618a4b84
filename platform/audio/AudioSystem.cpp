#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

struct State {
  unsigned session = 0;  // 0 while no mixer runs
  unsigned lastSession = 0;
  bool deviceOpen = false;
  bool applicationPaused = false;
  std::vector<AudioSource*> sources;
  AudioSource* musicOwner = nullptr;
  std::array<bool, AudioSystem::ChannelCount> channelBusy{};
};

// Never destroyed, so that sources living in static storage can still unregister at exit.
State& Current() {
  static State* state = new State;
  return *state;
}

// SDL audio and the mixer on the driver SDL picks; false with the reason in `error`.
bool StartMixer(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The dummy driver's thread sleeps a whole buffer between mixes, and closing waits for it and then
  // for two buffers more: a short buffer there (nobody hears it) lets the mixer close in a couple of
  // milliseconds. 64 frames sleep one millisecond; a shorter buffer would not sleep at all.
  const char* driver = SDL_GetCurrentAudioDriver();
  const int samples = driver && std::string_view(driver) == "dummy" ? 64 : 1024;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, samples) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// The mixer on SDL's dummy driver, whatever driver the environment asks for.
bool StartSilentMixer(std::string& error) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool started = StartMixer(error);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return started;
}

}  // namespace

bool AudioSystem::Open() {
  State& state = Current();
  if (state.session != 0) return state.deviceOpen;
  constexpr int decoders = MIX_INIT_OGG | MIX_INIT_MP3;
  if ((Mix_Init(decoders) & decoders) != decoders) {
    LogWarning(std::string("audio: some decoders are missing: ") + Mix_GetError());
  }
  std::string error;
  state.deviceOpen = StartMixer(error);
  if (!state.deviceOpen) {
    LogWarning("audio: cannot open the sound device (" + error + "); running silently");
    if (!StartSilentMixer(error)) {
      LogError("audio: no mixer (" + error + "); clips cannot be decoded");
      Mix_Quit();
      return false;
    }
  }
  Mix_AllocateChannels(ChannelCount);
  state.channelBusy.fill(false);
  state.session = ++state.lastSession;
  return state.deviceOpen;
}

void AudioSystem::Close() {
  State& state = Current();
  if (state.session == 0) return;
  for (AudioSource* source : state.sources) source->ReleaseChannel();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state.session = 0;
  state.deviceOpen = false;
}

bool AudioSystem::IsOpen() { return Current().deviceOpen; }

void AudioSystem::Update(float unscaledDt) {
  State& state = Current();
  if (state.applicationPaused || !(unscaledDt > 0) || !std::isfinite(unscaledDt)) return;
  for (AudioSource* source : state.sources) source->Advance(unscaledDt);
}

void AudioSystem::SetApplicationPaused(bool paused) {
  State& state = Current();
  if (state.applicationPaused == paused) return;
  state.applicationPaused = paused;
  for (AudioSource* source : state.sources) source->ApplyApplicationPause(paused);
}

bool AudioSystem::IsApplicationPaused() { return Current().applicationPaused; }

unsigned AudioSystem::Session() { return Current().session; }

int AudioSystem::AcquireChannel() {
  auto& busy = Current().channelBusy;
  const auto free = std::find(busy.begin(), busy.end(), false);
  if (free == busy.end()) return -1;
  *free = true;
  return static_cast<int>(free - busy.begin());
}

void AudioSystem::ReleaseChannel(int channel) {
  if (channel >= 0 && channel < ChannelCount) Current().channelBusy[channel] = false;
}

void AudioSystem::TakeMusic(AudioSource* source) {
  State& state = Current();
  if (state.musicOwner && state.musicOwner != source) state.musicOwner->_channel = -1;
  state.musicOwner = source;
}

void AudioSystem::ReleaseMusic(AudioSource* source) {
  State& state = Current();
  if (state.musicOwner == source) state.musicOwner = nullptr;
}

void AudioSystem::Register(AudioSource* source) { Current().sources.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) {
  auto& sources = Current().sources;
  sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

}  // namespace Engine
