#pragma once
// Plays one clip at a time on its own mixer channel and keeps its own playback clock,
// advanced by AudioSystem::Update. Main thread only.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace Engine {

class AudioSource {
 public:
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // A new clip stops what plays.
  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  void SetLoop(bool loop) { _loop = loop; }
  bool Loop() const { return _loop; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  float Volume() const { return _volume; }
  void SetMute(bool mute);
  bool Mute() const { return _mute; }

  // Starts the clip from its beginning (also when paused or already playing).
  void Play();
  // Pause and UnPause act only on a started source; Stop rewinds it.
  void Pause();
  void UnPause();
  void Stop();

  // True from Play until Stop or the end of a clip that does not loop, except while paused.
  // A background pause of the whole system leaves it true.
  bool IsPlaying() const { return _started && !_paused; }
  // Seconds into the clip; 0 when stopped or finished.
  float Time() const { return _time; }
  // The mixer channel in use, AudioSystem::MusicChannel while streaming, -1 when none (stopped,
  // or playing silently).
  int Channel() const { return _channel; }

 private:
  friend class AudioSystem;

  void Advance(float dt);
  void StartChannel();
  void StartStream();
  void ReleaseChannel();
  bool Streaming() const;
  // The channel or the stream: paused, resumed, still sounding, started again.
  void PauseOutput() const;
  void ResumeOutput() const;
  bool OutputPlaying() const;
  void ApplyVolume() const;
  void ApplyApplicationPause(bool paused) const;

  std::shared_ptr<AudioClip> _clip;
  bool _loop = false;
  float _volume = 1;
  bool _mute = false;
  bool _started = false;
  bool _paused = false;
  float _time = 0;
  int _channel = -1;
};

}  // namespace Engine
