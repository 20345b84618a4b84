/*
 * Drives one clip through the mixer while a separate clock, moved by Advance, decides where
 * playback stands and when it ends. Play resets the clock and asks StartChannel for an output: a
 * mixer channel for a decoded clip, the single music stream for a streaming one. When no output is
 * found, _channel stays -1 and the clock runs on alone. ReleaseChannel gives the output back
 * without touching the started flag or the clock, which lets AudioSystem::Close cut the sound
 * while the source plays on.
 */
#include "platform/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace Engine {

AudioSource::AudioSource() { AudioSystem::Register(this); }

AudioSource::~AudioSource() {
  ReleaseChannel();
  AudioSystem::Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Halts the output while the old clip is still held, since dropping the last reference frees the
  // samples being played.
  Stop();
  _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  _volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  ApplyVolume();
}

void AudioSource::Play() {
  if (!_clip) {
    LogWarning("audio: Play on a source without a clip");
    return;
  }
  ReleaseChannel();
  _started = true;
  _paused = false;
  _time = 0;
  StartChannel();
}

void AudioSource::Pause() {
  if (!_started || _paused) return;
  _paused = true;
  if (_channel >= 0) PauseOutput();
}

void AudioSource::UnPause() {
  if (!_started || !_paused) return;
  _paused = false;
  // While the application is paused only the flag changes; ApplyApplicationPause resumes the sound
  // when the game returns.
  if (_channel >= 0 && !AudioSystem::IsApplicationPaused()) ResumeOutput();
}

void AudioSource::Stop() {
  ReleaseChannel();
  _started = false;
  _paused = false;
  _time = 0;
}

void AudioSource::Advance(float dt) {
  if (!IsPlaying()) return;
  _time += dt;
  const float length = _clip->Length();
  if (_time < length) return;
  if (!_loop) {
    Stop();
    return;
  }
  // Keeps the overshoot: a 10 second clip at 10.25 goes on from 0.25.
  _time = std::fmod(_time, length);
  // The mixer repeats a clip that was started looping; one switched to looping later restarts here.
  if (_channel < 0 || OutputPlaying()) return;
  if (Streaming())
    Mix_PlayMusic(_clip->Music(), -1);
  else
    Mix_PlayChannel(_channel, _clip->Chunk(), -1);
}

void AudioSource::StartChannel() {
  if (_clip->Streams()) {
    StartStream();
    return;
  }
  Mix_Chunk* chunk = _clip->Chunk();
  if (!chunk) return;  // no mixer: the clock alone plays
  _channel = AudioSystem::AcquireChannel();
  if (_channel < 0) {
    LogWarning("audio: every channel is busy; \"" + _clip->Name() + "\" plays silently");
    return;
  }
  // Set before playback starts, because the channel still has the volume of its last user.
  ApplyVolume();
  if (Mix_PlayChannel(_channel, chunk, _loop ? -1 : 0) < 0) {
    LogWarning("audio: cannot play \"" + _clip->Name() + "\": " + Mix_GetError());
    ReleaseChannel();
    return;
  }
  if (AudioSystem::IsApplicationPaused()) Mix_Pause(_channel);
}

void AudioSource::StartStream() {
  Mix_Music* music = _clip->Music();
  if (!music) return;  // no mixer: the clock alone plays
  // The previous owner's _channel becomes -1 first, so it can no longer halt or pause the stream
  // this source starts.
  AudioSystem::TakeMusic(this);
  _channel = AudioSystem::MusicChannel;
  ApplyVolume();
  if (Mix_PlayMusic(music, _loop ? -1 : 0) < 0) {
    LogWarning("audio: cannot play \"" + _clip->Name() + "\": " + Mix_GetError());
    ReleaseChannel();
    return;
  }
  if (AudioSystem::IsApplicationPaused()) Mix_PauseMusic();
}

void AudioSource::ReleaseChannel() {
  if (_channel < 0) return;
  if (Streaming()) {
    Mix_HaltMusic();
    AudioSystem::ReleaseMusic(this);
  } else {
    Mix_HaltChannel(_channel);
    AudioSystem::ReleaseChannel(_channel);
  }
  // Cleared last, as Streaming reads it to pick the branch above.
  _channel = -1;
}

bool AudioSource::Streaming() const { return _channel == AudioSystem::MusicChannel; }

void AudioSource::PauseOutput() const {
  if (Streaming())
    Mix_PauseMusic();
  else
    Mix_Pause(_channel);
}

void AudioSource::ResumeOutput() const {
  if (Streaming())
    Mix_ResumeMusic();
  else
    Mix_Resume(_channel);
}

bool AudioSource::OutputPlaying() const { return Streaming() ? Mix_PlayingMusic() != 0 : Mix_Playing(_channel) != 0; }

void AudioSource::ApplyVolume() const {
  if (_channel < 0) return;
  // A volume of 0.5 with the mixer's maximum of 128 gives 64.
  const int volume = _mute ? 0 : static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME));
  if (Streaming())
    Mix_VolumeMusic(volume);
  else
    Mix_Volume(_channel, volume);
}

void AudioSource::ApplyApplicationPause(bool paused) const {
  if (_channel < 0) return;
  if (paused) {
    PauseOutput();
  } else if (!_paused) {
    ResumeOutput();
  }
}

}  // namespace Engine
